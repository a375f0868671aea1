/*
 * Runs the whole conversion from CSV file to export file on a fake file system and checks what is
 * left there afterwards. ConvertCsvFile mostly works through FaultInjectingFileSystem, which fails
 * a chosen occurrence of an operation and logs the operations, on top of a FakeFileSystem whose
 * files and folders the tests set and read directly. The earlier export has to survive a failure
 * whole. The exception is a folder that takes no new files: there the export is written in place,
 * and a failed write loses the old content.
 */
#include "job/conversion.h"

#include <gtest/gtest.h>

#include <string>

#include "csv/model_limits.h"
#include "fake_file_system.h"
#include "fault_injecting_file_system.h"
#include "platform/failure.h"

namespace csv2kvn {
namespace {

constexpr const char* kSource = "work/fruit.csv";
constexpr const char* kExport = "app/kelvane/temp.kvn";
// At over 2,000 bytes against 972 for the new export, a tail left over from it would show.
const std::string kEarlierExport =
    "earlier export, longer than the new content will be " + std::string(2000, '#');

struct Fixture {
  FakeFileSystem fs;
  // Built on fs, so it has to be declared after it: members are initialised in order of
  // declaration.
  FaultInjectingFileSystem faults{fs};
  Fixture() {
    fs.folders = {"work", "app", "app/kelvane"};
    fs.files[kSource] = "Name,Qty\r\napple,12\r\n";
    fs.files[kExport] = kEarlierExport;
  }
  void Convert() {
    LineTable table;
    ConvertCsvFile(faults, Path(kSource), Path(kExport), kPosixSyntax, table);
  }
  // Nothing but the CSV file and the export file, and no file left open.
  void ExpectNothingLeftBehind() {
    EXPECT_EQ(fs.open_files(), 0);
    for (const auto& [path, content] : fs.files) {
      EXPECT_TRUE(path == kSource || path == kExport) << "left behind: " << path;
    }
  }
};

TEST(ConversionTest, ReplacesTheEarlierExportWhole) {
  Fixture f;
  f.Convert();
  EXPECT_EQ(f.fs.files[kExport].size(), 972u);
  EXPECT_EQ(f.fs.files[kExport].substr(146 + 2, 8), "[fruit] ");
  f.ExpectNothingLeftBehind();
}

TEST(ConversionTest, EveryFailedOperationKeepsTheEarlierExport) {
  struct Case {
    FsOp op;
    int occurrence;
    ErrorCode code;
  };
  // kClose stands twice, told apart by its occurrence: 1 among the reading steps, 2 after the
  // write. The codes have to reach the caller unchanged.
  const Case cases[] = {
      {FsOp::kOpenForReading, 1, 32},   {FsOp::kRead, 1, 30},   {FsOp::kClose, 1, 6},
      {FsOp::kCreateReplacement, 1, 5}, {FsOp::kWrite, 1, 112}, {FsOp::kClose, 2, 29},
      {FsOp::kRenameOver, 1, 5},
  };
  for (const Case& test : cases) {
    Fixture f;
    f.faults.FailOn(test.op, test.occurrence, test.code);
    try {
      f.Convert();
      ADD_FAILURE() << FsOpName(test.op) << " did not fail";
    } catch (const IoFailure& failure) {
      EXPECT_EQ(failure.code(), test.code) << FsOpName(test.op);
    }
    EXPECT_EQ(f.fs.files[kExport], kEarlierExport) << FsOpName(test.op);
    // Even after a failed close no file may count as open, and a failed rename must not leave the
    // replacement behind.
    f.ExpectNothingLeftBehind();
  }
}

// A folder that lets its files be written but makes none: the export is written in place, as
// the plain creation would, instead of being refused.
TEST(ConversionTest, AFolderWithoutNewFilesGetsTheExportInPlace) {
  Fixture reference;
  reference.Convert();
  Fixture f;
  f.fs.no_new_files.insert("app/kelvane");
  f.Convert();
  // Equality also needs the old tail cut off, as the earlier export is the longer one.
  EXPECT_EQ(f.fs.files[kExport], reference.fs.files[kExport]);
  f.ExpectNothingLeftBehind();
  EXPECT_EQ(std::count(f.faults.log().begin(), f.faults.log().end(), FsOp::kRenameOver), 0);

  // A failure while writing in place, after the room was taken, has overwritten the earlier
  // export: the failure says so, and nothing is deleted.
  Fixture failing;
  failing.fs.no_new_files.insert("app/kelvane");
  failing.faults.FailOn(FsOp::kWrite, 1, 29);
  try {
    failing.Convert();
    ADD_FAILURE() << "converted";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.code(), 29u);
    // kOverwrite tells the caller that the old content is gone. The full-disk test below expects
    // kWrite instead, because there the earlier export is still whole.
    EXPECT_EQ(failure.operation(), FileOperation::kOverwrite);
  }
  EXPECT_EQ(failing.fs.files.count(kExport), 1u);
  EXPECT_EQ(std::count(failing.faults.log().begin(), failing.faults.log().end(), FsOp::kDelete), 0);
}

// In place on a nearly full disk: the room for the new export is taken before its first byte
// is written, so the disk's refusal comes first and names its own cause, with the earlier
// export whole.
TEST(ConversionTest, InPlaceOnAFullDiskKeepsTheEarlierExport) {
  for (const std::string& earlier : {std::string("short earlier export"), kEarlierExport}) {
    Fixture f;
    f.fs.files[kExport] = earlier;
    f.fs.no_new_files.insert("app/kelvane");
    std::size_t held = 0;
    for (const auto& [path, content] : f.fs.files) held += content.size();
    f.fs.capacity = held + 100;  // less than the new export needs beyond the earlier one
    try {
      f.Convert();
      // Only the 20-byte export has to be refused: growing it to 972 bytes takes 952 more, and 100
      // are free. The long one already holds more than the new export needs, so converting and
      // refusing are both accepted.
      if (earlier.size() < 972) ADD_FAILURE() << "converted";
    } catch (const IoFailure& failure) {
      EXPECT_EQ(failure.code(), error::kDiskFull);
      EXPECT_EQ(failure.operation(), FileOperation::kWrite);
      EXPECT_EQ(f.fs.files[kExport], earlier);
      const auto& log = f.faults.log();
      // FileOperation::kWrite is only what the failure reports. The log has to show that no
      // FsOp::kWrite was made and that the room was asked for.
      EXPECT_EQ(std::count(log.begin(), log.end(), FsOp::kWrite), 0);
      EXPECT_NE(std::find(log.begin(), log.end(), FsOp::kReserve), log.end());
    }
    f.ExpectNothingLeftBehind();
  }
}

TEST(ConversionTest, CreationFailuresUsersSee) {
  {
    Fixture f;  // kelvane missing: path not found, nothing created
    f.fs.folders.erase("app/kelvane");
    f.fs.files.erase(kExport);
    try {
      f.Convert();
      FAIL();
    } catch (const IoFailure& failure) {
      EXPECT_EQ(failure.code(), error::kPathNotFound);
    }
    // Uses count because files[kExport] would itself create the entry.
    EXPECT_EQ(f.fs.files.count(kExport), 0u);
  }
  // Each pair holds a pointer to one of the fake's sets of paths and the code expected once the
  // export is in that set. The folder still takes new files here, so the obstacle is the export
  // file itself.
  for (auto [set, code] : {std::pair{&FakeFileSystem::read_only, error::kAccessDenied},
                           std::pair{&FakeFileSystem::held_open, error::kSharingViolation}}) {
    Fixture f;
    (f.fs.*set).insert(kExport);
    try {
      f.Convert();
      FAIL();
    } catch (const IoFailure& failure) {
      EXPECT_EQ(failure.code(), code);
    }
    EXPECT_EQ(f.fs.files[kExport], kEarlierExport);
    f.ExpectNothingLeftBehind();
  }
}

TEST(ConversionTest, BeyondTheModelIsRefusedBeforeTheExportIsTouched) {
  struct Case {
    std::string source_path;
    std::string export_path;
    std::string csv;
    ModelLimitFailure::Limit limit;
  };
  std::string too_many_lines;
  // Counting from 0 through kMaxLines gives one line more than the limit.
  for (int k = 0; k <= kMaxLines; ++k) too_many_lines += "x\r\n";
  const std::string long_source = "work/" + std::string(251, 's');  // 256 bytes
  const Case cases[] = {
      {kSource, kExport, too_many_lines, ModelLimitFailure::Limit::kLines},
      {kSource, kExport, "a\r\n" + std::string(101, ',') + "\r\n",
       ModelLimitFailure::Limit::kColumns},
      {kSource, kExport, "a," + std::string(128, 'w'), ModelLimitFailure::Limit::kWidth},
      {long_source, kExport, "a", ModelLimitFailure::Limit::kSourcePath},
      {kSource, "app/kelvane/" + std::string(244, 'e'), "a", ModelLimitFailure::Limit::kExportPath},
  };
  for (const Case& test : cases) {
    Fixture f;
    f.fs.files[test.source_path] = test.csv;
    LineTable table;
    try {
      ConvertCsvFile(f.faults, Path(test.source_path), Path(test.export_path), kPosixSyntax, table);
      ADD_FAILURE() << "converted";
    } catch (const ModelLimitFailure& failure) {
      EXPECT_EQ(failure.limit(), test.limit);
    }
    EXPECT_EQ(std::count(f.faults.log().begin(), f.faults.log().end(), FsOp::kCreateReplacement),
              0);
    EXPECT_EQ(f.fs.files[kExport], kEarlierExport);
    // ExpectNothingLeftBehind would report the long source path, a third file in that case, so
    // only the open files are checked.
    EXPECT_EQ(f.fs.open_files(), 0);
  }
}

TEST(ConversionTest, LongestPathsWithinTheModelConvert) {
  Fixture f;
  const std::string source = "work/" + std::string(250, 's');  // 255 bytes
  // 12 bytes of folder and 243 of name make 255; with 244 the test above expects a refusal.
  const std::string export_path = "app/kelvane/" + std::string(243, 'e');
  f.fs.files[source] = "a";
  LineTable table;
  ConvertCsvFile(f.fs, Path(source), Path(export_path), kPosixSyntax, table);
  EXPECT_EQ(f.fs.files.count(export_path), 1u);
}

}  // namespace
}  // namespace csv2kvn
