// Standard input and output as files, for the command-line tools' Path::StandardStream().
#pragma once

#include <memory>

#include "platform/file_system.h"

namespace csv2kvn {

/// `target` with Path::StandardStream() opening standard input in OpenForReading, read unchanged
/// (binary mode on Windows), and naming its file in Identify (so that a conversion of standard
/// input never replaces the file it comes from); and opening standard output in OpenStream,
/// written unchanged through WriteStandardOutput (standard_output.h), closed once at the end
/// of the run. Every other path and operation is `target`'s.
std::unique_ptr<FileSystem> WithStandardStreams(FileSystem& target);

}  // namespace csv2kvn
