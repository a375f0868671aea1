// How a platform spells paths: which bytes end a folder part and which bytes lead a double-byte
// character. The rules over it are byte rules; nothing is decoded.
#pragma once

#include <string_view>

#include "platform/text.h"

namespace csv2kvn {

/// The path spelling of one platform.
struct PathSyntax {
  /// Bytes that end a folder part ("\\:" on Windows, "/" on POSIX).
  std::string_view delimiters;
  /// The byte put between a folder and its entries.
  char separator;
  /// The byte that ends a drive name ("C:"), or 0 where there are none.
  char drive_mark;
  /// True for the lead byte of a double-byte character, whose next byte is its trailing byte.
  LeadByteRule is_lead_byte;
};

/// Windows paths in code page 932: the fixed rule, usable on any platform (tests, tools).
extern const PathSyntax kCp932WindowsSyntax;
/// POSIX paths: "/" only, in a single-byte view.
extern const PathSyntax kPosixSyntax;

/// The syntax of the platform the program was built for; on Windows with the system's own
/// lead-byte ranges.
const PathSyntax& NativePathSyntax();

/// The length of the folder part of `path`: everything up to and including its last delimiter
/// that is not the trailing byte of a double-byte character, or 0 when there is none.
std::size_t FolderPartLength(std::string_view path, const PathSyntax& syntax);

/// The folder part of `path`, including its final delimiter.
std::string_view FolderPart(std::string_view path, const PathSyntax& syntax);

/// The file name part of `path`: everything after its folder part.
std::string_view FileNamePart(std::string_view path, const PathSyntax& syntax);

}  // namespace csv2kvn
