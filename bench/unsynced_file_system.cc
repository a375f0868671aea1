// The benchmark's csv2kvn-batch without syncs: the real file system with Sync and SyncFolderOf
// made no-ops, to time what the syncs cost. Only the benchmark's own builds have this main
// (bench/CMakeLists.txt); the shipped programs always sync.
#include <memory>

#include "batch_run.h"
#include "platform/arguments.h"
#include "platform/file_system.h"
#include "platform/interrupts.h"

namespace {

class UnsyncedFileSystem : public csv2kvn::FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  csv2kvn::ErrorCode Sync(csv2kvn::FileHandle) override { return csv2kvn::error::kSuccess; }
  csv2kvn::ErrorCode SyncFolderOf(const csv2kvn::Path&) override {
    return csv2kvn::error::kSuccess;
  }
};

}  // namespace

int main(int argc, char** argv) {
  csv2kvn::InstallInterruptCleanup();
  const std::unique_ptr<csv2kvn::FileSystem> real = csv2kvn::MakeRealFileSystem();
  UnsyncedFileSystem file_system(*real);
  return csv2kvn::RunBatch(csv2kvn::ProgramArguments(argc, argv), file_system);
}
