// The desktop program's start-up, file choice, cancel, failure report and shutdown against a
// scripted toolkit and the in-memory file system.
#include "app/application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/toolkit.h"
#include "csv/column_measure.h"
#include "csv/line_table.h"
#include "csv/model_limits.h"
#include "export/export_file.h"
#include "fake_file_system.h"
#include "fake_toolkit.h"
#include "fault_injecting_file_system.h"
#include "job/report.h"
#include "shared_workers.h"
#include "test_util.h"

namespace csv2kvn {
namespace {

using ::testing::ElementsAre;

using testing::MakeLineTable;

constexpr const char* kProgramFile = "/prog/csv2kvn";
constexpr const char* kExportPath = "/prog/kelvane/temp.kvn";
constexpr const char* kSourcePath = "/data/fruit.csv";
const std::string kEarlierExport = "earlier export";

// A program in /prog with its kelvane folder, a CSV file in /data and an earlier export file.
struct ApplicationTest : ::testing::Test {
  ApplicationTest() {
    fs.folders = {"/prog", "/prog/kelvane", "/data"};
    fs.files[kSourcePath] = "name,price\r\napple,120\r\n";
    fs.files[kExportPath] = kEarlierExport;
  }
  int Run() { return RunApplication(toolkit, fs, kPosixSyntax, kProgramFile); }

