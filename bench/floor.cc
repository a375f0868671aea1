// kvn_bench_floor: the least any conversion must do, to time csv2kvn-batch against. It reads the
// source whole, as the converter reads it (mapped where the file system maps it, else read into
// one buffer), and writes EXPORT_BYTES bytes from one reused buffer of 1 MiB, with no work on the
// bytes at all. Two ways to write, each a floor of its own:
//
//   durable (the default, the floor of record): a new file beside the export, its writing-back
//     started every 8 MiB (sync_file_range), fdatasync, rename over the export, fsync of the
//     folder: the cheapest way this machine has to make the export durable and replace it whole;
//   in place (--in-place): over the earlier file, opened for writing and cut to zero length, then
//     fsync of the file and of the folder, as a program that writes its export in place does.
//
//   kvn_bench_floor [--in-place] SOURCE.csv EXPORT.kvn EXPORT_BYTES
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

namespace {

using csv2kvn::CheckIo;
using csv2kvn::FileHandle;
using csv2kvn::FileOperation;

constexpr std::size_t kWriteBlock = std::size_t{1} << 20;
constexpr std::uint64_t kWriteBackStep = std::uint64_t{8} << 20;

// Every byte of the source is looked at once: the converter's own first look is the search for
// 0x1A over the whole file.
std::size_t Look(std::string_view bytes) {
  return std::memchr(bytes.data(), 0x1A, bytes.size()) ? 1 : 0;
}

std::size_t ReadWhole(csv2kvn::FileSystem& fs, const csv2kvn::Path& path) {
  FileHandle file;
  CheckIo(fs.OpenForReading(path, &file), FileOperation::kOpen, path);
  if (const auto mapped = fs.MapForReading(file)) {
    CheckIo(fs.Close(file), FileOperation::kClose, path);
    return Look(mapped->Bytes());
  }
  const std::size_t capacity = static_cast<std::size_t>(fs.SizeHint(file)) + 1;
  auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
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

// Writes `size` bytes from one reused block to `fd`; every `step` bytes (0: never) starts the
// writing-back of the step just written.
bool WriteBlocks(int fd, std::uint64_t size, std::uint64_t step) {
  const std::string block(kWriteBlock, '\0');
  std::uint64_t done = 0;
  std::uint64_t started = 0;
  while (done < size) {
    const char* data = block.data();
    std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(size - done, kWriteBlock));
    while (count > 0) {
      const ssize_t written = write(fd, data, count);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      data += written;
      count -= static_cast<std::size_t>(written);
      done += static_cast<std::uint64_t>(written);
    }
    if (step > 0 && done - started >= step) {
      sync_file_range(fd, static_cast<off_t>(started), static_cast<off_t>(done - started),
                      SYNC_FILE_RANGE_WRITE);
      started = done;
    }
  }
  return true;
}

bool SyncFolder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0;
  return close(fd) == 0 && ok;
}

bool WriteDurable(const std::string& path, std::uint64_t size) {
  const std::string temp = path + ".floor-tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = WriteBlocks(fd, size, kWriteBackStep) && fdatasync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok && SyncFolder(path);
}

bool WriteInPlace(const std::string& path, std::uint64_t size) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = WriteBlocks(fd, size, 0) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  return ok && SyncFolder(path);
}

}  // namespace

int main(int argc, char** argv) {
  bool in_place = false;
  int arg = 1;
  if (arg < argc && std::string_view(argv[arg]) == "--in-place") {
    in_place = true;
    ++arg;
  }
  if (argc - arg != 3) {
    std::fputs("usage: kvn_bench_floor [--in-place] SOURCE.csv EXPORT.kvn EXPORT_BYTES\n", stderr);
    return 2;
  }
  const std::string source = argv[arg];
  const std::string target = argv[arg + 1];
  const std::uint64_t size = std::strtoull(argv[arg + 2], nullptr, 10);
  try {
    const std::unique_ptr<csv2kvn::FileSystem> real = csv2kvn::MakeRealFileSystem();
    ReadWhole(*real, csv2kvn::Path(source));
  } catch (const csv2kvn::IoFailure& failure) {
    std::fprintf(stderr, "kvn_bench_floor: reading failed (code %u)\n",
                 static_cast<unsigned>(failure.code()));
    return 1;
  }
  if (!(in_place ? WriteInPlace(target, size) : WriteDurable(target, size))) {
    std::perror("kvn_bench_floor");
    return 1;
  }
  return 0;
}
