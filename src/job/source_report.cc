/*
 * Words the messages that name a conversion's source: each warning is put through OfFile, which
 * sets the file's name before it, while the line-end hint is a bare sentence without the name.
 */
#include "job/source_report.h"

#include "job/report.h"
#include "job/texts.h"

namespace csv2kvn {

std::string OfFile(const Path& path, std::string_view text, Language language) {
  return Say(texts::kRefusalOfFile, language, {ShownName(path.bytes()), std::string(text)});
}

std::string WarningOfFile(const Path& source, InputWarning warning, Language language) {
  const ToolText& text = warning == InputWarning::kLfOnlyLineEnds  ? texts::kLfOnlyWarning
                         : warning == InputWarning::kByteOrderMark ? texts::kBomWarning
                                                                   : texts::kUtf8Warning;
  return OfFile(source, Say(texts::kWarning, language) + ": " + Say(text, language), language);
}

std::string LineEndHint(const ModelLimitFailure& failure, std::string_view head, bool lf_ends_lines,
                        Language language) {
  if (failure.limit() != ModelLimitFailure::Limit::kLineLength || failure.line() != 1 ||
      lf_ends_lines || !HasLfOnlyLineEnds(head)) {
    return {};
  }
  return Say(texts::kLfOnlyHint, language);
}

}  // namespace csv2kvn
