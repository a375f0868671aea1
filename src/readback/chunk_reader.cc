#include "readback/chunk_reader.h"

#include <algorithm>
#include <cstring>

namespace csv2kvn::readback {

ChunkReader::ChunkReader(FileSystem& file_system, FileHandle file, std::size_t chunk_size)
    : file_system_(file_system),
      file_(file),
      capacity_(std::max<std::size_t>(chunk_size, 1)),
      buffer_(new char[capacity_]),
      known_size_(file_system.SizeHint(file)) {}

ErrorCode ChunkReader::Fill(std::size_t size) {
  // A piece larger than the buffer (a record beyond the chunk size) widens it once.
  if (size > capacity_) {
    std::unique_ptr<char[]> wider(new char[size]);
    std::memcpy(wider.get(), buffer_.get() + begin_, end_ - begin_);
    buffer_ = std::move(wider);
    capacity_ = size;
  } else if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
  }
  end_ -= begin_;
  begin_ = 0;
  // Pipes hand out less than asked: read until the piece is whole or the file has ended.
  while (end_ < size && !at_end_) {
    std::size_t count = 0;
    if (ErrorCode code = file_system_.Read(file_, buffer_.get() + end_, capacity_ - end_, &count)) {
      return code;
    }
    if (count == 0) at_end_ = true;
    end_ += count;
  }
  return error::kSuccess;
}

ErrorCode ChunkReader::Take(std::size_t size, std::string_view* bytes) {
  *bytes = {};
  if (end_ - begin_ < size && !at_end_) {
    if (ErrorCode code = Fill(size)) return code;
  }
  const std::size_t count = std::min(size, end_ - begin_);
  *bytes = std::string_view(buffer_.get() + begin_, count);
  begin_ += count;
  offset_ += count;
  return error::kSuccess;
}

}  // namespace csv2kvn::readback
