/*
 * Splits a path just after its last delimiter, so that the folder part and the file name part
 * joined give the path back.
 */
#include "platform/path_syntax.h"

namespace csv2kvn {
namespace {

bool NoLeadBytes(unsigned char) { return false; }

}  // namespace

const PathSyntax kCp932WindowsSyntax{"\\:", '\\', ':', IsCp932LeadByte};
const PathSyntax kPosixSyntax{"/", '/', 0, NoLeadBytes};

std::size_t FolderPartLength(std::string_view path, const PathSyntax& syntax) {
  const std::size_t delimiter = FindLastDelimiter(path, syntax.delimiters, syntax.is_lead_byte);
  // In "a/b.csv" the delimiter is at 1, so the length is 2; without one, the whole path is the
  // file name.
  return delimiter == std::string_view::npos ? 0 : delimiter + 1;
}

std::string_view FolderPart(std::string_view path, const PathSyntax& syntax) {
  return path.substr(0, FolderPartLength(path, syntax));
}

std::string_view FileNamePart(std::string_view path, const PathSyntax& syntax) {
  return path.substr(FolderPartLength(path, syntax));
}

}  // namespace csv2kvn
