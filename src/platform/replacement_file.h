// Writing a file so that it replaces an earlier one whole or not at all.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/failure.h"
#include "platform/file_system.h"

namespace csv2kvn {

/// A failure after the new file was moved into place (the folder's sync, or its opening): the
/// file at the path is the new one, but it may not survive a crash or a power cut. Not a failed
/// replacement: the programs say so as a warning.
class NotDurableFailure : public IoFailure {
 public:
  using IoFailure::IoFailure;
};

/// The new content of the file at `path`, `size` bytes beginning with `mark`, written through a
/// large buffer into a temporary file beside it and moved over `path` by Commit once everything
/// is written, synced and closed; the folder is then synced, so the new file survives a crash
/// once Commit returns. If anything fails, the object goes before Commit, or the program is
/// interrupted (interrupts.h), the temporary file is deleted and the earlier file stays byte for
/// byte as it was. Creating one also removes the leftovers of killed runs in its folder
/// (FileSystem::RemoveLeftovers).
///
/// Where the file system can only give the earlier file itself to write (CreateReplacement),
/// the room for the new content is reserved before its first byte is overwritten, so that a
/// full disk refuses the conversion with the earlier file whole; a failure after that is an
/// IoFailure of FileOperation::kOverwrite: the earlier file is gone.
class ReplacementFile {
 public:
  static constexpr std::size_t kDefaultBufferSize = std::size_t{1} << 20;

  /// Creates the temporary file; throws IoFailure with the creation's code.
  ReplacementFile(FileSystem& file_system, Path path, std::uint64_t size, ContentMark mark,
                  std::size_t buffer_size = kDefaultBufferSize);
  ~ReplacementFile();

  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  /// Room for the next `size` bytes of the content, to be filled by the caller before the next
  /// call. Throws IoFailure when handing the buffer to the system fails.
  char* Extend(std::size_t size);

  /// Appends `bytes` to the content.
  void Append(std::string_view bytes);

  /// Appends the `size` bytes at `data`, the caller's own buffer, written from there without a
  /// copy, after what is buffered. Throws IoFailure.
  void WriteThrough(const char* data, std::size_t size);

  /// Writes what is buffered, syncs and closes the file, moves it over `path` and syncs the
  /// folder. Throws IoFailure before the move, NotDurableFailure when the folder's sync fails.
  void Commit();

 private:
  // A buffer of the content, written whole once full. Its bytes are not cleared: each is
  // filled before it is written.
  struct Buffer {
    std::unique_ptr<char[]> data;
    std::size_t capacity = 0;
  };

  void Discard() noexcept;
  void Write(const char* data, std::size_t size);
  /// True when the file system could only give the export itself to write (CreateReplacement):
  /// then there is no temporary file, no move, and a failure leaves what was written.
  bool InPlace() const { return temp_path_ == path_; }
  /// What a failed write, sync or close did: in place, it lost the earlier file.
  FileOperation Spoiling(FileOperation operation) const {
    return InPlace() ? FileOperation::kOverwrite : operation;
  }

  FileSystem& file_system_;
  Path path_;
  Path temp_path_;
  std::uint64_t written_ = 0;  // bytes handed to the file system
  FileHandle file_ = 0;
  bool open_ = false;
  bool committed_ = false;
  Buffer buffer_;
  std::size_t used_ = 0;
};

}  // namespace csv2kvn
