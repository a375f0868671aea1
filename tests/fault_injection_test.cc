// Every file operation of a whole conversion failed once, in turn: the failure reaches the user
// with its code and message, and nothing is lost or left behind. Once over the in-memory file
// system, once over the real one in a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/toolkit.h"
#include "csv/column_measure.h"
#include "csv/line_loader.h"
#include "csv/line_table.h"
#include "export/export_file.h"
#include "fake_file_system.h"
#include "fake_toolkit.h"
#include "fault_injecting_file_system.h"
#include "job/conversion.h"
#include "job/report.h"
#include "platform/failure.h"
#include "platform/path_syntax.h"
#include "real_file_system.h"
#include "scratch_folder.h"
#include "shared_workers.h"

namespace csv2kvn {
namespace {

// Large enough for several reads of the source and more than one write of the export (whose
// buffer holds 1 MiB): about 1.1 MB of export.
std::string SourceBytes() {
  std::string csv = "Name,Qty\r\n";
  for (int k = 1; k <= 9000; ++k)
    csv += "item" + std::to_string(k) + "," + std::to_string(k) + "\r\n";
  return csv;
}

const std::string kEarlierExport("earlier export\0\xff\r\n", 18);

// A representative code for each operation, and the report the user then reads.
struct Fault {
  ErrorCode code;
  std::string report;
};

Fault FaultFor(FsOp op) {
  const std::string io_error = "I/O \x83\x47\x83\x89\x81\x5b (";  // "I/O エラー ("
  const std::string access_denied =  // "ファイルへのアクセスが拒否されました."
      "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xd6\x82\xcc\x83\x41\x83\x4e\x83\x5a\x83\x58\x82\xaa"
      "\x8b\x91\x94\xdb\x82\xb3\x82\xea\x82\xdc\x82\xb5\x82\xbd.";
  switch (op) {
    case FsOp::kOpenForReading:
      return {32, io_error + "32)"};  // held open by another program
    case FsOp::kRead:
      return {30, io_error + "30)"};  // the device cannot read
    case FsOp::kCreateReplacement:    // "不正なファイル名です.": the folder is missing
      return {3,
              "\x95\x73\x90\xb3\x82\xc8\x83\x74\x83\x40\x83\x43\x83\x8b\x96\xbc\x82\xc5\x82\xb7."};
    case FsOp::kReserve:  // in place only: no room for the new export
    case FsOp::kSetLength:
    case FsOp::kWrite:
    case FsOp::kSync:                   // delayed allocation finds the disk full
      return {112, io_error + "112)"};  // disk full
    case FsOp::kClose:
      return {5, access_denied};
    case FsOp::kRenameOver:
      return {5, access_denied};
    case FsOp::kSyncFolderOf:
      return {31, io_error + "31)"};  // the device failed
    case FsOp::kDelete:
    case FsOp::kRemoveLeftovers:
    case FsOp::kIdentify:  // the command-line tool's, never the conversion's
    case FsOp::kInspectExportTarget:
    case FsOp::kOpenStream:
      return {5, access_denied};
  }
  return {31, io_error + "31)"};
}

// What a failure of `op` leaves: the sweep of leftovers is a courtesy whose failure the
// conversion ignores; a failed folder sync comes after the new export is in place, and is
// reported all the same; every other failure keeps the earlier export.
enum class Outcome { kConverted, kFailedWithNewExport, kFailedWithEarlierExport };

Outcome OutcomeOf(FsOp op) {
  if (op == FsOp::kRemoveLeftovers) return Outcome::kConverted;
  if (op == FsOp::kSyncFolderOf) return Outcome::kFailedWithNewExport;
  return Outcome::kFailedWithEarlierExport;
}

// Runs the conversion and checks the I/O failure it reports; fails the test when none comes.
template <typename Convert>
void ExpectFailure(Convert convert, const Fault& fault, const std::string& where) {
  try {
    convert();
    ADD_FAILURE() << where << ": the conversion succeeded";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.code(), fault.code) << where;
    EXPECT_EQ(ReportText(FailureMessage(failure)), fault.report) << where;
  }
}

class FakeConversion {
 public:
  static constexpr const char* kSource = "data/in.csv";
  static constexpr const char* kExport = "app/kelvane/temp.kvn";
  static constexpr const char* kProgram = "app/csv2kvn";

