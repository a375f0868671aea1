/*
 * Routes calls between a wrapped file system and the process's standard streams. An open of the
 * standard stream's path yields one of two reserved handles, input from OpenForReading and output
 * from OpenStream, and later calls are routed by that handle alone. Nothing is kept per open, so
 * opening the input twice continues at one shared read position.
 */
#include "platform/standard_input.h"

#include "platform/standard_output.h"
#include "platform/standard_streams_backend.h"

namespace csv2kvn {
namespace {

// The target must never hand out these two values, or its files would be taken for the streams.
constexpr FileHandle kStandardInput = -2;
constexpr FileHandle kStandardOutput = -3;

// Standard input and output for Path::StandardStream().
class StandardStreamsFileSystem : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;

  ErrorCode OpenForReading(const Path& path, FileHandle* file) override {
    if (!path.is_standard_stream()) return target().OpenForReading(path, file);
    ReadStandardInputUnchanged();
    *file = kStandardInput;
    return error::kSuccess;
  }
  std::uint64_t SizeHint(FileHandle file) override {
    // A pipe's length cannot be known ahead; its end shows only by reading.
    return file == kStandardInput ? 0 : target().SizeHint(file);
  }
  ErrorCode Read(FileHandle file, char* buffer, std::size_t size, std::size_t* count) override {
    return file == kStandardInput ? ReadStandardInput(buffer, size, count)
                                  : target().Read(file, buffer, size, count);
  }
  std::unique_ptr<MappedFile> MapForReading(FileHandle file) override {
    return file == kStandardInput ? nullptr : target().MapForReading(file);
  }
  ErrorCode OpenStream(const Path& path, FileHandle* file) override {
    if (!path.is_standard_stream()) return target().OpenStream(path, file);
    *file = kStandardOutput;
    return error::kSuccess;
  }
  ErrorCode Write(FileHandle file, const char* data, std::size_t size) override {
    return file == kStandardOutput ? WriteStandardOutput(data, size)
                                   : target().Write(file, data, size);
  }
  ErrorCode Sync(FileHandle file) override {
    // Pipes and terminals cannot be synced, so success here does not mean that the bytes reached a
    // disk.
    return IsStandard(file) ? error::kSuccess : target().Sync(file);
  }
  // Standard output is closed once, at the end of the run (FinishStandardOutput).
  ErrorCode Close(FileHandle file) override {
    return IsStandard(file) ? error::kSuccess : target().Close(file);
  }
  ErrorCode Identify(const Path& path, FileIdentity* identity) override {
    // The path carries no direction: it identifies the input even where OpenStream would give the
    // output.
    return path.is_standard_stream() ? IdentifyStandardInput(identity)
                                     : target().Identify(path, identity);
  }

 private:
  static bool IsStandard(FileHandle file) {
    return file == kStandardInput || file == kStandardOutput;
  }
};

}  // namespace

std::unique_ptr<FileSystem> WithStandardStreams(FileSystem& target) {
  return std::make_unique<StandardStreamsFileSystem>(target);
}

}  // namespace csv2kvn
