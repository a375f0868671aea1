// Raw bytes as a path (and as a failure message and a dialog filter): the folder part, file
// name, stem, working paths, dialog folder, application title, report text and filter split, under
// the code page 932 Windows syntax and the POSIX one, checked against the rules derived plainly
// from a per-byte map of trailing bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_file.h"
#include "fuzz_check.h"
#include "job/report.h"
#include "job/working_paths.h"
#include "platform/path_syntax.h"
#include "platform/text.h"
#include "reference_model.h"

namespace csv2kvn {
namespace {

bool IsDelimiter(char byte, const PathSyntax& syntax) {
  return syntax.delimiters.find(byte) != std::string_view::npos;
}

void CheckPathRules(std::string_view path, const PathSyntax& syntax, bool double_byte) {
  const std::vector<bool> trailing = reference::TrailingBytes(path, double_byte);
  for (std::size_t i = 0; i < path.size(); ++i) {
    FUZZ_CHECK(IsTrailingByte(path, i, syntax.is_lead_byte) == trailing[i]);
  }

  // Folder part: up to the last delimiter that is no trailing byte, scanning from the end.
  std::size_t folder_length = 0;
  for (std::size_t i = path.size(); i-- > 0;) {
    if (!trailing[i] && IsDelimiter(path[i], syntax)) {
      folder_length = i + 1;
      break;
    }
  }
  const std::string_view folder = FolderPart(path, syntax);
  const std::string_view name = FileNamePart(path, syntax);
  FUZZ_CHECK(folder == path.substr(0, folder_length));
  FUZZ_CHECK(name == path.substr(folder_length));

  const std::string_view stem = SourceStem(name);
  FUZZ_CHECK(stem == (name.size() > 4 ? name.substr(0, name.size() - 4) : std::string_view()));

  const WorkingPaths paths = MakeWorkingPaths(path, syntax);
  const std::string separator(1, syntax.separator);
  FUZZ_CHECK(paths.program_folder.bytes() == folder);
  FUZZ_CHECK(paths.export_folder.bytes() == std::string(folder) + "kelvane" + separator);
  FUZZ_CHECK(paths.export_path.bytes() == paths.export_folder.bytes() + "temp.kvn");

  // The dialog's folder drops one final separator that is no trailing byte, except after a
  // drive mark, and never a lone byte.
  const std::string initial = InitialFolder(path, syntax);
  const std::size_t n = path.size();
  const bool drops = n > 1 && path[n - 1] == syntax.separator && !trailing[n - 1] &&
                     !(syntax.drive_mark != 0 && path[n - 2] == syntax.drive_mark);
  FUZZ_CHECK(initial == path.substr(0, drops ? n - 1 : n));

  // The title: the name after the last separator, before its first ".", single-byte capitals
  // from the second byte on in lower case, nothing else changed.
  std::size_t start = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!trailing[i] && path[i] == syntax.separator) start = i + 1;
  }
  std::string_view base = path.substr(start);
  base = base.substr(0, base.find('.'));
  const std::string title = ApplicationTitle(path, syntax);
  FUZZ_CHECK(title.size() == base.size());
  const std::vector<bool> base_trailing = reference::TrailingBytes(base, double_byte);
  for (std::size_t i = 0; i < base.size(); ++i) {
    const bool lowers = i > 0 && !base_trailing[i] && base[i] >= 'A' && base[i] <= 'Z';
    FUZZ_CHECK(title[i] == (lowers ? base[i] - 'A' + 'a' : base[i]));
  }
}

void CheckReportText(std::string_view message) {
  const std::vector<bool> trailing = reference::TrailingBytes(message, true);
  std::size_t last = message.size();
  while (last > 0 && trailing[last - 1]) --last;  // the start of the last character
  if (last > 0) --last;
  const bool period = !message.empty() && message.substr(last) > std::string_view(".");
  FUZZ_CHECK(ReportText(message) == std::string(message) + (period ? "." : ""));
}

// The dialog's filter splits at every "|" that is no trailing byte; joined again with "|" the
// parts give the filter back.
void CheckFilterSplit(std::string_view filter) {
  const std::vector<bool> trailing = reference::TrailingBytes(filter, true);
  std::size_t bars = 0;
  for (std::size_t i = 0; i < filter.size(); ++i) bars += !trailing[i] && filter[i] == '|';
  const std::vector<std::string_view> parts = SplitAtDelimiter(filter, '|', IsCp932LeadByte);
  FUZZ_CHECK(parts.size() == bars + 1);
  std::string joined;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    joined += (k > 0 ? "|" : "") + std::string(parts[k]);
  }
  FUZZ_CHECK(joined == filter);
}

}  // namespace
}  // namespace csv2kvn

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace csv2kvn;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckPathRules(bytes, kCp932WindowsSyntax, true);
  CheckPathRules(bytes, kPosixSyntax, false);
  CheckReportText(bytes);
  CheckFilterSplit(bytes);
  return 0;
}
