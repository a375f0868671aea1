// kvn_bench_floor: the least any conversion must do, to time csv2kvn-batch against. It reads the
// source whole, as the converter reads it (mapped where the file system maps it, else read into
// one buffer), and writes EXPORT_BYTES bytes from one reused buffer of 1 MiB, with no work on the
// bytes at all. Two ways to write, each a floor of its own:
//
//   plain (--in-place): over the earlier file, opened for writing and cut to zero length, as a
//     program that writes its export in place does;
//   replacement (the default): the converter's file operations, a temporary file beside the
//     target moved over it.
//
// Both sync as the converter does (the data before the move, the folder after it) unless
// --no-sync is given.
//
//   kvn_bench_floor [--in-place] [--no-sync] SOURCE.csv EXPORT.kvn EXPORT_BYTES
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/failure.h"
#include "platform/file_system.h"
#include "platform/large_buffer.h"

namespace {

using csv2kvn::CheckIo;
using csv2kvn::FileHandle;
using csv2kvn::FileOperation;

constexpr std::size_t kWriteBlock = std::size_t{1} << 20;

struct Options {
  bool in_place = false;
  bool sync = true;
};

// Every byte of the source is looked at once: the converter's own first look is the search for
// 0x1A over the whole file.
std::size_t Look(std::string_view bytes) {
  return std::memchr(bytes.data(), 0x1A, bytes.size()) ? 1 : 0;
}

std::size_t ReadWhole(csv2kvn::FileSystem& fs, const std::string& path) {
  FileHandle file;
  CheckIo(fs.OpenForReading(path, &file), FileOperation::kOpen, path);
  if (const auto mapped = fs.MapForReading(file)) {
    CheckIo(fs.Close(file), FileOperation::kClose, path);
    return Look(mapped->Bytes());
  }
  const std::size_t capacity = static_cast<std::size_t>(fs.SizeHint(file)) + 1;
  auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
  csv2kvn::AdviseLargeBuffer(buffer.get(), capacity);  // as the converter's buffer
  // One call for the whole file where the system allows it, then the one that finds the end.
  std::size_t total = 0;
  std::size_t got = 0;
  do {
    CheckIo(fs.Read(file, buffer.get() + total, capacity - total, &got), FileOperation::kRead,
            path);
    total += got;
  } while (got > 0 && total < capacity);
  CheckIo(fs.Close(file), FileOperation::kClose, path);
  return Look({buffer.get(), total});
}

template <typename WriteBlock>
void WriteBlocks(std::uint64_t size, WriteBlock&& write_block) {
  const std::string block(kWriteBlock, '\0');
  for (std::uint64_t left = size; left > 0;) {
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(left, kWriteBlock));
    write_block(block.data(), count);
    left -= count;
  }
}

void WriteReplacement(csv2kvn::FileSystem& fs, const std::string& path, std::uint64_t size,
                      const Options& options) {
  csv2kvn::Path temp_path;
  FileHandle file;
  CheckIo(fs.CreateReplacement(path, &temp_path, &file), FileOperation::kCreate, path);
  WriteBlocks(size, [&](const char* data, std::size_t count) {
    CheckIo(fs.Write(file, data, count), FileOperation::kWrite, path);
  });
  if (options.sync) CheckIo(fs.Sync(file), FileOperation::kSync, path);
  CheckIo(fs.Close(file), FileOperation::kClose, path);
  CheckIo(fs.RenameOver(temp_path, path), FileOperation::kRename, path);
  if (options.sync) CheckIo(fs.SyncFolderOf(path), FileOperation::kSync, path);
}

// The plain floor, on the system's calls directly: the benchmark runs on POSIX only.
bool WriteInPlace(csv2kvn::FileSystem& fs, const std::string& path, std::uint64_t size,
                  const Options& options) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = true;
  WriteBlocks(size, [&](const char* data, std::size_t count) {
    while (ok && count > 0) {
      const ssize_t written = write(fd, data, count);
      if (written < 0 && errno == EINTR) continue;
      ok = written > 0;
      if (ok) {
        data += written;
        count -= static_cast<std::size_t>(written);
      }
    }
  });
  if (ok && options.sync) ok = fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  // The converter syncs the folder after writing in place too.
  if (ok && options.sync) ok = fs.SyncFolderOf(path) == csv2kvn::error::kSuccess;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  int arg = 1;
  for (; arg < argc && argv[arg][0] == '-' && argv[arg][1] == '-'; ++arg) {
    const std::string_view flag = argv[arg];
    if (flag == "--in-place") {
      options.in_place = true;
    } else if (flag == "--no-sync") {
      options.sync = false;
    } else {
      break;
    }
  }
  if (argc - arg != 3) {
    std::fputs("usage: kvn_bench_floor [--in-place] [--no-sync] SOURCE.csv EXPORT.kvn EXPORT_BYTES\n",
               stderr);
    return 2;
  }
  const std::string source = argv[arg];
  const std::string target = argv[arg + 1];
  const std::uint64_t size = std::strtoull(argv[arg + 2], nullptr, 10);
  try {
    const std::unique_ptr<csv2kvn::FileSystem> real = csv2kvn::MakeRealFileSystem();
    csv2kvn::FileSystem& fs = *real;
    ReadWhole(fs, source);
    if (options.in_place) {
      if (!WriteInPlace(fs, target, size, options)) {
        std::perror("kvn_bench_floor");
        return 1;
      }
    } else {
      WriteReplacement(fs, target, size, options);
    }
  } catch (const csv2kvn::IoFailure& failure) {
    std::fprintf(stderr, "kvn_bench_floor: file operation failed (code %u)\n",
                 static_cast<unsigned>(failure.code()));
    return 1;
  }
  return 0;
}