  FakeToolkit toolkit;
  FakeFileSystem fs;
};

TEST_F(ApplicationTest, ConvertsTheChosenFile) {
  toolkit.dialog_answer = kSourcePath;
  EXPECT_EQ(Run(), 0);

  // Ticks in the dialog do nothing; the first tick of the run loop ends the program.
  EXPECT_THAT(toolkit.events,
              ElementsAre("title csv2kvn", "window", "timer 1000", "move", "move", "dialog", "tick",
                          "tick", "show", "loop", "tick", "quit 0"));
  ASSERT_TRUE(toolkit.window);
  EXPECT_EQ(toolkit.window->bounds.left, 191);
  EXPECT_EQ(toolkit.window->bounds.top, 107);
  EXPECT_EQ(toolkit.window->bounds.width, 125);
  EXPECT_EQ(toolkit.window->bounds.height, 82);
  EXPECT_EQ(toolkit.window->caption, "Form1");
  EXPECT_EQ(toolkit.window->font_height, -12);
  // Top first, then Left.
  ASSERT_EQ(toolkit.moves.size(), 2u);
  EXPECT_EQ(toolkit.moves[0].left, 191);
  EXPECT_EQ(toolkit.moves[0].top, -200);
  EXPECT_EQ(toolkit.moves[1].left, -250);
  EXPECT_EQ(toolkit.moves[1].top, -200);
  EXPECT_EQ(toolkit.moves[1].width, 125);
  EXPECT_EQ(toolkit.moves[1].height, 82);

  ASSERT_TRUE(toolkit.request);
  EXPECT_EQ(toolkit.request->initial_folder, "/prog/kelvane");
  EXPECT_EQ(toolkit.request->filter_index, 1);
  ASSERT_EQ(toolkit.request->filters.size(), 2u);
  EXPECT_EQ(toolkit.request->filters[0].description, "CSV\xcc\xa7\xb2\xd9(*.csv)");
  EXPECT_EQ(toolkit.request->filters[0].pattern, "*.csv");
  EXPECT_EQ(toolkit.request->filters[1].description,
            "\x91\x53\x82\xc4\x82\xcc\xcc\xa7\xb2\xd9(*.*)");
  EXPECT_EQ(toolkit.request->filters[1].pattern, "*.*");

  const LineTable table = MakeLineTable({"name,price", "apple,120"});
  const Measurement measurement = MeasureColumns(table, testing::SharedWorkers());
  EXPECT_EQ(fs.files[kExportPath],
            BuildExportFile("fruit", table, measurement,
                            ComputeRecordLength(measurement.column_widths, measurement.field_count),
                            testing::SharedWorkers()));
  EXPECT_TRUE(toolkit.box_texts.empty());
  EXPECT_EQ(fs.open_files(), 0);
}

#ifndef _WIN32
// A UTF-8 file name of a Linux file system goes into the title in code page 932.
TEST_F(ApplicationTest, AUtf8FileNameIsTitledInCodePage932) {
  const std::string source = "/data/\xe5\xa3\xb2\xe4\xb8\x8a.csv";  // 売上.csv
  fs.files[source] = fs.files[kSourcePath];
  toolkit.dialog_answer = source;
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(fs.files[kExportPath].substr(146 + 2, 6), "[\x94\x84\x8f\xe3]");
}
#endif

TEST_F(ApplicationTest, CancelDeletesTheExportFileAndEnds) {
  for (const bool earlier_export : {true, false}) {
    SCOPED_TRACE(earlier_export ? "with an export file" : "without an export file");
    FakeToolkit cancelling;
    FakeFileSystem file_system;
    file_system.folders = {"/prog", "/prog/kelvane"};
    if (earlier_export) file_system.files[kExportPath] = kEarlierExport;
    FaultInjectingFileSystem logged(file_system);

    EXPECT_EQ(RunApplication(cancelling, logged, kPosixSyntax, kProgramFile), 0);
    EXPECT_TRUE(file_system.files.empty());
    EXPECT_THAT(logged.log(), ElementsAre(FsOp::kDelete));
    EXPECT_THAT(cancelling.events,
                ElementsAre("title csv2kvn", "window", "timer 1000", "move", "move", "dialog",
                            "tick", "tick", "show", "loop", "tick", "quit 0"));
  }
}

TEST_F(ApplicationTest, EachFailureReachesOneBoxAndTheProgramStillEnds) {
  const std::string long_source = "/data/" + std::string(kMaxPathBytes - 9, 'a') + ".csv";
  struct Case {
    const char* name;
    std::string source;
    std::function<void(FakeFileSystem&, FaultInjectingFileSystem&)> setup;
    std::string text;
  };
  const Case cases[] = {
      {"missing source file", "/data/missing.csv",
       [](FakeFileSystem&, FaultInjectingFileSystem&) {},
       // ファイルが見つかりません.
       "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9"
       "\x82\xf1."},
      {"missing kelvane folder", kSourcePath,
       [](FakeFileSystem& file_system, FaultInjectingFileSystem&) {
         file_system.folders.erase("/prog/kelvane");
         file_system.files.erase(kExportPath);
       },
       // 不正なファイル名です.
       "\x95\x73\x90\xb3\x82\xc8\x83\x74\x83\x40\x83\x43\x83\x8b\x96\xbc\x82\xc5\x82\xb7."},
      {"source held open by another program", kSourcePath,
       [](FakeFileSystem& file_system, FaultInjectingFileSystem&) {
         file_system.held_open.insert(kSourcePath);
       },
       // I/O エラー (32), with no period after ")".
       "I/O \x83\x47\x83\x89\x81\x5b (32)"},
      {"write failure", kSourcePath,
       [](FakeFileSystem&, FaultInjectingFileSystem& faults) {
         faults.FailOn(FsOp::kWrite, 1, 112);
       },
       "I/O \x83\x47\x83\x89\x81\x5b (112)"},
      {"source path beyond the model", long_source,
       [&](FakeFileSystem& file_system, FaultInjectingFileSystem&) {
         file_system.files[long_source] = "a\r\n";
       },
       ReportText(FailureMessage(SourcePathTooLong(kMaxPathBytes + 1)))},
  };
  ASSERT_EQ(long_source.size(), kMaxPathBytes + 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeToolkit failing;
    failing.dialog_answer = c.source;
    FakeFileSystem file_system;
    file_system.folders = fs.folders;
    file_system.files = fs.files;
    FaultInjectingFileSystem faults(file_system);
    c.setup(file_system, faults);
    const auto earlier_files = file_system.files;

    EXPECT_EQ(RunApplication(failing, faults, kPosixSyntax, kProgramFile), 0);
    EXPECT_THAT(failing.box_captions, ElementsAre("csv2kvn"));
    EXPECT_THAT(failing.box_texts, ElementsAre(c.text));
    // An earlier export file stays as it was; ticks in the box do nothing.
    EXPECT_EQ(file_system.files, earlier_files);
    EXPECT_THAT(failing.events, ElementsAre("title csv2kvn", "window", "timer 1000", "move", "move",
                                            "dialog", "tick", "tick", "box", "tick", "tick", "show",
                                            "loop", "tick", "quit 0"));
  }
}

// A file too large for memory is reported like any failure instead of ending the process.
TEST_F(ApplicationTest, RunningOutOfMemoryIsReportedInTheBox) {
  struct ExhaustedFileSystem : FakeFileSystem {
    ErrorCode Read(FileHandle, char*, std::size_t, std::size_t*) override {
      throw std::bad_alloc();
    }
  } exhausted;
  exhausted.folders = fs.folders;
  exhausted.files = fs.files;
  toolkit.dialog_answer = kSourcePath;

  EXPECT_EQ(RunApplication(toolkit, exhausted, kPosixSyntax, kProgramFile), 0);
  // メモリが不足しています.
  EXPECT_THAT(toolkit.box_texts, ElementsAre("\x83\x81\x83\x82\x83\x8a\x82\xaa\x95\x73\x91\xab\x82"
                                             "\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7."));
  EXPECT_EQ(exhausted.files[kExportPath], kEarlierExport);
}

// Any other exception, a fault of ours or of a library, is one box of our own text as well.
TEST_F(ApplicationTest, AnUnexpectedExceptionIsReportedInTheBox) {
  struct FaultyFileSystem : FakeFileSystem {
    ErrorCode Read(FileHandle, char*, std::size_t, std::size_t*) override {
      throw std::logic_error("a fault");
    }
  } faulty;
  faulty.folders = fs.folders;
  faulty.files = fs.files;
  toolkit.dialog_answer = kSourcePath;

  EXPECT_EQ(RunApplication(toolkit, faulty, kPosixSyntax, kProgramFile), 0);
  // 予期しないエラーが発生しました.
  EXPECT_THAT(toolkit.box_texts,
              ElementsAre("\x97\x5c\x8a\xfa\x82\xb5\x82\xc8\x82\xa2\x83\x47\x83\x89\x81\x5b\x82\xaa"
                          "\x94\xad\x90\xb6\x82\xb5\x82\xdc\x82\xb5\x82\xbd."));
  EXPECT_EQ(faulty.files[kExportPath], kEarlierExport);
}

TEST_F(ApplicationTest, WindowOrTimerRefusedEndsWithCodeOneBeforeAnyChoice) {
  for (const bool window_ok : {false, true}) {
    FakeToolkit refusing;
    refusing.window_ok = window_ok;
    refusing.timer_ok = false;
    FakeFileSystem file_system;
    FaultInjectingFileSystem logged(file_system);
    EXPECT_EQ(RunApplication(refusing, logged, kPosixSyntax, kProgramFile), 1);
    EXPECT_FALSE(refusing.request);
    EXPECT_TRUE(logged.log().empty());
    // The last-resort report, since there is no window to own a box.
    EXPECT_THAT(refusing.start_failures, ElementsAre(window_ok ? "csv2kvn: cannot create the timer"
                                                               : "csv2kvn: no display"));
    EXPECT_TRUE(refusing.box_texts.empty());
  }
}

// Without its own folder whole, the program would work relative to the current folder and a
// cancel would delete that folder's kelvane/temp.kvn: it refuses in one box before any path is
// used, and nothing is touched.
TEST(ApplicationStartTest, AProgramPathThatCannotBeUsedIsRefusedBeforeAnything) {
  const std::string folder239 = "/" + std::string(237, 'p') + "/";  // ExportPath of 255 bytes
  const std::string folder240 = "/" + std::string(238, 'p') + "/";
  // プログラムのパスを読み取れません.
  const std::string kUnreadable =
      "\x83\x76\x83\x8d\x83\x4f\x83\x89\x83\x80\x82\xcc\x83\x70\x83\x58\x82\xf0\x93\xc7\x82"
      "\xdd\x8e\xe6\x82\xea\x82\xdc\x82\xb9\x82\xf1.";
  struct Case {
    const char* name;
    std::string program_file;
    std::string title;
    std::string text;  // empty: the program starts
  };
  const Case cases[] = {
      {"not read whole", "", "csv2kvn", kUnreadable},
      {"a name without a folder", "csv2kvn", "csv2kvn", kUnreadable},
      {"ExportPath of 256 bytes", folder240 + "csv2kvn", "csv2kvn",
       ReportText(FailureMessage(ExportPathTooLong(256)))},
      {"ExportPath of 255 bytes", folder239 + "csv2kvn", "csv2kvn", ""},
  };
  ASSERT_EQ(folder239.size() + 16, kMaxPathBytes);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeToolkit toolkit;
    FakeFileSystem file_system;
    // A kelvane folder with an export file, where the paths would lead without the refusal.
    file_system.folders = {"kelvane", "/prog", "/prog/kelvane"};
    file_system.files["kelvane/temp.kvn"] = kEarlierExport;
    FaultInjectingFileSystem logged(file_system);

    const int code = RunApplication(toolkit, logged, kPosixSyntax, c.program_file);
    if (c.text.empty()) {
      EXPECT_EQ(code, 0);
      EXPECT_TRUE(toolkit.request);
      continue;
    }
    EXPECT_EQ(code, 1);
    EXPECT_THAT(toolkit.events, ElementsAre("title " + c.title, "box"));
    EXPECT_THAT(toolkit.box_captions, ElementsAre(c.title));
    EXPECT_THAT(toolkit.box_texts, ElementsAre(c.text));
    EXPECT_TRUE(logged.log().empty());
    EXPECT_EQ(file_system.files["kelvane/temp.kvn"], kEarlierExport);
  }
}

// Closing the window from outside (its taskbar button) follows the shell's rule: nothing while
// the dialog is open, the end of the program once it is the main window.
TEST_F(ApplicationTest, ClosingFromOutsideEndsOnlyTheMainWindow) {
  struct ClosingToolkit : FakeToolkit {
    std::optional<Path> RunOpenDialog(const OpenDialogRequest& dialog) override {
      window->on_close();
      events.push_back("closed");
      return FakeToolkit::RunOpenDialog(dialog);
    }
    int RunLoop() override {
      events.push_back("closed");
      window->on_close();
      return FakeToolkit::RunLoop();
    }
  } closing;
  EXPECT_EQ(RunApplication(closing, fs, kPosixSyntax, kProgramFile), 0);
  EXPECT_THAT(closing.events,
              ElementsAre("title csv2kvn", "window", "timer 1000", "move", "move", "closed",
                          "dialog", "tick", "tick", "show", "closed", "quit 0", "loop"));
}

TEST(ApplicationPaths, DoubleByteProgramFoldersAndNames) {
  struct Case {
    std::string program_file;
    std::string title;
    std::string initial_folder;
    std::string export_path;
  };
  const Case cases[] = {
      // A folder named ソ (0x83 0x5C) ends at the real "\".
      {"C:\\\x83\x5c\\CSV2KVN.EXE", "Csv2kvn", "C:\\\x83\x5c\\kelvane",
       "C:\\\x83\x5c\\kelvane\\temp.kvn"},
      // A program name of double-byte letters (ＣＳＶ表) is not lower-cased; 表 ends in 0x5C.
      {"D:\\\x95\x5c\\\x82\x62\x82\x72\x82\x75\x95\x5c.exe", "\x82\x62\x82\x72\x82\x75\x95\x5c",
       "D:\\\x95\x5c\\kelvane", "D:\\\x95\x5c\\kelvane\\temp.kvn"},
      // A program in a drive root.
      {"C:\\ABC.EXE", "Abc", "C:\\kelvane", "C:\\kelvane\\temp.kvn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program_file);
    FakeToolkit cancelling;
    FakeFileSystem file_system;
    file_system.files[c.export_path] = kEarlierExport;
    EXPECT_EQ(RunApplication(cancelling, file_system, kCp932WindowsSyntax, c.program_file), 0);
    EXPECT_EQ(cancelling.events.front(), "title " + c.title);
    ASSERT_TRUE(cancelling.request);
    EXPECT_EQ(cancelling.request->initial_folder, c.initial_folder);
    EXPECT_TRUE(file_system.files.empty()) << "the cancel deletes the export file";
  }
}

}  // namespace
}  // namespace csv2kvn
