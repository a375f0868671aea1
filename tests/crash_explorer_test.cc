// Crashes at every point of a conversion. The in-memory file system records which data and which
// folder entries have reached the disk; the conversion is replayed up to each of its operations
// and stopped there, and every state the model lets a crash leave is checked: the export must be
// the whole earlier one or the whole new one, and the new one once the conversion has returned.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "csv/line_table.h"
#include "fake_file_system.h"
#include "fault_injecting_file_system.h"
#include "job/conversion.h"
#include "platform/failure.h"
#include "platform/path_syntax.h"

namespace csv2kvn {
namespace {

constexpr const char* kSource = "data/in.csv";
constexpr const char* kExport = "app/kelvane/temp.kvn";
const std::string kEarlierExport("earlier export\0\xff", 16);

// Enough lines for an export of more than one write (its buffer holds 1 MiB).
std::string SourceBytes() {
  std::string csv = "Name,Qty\r\n";
  for (int k = 1; k <= 9000; ++k)
    csv += "item" + std::to_string(k) + "," + std::to_string(k) + "\r\n";
  return csv;
}

using Run = std::function<void(FileSystem&)>;

FakeFileSystem Machine() {
  FakeFileSystem files;
  files.folders = {"data", "app/kelvane"};
  files.files[kSource] = SourceBytes();
  files.files[kExport] = kEarlierExport;
  files.MarkAllDurable();
  return files;
}

// Runs `run` stopped after each of its operations in turn, and gives every crash state in
// which the export is neither the earlier one nor the new one (or not the new one after `run`
// returned), described.
std::vector<std::string> ExploreCrashes(const Run& run) {
  FakeFileSystem reference_files = Machine();
  FaultInjectingFileSystem reference(reference_files);
  run(reference);
  const std::string new_export = reference_files.files.at(kExport);
  const int operations = static_cast<int>(reference.log().size());

  std::vector<std::string> violations;
  for (int stop = 0; stop <= operations; ++stop) {
    FakeFileSystem files = Machine();
    FaultInjectingFileSystem fs(files);
    fs.StopAfter(stop);
    bool returned = false;
    try {
      run(fs);
      returned = true;
    } catch (const IoFailure&) {
    }
    const std::string where = stop == 0 ? "before any operation"
                                        : "after operation " + std::to_string(stop) + " (" +
                                              FsOpName(reference.log()[stop - 1]) + ")";
    for (const std::optional<std::string>& state : files.CrashStates(kExport)) {
      const bool earlier = state == kEarlierExport, whole_new = state == new_export;
      if (returned ? whole_new : earlier || whole_new) continue;
      violations.push_back(where + ": " +
                           (state ? std::to_string(state->size()) + " bytes" : "no export") +
                           (returned ? ", after the conversion returned" : ""));
    }
  }
  return violations;
}

void Convert(FileSystem& fs) {
  LineTable table;
  ConvertCsvFile(fs, Path(kSource), Path(kExport), kPosixSyntax, table);
}

TEST(CrashExplorer, TheExportIsTheEarlierOrTheNewOneAfterACrashAnywhere) {
  const std::vector<std::string> violations = ExploreCrashes(Convert);
  EXPECT_TRUE(violations.empty()) << violations.size() << " bad states, first "
                                  << (violations.empty() ? "" : violations.front());
}

// The explorer itself: writers that leave out one step of the replacement must be caught.
void Replace(FileSystem& fs, bool sync_data, bool sync_folder) {
  csv2kvn::Path temp;
  FileHandle file;
  CheckIo(fs.CreateReplacement(Path(kExport), &temp, &file), FileOperation::kCreate, Path(kExport));
  const std::string content(100000, 'n');
  CheckIo(fs.Write(file, content.data(), content.size()), FileOperation::kWrite, Path(kExport));
  if (sync_data) CheckIo(fs.Sync(file), FileOperation::kSync, Path(kExport));
  CheckIo(fs.Close(file), FileOperation::kClose, Path(kExport));
  CheckIo(fs.RenameOver(temp, Path(kExport)), FileOperation::kRename, Path(kExport));
  if (sync_folder) CheckIo(fs.SyncFolderOf(Path(kExport)), FileOperation::kSync, Path(kExport));
}

TEST(CrashExplorer, FindsAReplacementThatLeavesOutASync) {
  struct Case {
    const char* name;
    bool sync_data;
    bool sync_folder;
    bool safe;
  };
  for (const Case& test :
       {Case{"both syncs", true, true, true}, Case{"no sync of the data", false, true, false},
        Case{"no sync of the folder", true, false, false},
        Case{"no sync at all", false, false, false}}) {
    const std::vector<std::string> violations =
        ExploreCrashes([&](FileSystem& fs) { Replace(fs, test.sync_data, test.sync_folder); });
    EXPECT_EQ(violations.empty(), test.safe)
        << test.name << ": " << (violations.empty() ? "" : violations.front());
  }
}

}  // namespace
}  // namespace csv2kvn
