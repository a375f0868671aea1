// kvn_bench_floor: the least any conversion must do, to time csv2kvn-batch against. It reads the
// source whole and writes EXPORT_BYTES bytes to the export path, with the same file operations as
// the converter (one open and read to the end, a temporary file beside the target, synced, moved
// over it, the folder synced) and no work on the bytes at all.
//
//   kvn_bench_floor SOURCE.csv EXPORT.kvn EXPORT_BYTES
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/failure.h"
#include "platform/file_system.h"
#include "platform/large_buffer.h"

namespace {

using csv2kvn::CheckIo;
using csv2kvn::FileHandle;

constexpr std::size_t kWriteBlock = std::size_t{1} << 20;  // the converter's write buffer size

std::uint64_t ReadWhole(csv2kvn::FileSystem& fs, const std::string& path) {
  FileHandle file;
  CheckIo(fs.OpenForReading(path, &file), csv2kvn::FileOperation::kOpen, path);
  const std::size_t capacity = static_cast<std::size_t>(fs.SizeHint(file)) + 1;
  auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
  csv2kvn::AdviseLargeBuffer(buffer.get(), capacity);  // as the converter's buffer
  // One call for the whole file where the system allows it, then the one that finds the end.
  std::uint64_t total = 0;
  std::size_t got = 0;
  do {
    CheckIo(fs.Read(file, buffer.get() + total, capacity - total, &got),
            csv2kvn::FileOperation::kRead, path);
    total += got;
  } while (got > 0 && total < capacity);
  CheckIo(fs.Close(file), csv2kvn::FileOperation::kClose, path);
  return total;
}

void WriteBytes(csv2kvn::FileSystem& fs, const std::string& path, std::uint64_t size) {
  std::string temp_path;
  FileHandle file;
  CheckIo(fs.CreateReplacement(path, &temp_path, &file), csv2kvn::FileOperation::kCreate, path);
  const std::string block(kWriteBlock, '\0');
  for (std::uint64_t left = size; left > 0;) {
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(left, kWriteBlock));
    CheckIo(fs.Write(file, block.data(), count), csv2kvn::FileOperation::kWrite, path);
    left -= count;
  }
  CheckIo(fs.Sync(file), csv2kvn::FileOperation::kSync, path);
  CheckIo(fs.Close(file), csv2kvn::FileOperation::kClose, path);
  CheckIo(fs.RenameOver(temp_path, path), csv2kvn::FileOperation::kRename, path);
  CheckIo(fs.SyncFolderOf(path), csv2kvn::FileOperation::kSync, path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: kvn_bench_floor SOURCE.csv EXPORT.kvn EXPORT_BYTES\n", stderr);
    return 2;
  }
  try {
    csv2kvn::FileSystem& fs = csv2kvn::RealFileSystem();
    ReadWhole(fs, argv[1]);
    WriteBytes(fs, argv[2], std::strtoull(argv[3], nullptr, 10));
  } catch (const csv2kvn::IoFailure& failure) {
    std::fprintf(stderr, "kvn_bench_floor: file operation failed (code %u)\n",
                 static_cast<unsigned>(failure.code()));
    return 1;
  }
  return 0;
}
