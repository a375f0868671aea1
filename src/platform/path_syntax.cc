#include "platform/path_syntax.h"

namespace csv2kvn {
namespace {

bool NoLeadBytes(unsigned char) { return false; }

}  // namespace

bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

const PathSyntax kCp932WindowsSyntax{"\\:", '\\', ':', IsCp932LeadByte};
const PathSyntax kPosixSyntax{"/", '/', 0, NoLeadBytes};

std::size_t FolderPartLength(std::string_view path, const PathSyntax& syntax) {
  // Walk characters from the start, so that a trailing byte equal to "\" (0x5C, as in 表) is
  // passed over with its lead byte and never taken for a delimiter.
  std::size_t length = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(path[i]);
    if (syntax.is_lead_byte(byte) && i + 1 < path.size()) {
      ++i;
    } else if (syntax.delimiters.find(path[i]) != std::string_view::npos) {
      length = i + 1;
    }
  }
  return length;
}

std::string_view FolderPart(std::string_view path, const PathSyntax& syntax) {
  return path.substr(0, FolderPartLength(path, syntax));
}

std::string_view FileNamePart(std::string_view path, const PathSyntax& syntax) {
  return path.substr(FolderPartLength(path, syntax));
}

bool IsTrailingByte(std::string_view text, std::size_t index, const PathSyntax& syntax) {
  for (std::size_t i = 0; i < index; ++i) {
    if (syntax.is_lead_byte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
      if (++i == index) return true;
    }
  }
  return false;
}

}  // namespace csv2kvn
