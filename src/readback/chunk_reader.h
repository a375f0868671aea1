// An open file read front to back in large chunks, handed out piece by piece: bounded memory
// whatever the file's size, and one system call per chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/file_system.h"

namespace csv2kvn::readback {

class ChunkReader {
 public:
  static constexpr std::size_t kDefaultChunkSize = std::size_t{1} << 20;

  /// Reads `file`, opened by `file_system`, which stays the caller's to close.
  ChunkReader(FileSystem& file_system, FileHandle file, std::size_t chunk_size = kDefaultChunkSize);

  /// The next `size` bytes, or fewer only where the file ends; valid until the next call.
  /// A failed read returns its code and leaves *bytes empty.
  ErrorCode Take(std::size_t size, std::string_view* bytes);

  /// The offset of the next byte Take hands out.
  std::uint64_t offset() const { return offset_; }

  /// The file's size where the file system knows it (a regular file), else 0: a stream is
  /// judged by what it hands out.
  std::uint64_t known_size() const { return known_size_; }

  /// The bytes the reader holds, for the fuzzer's bound on memory.
  std::size_t capacity() const { return capacity_; }

 private:
  ErrorCode Fill(std::size_t size);

  FileSystem& file_system_;
  FileHandle file_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
  std::uint64_t offset_ = 0;
  std::uint64_t known_size_ = 0;
};

}  // namespace csv2kvn::readback