  FakeConversion() {
    files.folders = {"data", "app/kelvane"};
    files.files[kSource] = SourceBytes();
    files.files[kExport] = kEarlierExport;
    fs.max_read_size = 48 << 10;  // several reads
  }

  void Run() {
    LineTable table;
    ConvertCsvFile(fs, Path(kSource), Path(kExport), kPosixSyntax, table);
  }

  FakeFileSystem files;
  FaultInjectingFileSystem fs{files};
};

TEST(FaultInjection, EveryOperationOfAConversionFailedInTurn) {
  FakeConversion reference;
  reference.Run();
  const std::vector<FsOp> ops = reference.fs.log();
  const std::string new_export = reference.files.files[FakeConversion::kExport];

  std::set<FsOp> kinds(ops.begin(), ops.end());
  std::multiset<FsOp> counts(ops.begin(), ops.end());
  ASSERT_EQ(kinds, (std::set<FsOp>{FsOp::kOpenForReading, FsOp::kRead, FsOp::kClose,
                                   FsOp::kCreateReplacement, FsOp::kRemoveLeftovers, FsOp::kWrite,
                                   FsOp::kSync, FsOp::kRenameOver, FsOp::kSyncFolderOf}));
  ASSERT_GT(counts.count(FsOp::kRead), 2u);
  ASSERT_GT(counts.count(FsOp::kWrite), 1u);

  for (std::size_t index = 1; index <= ops.size(); ++index) {
    const std::string where =
        "operation " + std::to_string(index) + " (" + FsOpName(ops[index - 1]) + ")";
    const Fault fault = FaultFor(ops[index - 1]);
    const Outcome outcome = OutcomeOf(ops[index - 1]);
    FakeConversion run;
    run.fs.FailOperation(static_cast<int>(index), fault.code);
    if (outcome == Outcome::kConverted) {
      run.Run();
    } else {
      ExpectFailure([&] { run.Run(); }, fault, where);
    }

    EXPECT_EQ(run.files.files[FakeConversion::kExport],
              outcome == Outcome::kFailedWithEarlierExport ? kEarlierExport : new_export)
        << where;
    EXPECT_EQ(run.files.files.size(), 2u) << where << ": a temporary file was left";
    EXPECT_EQ(run.files.open_files(), 0) << where;
    // After a failure that ends the conversion only the clean-up runs: nothing is retried or
    // written on.
    if (outcome == Outcome::kConverted) {
      EXPECT_EQ(run.fs.log(), ops) << where;
      continue;
    }
    for (std::size_t later = index; later < run.fs.log().size(); ++later) {
      const FsOp op = run.fs.log()[later];
      EXPECT_TRUE(op == FsOp::kClose || op == FsOp::kDelete) << where << ": then " << FsOpName(op);
    }
  }
  EXPECT_EQ(new_export.size(), ExportFileSize(9001, 12));
}

TEST(FaultInjection, ABrokenPipeWhileReadingEndsTheInput) {
  FakeConversion run;
  run.fs.FailOn(FsOp::kRead, 2, 109);
  run.Run();
  // What the first read handed out is the whole input, its cut last line included.
  LineTable first_read;
  CutLines(SourceBytes().substr(0, run.fs.max_read_size), first_read, testing::SharedWorkers());
  const Measurement measurement = MeasureColumns(first_read, testing::SharedWorkers());
  EXPECT_EQ(run.files.files[FakeConversion::kExport],
            BuildExportFile("in", first_read, measurement,
                            ComputeRecordLength(measurement.column_widths, measurement.field_count),
                            testing::SharedWorkers()));
  EXPECT_EQ(run.files.files.size(), 2u);
  EXPECT_EQ(run.files.open_files(), 0);
}

TEST(FaultInjection, EachFailedOperationOfTheDesktopRunShowsOneBoxAndTheProgramEnds) {
  FakeConversion reference;
  FakeToolkit choosing;
  choosing.dialog_answer = FakeConversion::kSource;
  ASSERT_EQ(RunApplication(choosing, reference.fs, kPosixSyntax, FakeConversion::kProgram), 0);
  ASSERT_TRUE(choosing.box_texts.empty());

  for (std::size_t index = 1; index <= reference.fs.log().size(); ++index) {
    const FsOp op = reference.fs.log()[index - 1];
    const std::string where = "operation " + std::to_string(index) + " (" + FsOpName(op) + ")";
    FakeConversion run;
    run.fs.FailOperation(static_cast<int>(index), FaultFor(op).code);
    FakeToolkit toolkit;
    toolkit.dialog_answer = FakeConversion::kSource;
    EXPECT_EQ(RunApplication(toolkit, run.fs, kPosixSyntax, FakeConversion::kProgram), 0) << where;
    const Outcome outcome = OutcomeOf(op);
    EXPECT_EQ(toolkit.box_texts, outcome == Outcome::kConverted
                                     ? std::vector<std::string>{}
                                     : std::vector<std::string>{FaultFor(op).report})
        << where;
    EXPECT_EQ(run.files.files[FakeConversion::kExport] == kEarlierExport,
              outcome == Outcome::kFailedWithEarlierExport)
        << where;
    EXPECT_EQ(run.files.files.size(), 2u) << where;
    EXPECT_EQ(run.files.open_files(), 0) << where;
  }
}

TEST(FaultInjection, CancelWhoseDeleteFailsShowsNothingAndEnds) {
  // The cancel path's one file operation; its result is not examined.
  for (const ErrorCode code : {ErrorCode{2}, ErrorCode{5}, ErrorCode{32}}) {
    FakeConversion run;
    run.fs.FailOn(FsOp::kDelete, 1, code);
    FakeToolkit cancelling;
    EXPECT_EQ(RunApplication(cancelling, run.fs, kPosixSyntax, FakeConversion::kProgram), 0)
        << code;
    EXPECT_TRUE(cancelling.box_texts.empty()) << code;
    EXPECT_EQ(run.fs.log(), std::vector<FsOp>{FsOp::kDelete}) << code;
    EXPECT_EQ(run.files.files[FakeConversion::kExport], kEarlierExport) << code;
    EXPECT_EQ(run.files.open_files(), 0) << code;
  }
}

// The process's open descriptors. Windows handles are not among them: under Wine the folder
// lists Wine's own descriptors, which it opens and caches as it pleases, so none are counted.
int OpenDescriptors() {
#ifdef _WIN32
  return 0;
#endif
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

TEST(FaultInjection, EveryOperationFailedInTurnOnTheRealFileSystem) {
  if (!std::filesystem::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc/self/fd";
  const testing::ScratchFolder scratch;
  std::filesystem::create_directory(scratch.path() / "kelvane");
  const std::string source = scratch.Path("in.csv");
  const std::string export_path = scratch.Path("kelvane/temp.kvn");
  scratch.Write("in.csv", SourceBytes());
  const auto plant_earlier = [&] { scratch.Write("kelvane/temp.kvn", kEarlierExport); };

  FaultInjectingFileSystem reference(RealFileSystem());
  reference.max_read_size = 48 << 10;
  plant_earlier();
  const int descriptors_before = OpenDescriptors();
  {
    LineTable table;
    ConvertCsvFile(reference, Path(source), Path(export_path), kPosixSyntax, table);
  }
  EXPECT_EQ(OpenDescriptors(), descriptors_before);
  EXPECT_EQ(scratch.Entries("kelvane"), std::set<std::string>{"temp.kvn"});
  const std::string new_export = scratch.Read("kelvane/temp.kvn");
  ASSERT_EQ(new_export.size(), ExportFileSize(9001, 12));
  ASSERT_GT(reference.log().size(), 8u);

  for (std::size_t index = 1; index <= reference.log().size(); ++index) {
    const FsOp op = reference.log()[index - 1];
    const std::string where = "operation " + std::to_string(index) + " (" + FsOpName(op) + ")";
    plant_earlier();
    const int descriptors = OpenDescriptors();
    FaultInjectingFileSystem fs(RealFileSystem());
    fs.max_read_size = 48 << 10;
    fs.FailOperation(static_cast<int>(index), FaultFor(op).code);
    const auto convert = [&] {
      LineTable table;
      ConvertCsvFile(fs, Path(source), Path(export_path), kPosixSyntax, table);
    };
    const Outcome outcome = OutcomeOf(op);
    if (outcome == Outcome::kConverted) {
      convert();
    } else {
      ExpectFailure(convert, FaultFor(op), where);
    }
    EXPECT_EQ(OpenDescriptors(), descriptors) << where;
    EXPECT_EQ(scratch.Read("kelvane/temp.kvn"),
              outcome == Outcome::kFailedWithEarlierExport ? kEarlierExport : new_export)
        << where;
    EXPECT_EQ(scratch.Entries("kelvane"), std::set<std::string>{"temp.kvn"}) << where;
  }
}

}  // namespace
}  // namespace csv2kvn
