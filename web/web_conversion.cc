#include "web_conversion.h"

#include <vector>

#include "csv/line_table.h"
#include "csv/model_limits.h"
#include "job/input_checks.h"
#include "job/report.h"
#include "job/texts.h"
#include "json_text.h"
#include "platform/path.h"
#include "platform/path_syntax.h"

namespace csv2kvn::web {
namespace {

// "'a.csv': TEXT": a message about the file `path`.
std::string OfFile(const Path& path, std::string_view text, Language language) {
  return Say(texts::kRefusalOfFile, language, {ShownName(path.bytes()), std::string(text)});
}

std::string WarningText(const Path& source, InputWarning warning, Language language) {
  const ToolText& text = warning == InputWarning::kLfOnlyLineEnds  ? texts::kLfOnlyWarning
                         : warning == InputWarning::kByteOrderMark ? texts::kBomWarning
                                                                   : texts::kUtf8Warning;
  return OfFile(source, Say(texts::kWarning, language) + ": " + Say(text, language), language);
}

// A refusal of line 1 for its length, of a file whose lines end in LF alone, says so, as the
// batch tool's does.
std::string LineEndHint(const MemoryFileSystem& files, const ModelLimitFailure& failure,
                        const PageConversion& conversion) {
  if (failure.limit() != ModelLimitFailure::Limit::kLineLength || failure.line() != 1 ||
      conversion.transform.lf_ends_lines) {
    return {};
  }
  const std::string* source = files.Content(conversion.source);
  if (!source) return {};
  const std::string_view head = std::string_view(*source).substr(0, 64 << 10);
  return HasLfOnlyLineEnds(head.substr(0, head.find('\x1a')))
             ? Say(texts::kLfOnlyHint, conversion.language)
             : std::string();
}

std::string Refused(const std::string& message) {
  return JsonObject().Add("ok", false).Add("message", message).Text();
}

}  // namespace

std::string ConvertInPage(MemoryFileSystem& files, const PageConversion& conversion) {
  const Language language = conversion.language;
  files.Forget(conversion.export_path);
  try {
    LineTable table{ConversionLimits{}};
    ConversionOptions options;
    options.transform = conversion.transform;
    const ConversionSummary summary = ConvertCsvFile(
        files, conversion.source, conversion.export_path, kPosixSyntax, table, options);
    JsonArray warnings;
    for (const InputWarning warning : summary.warnings) {
      warnings.Add(WarningText(conversion.source, warning, language));
    }
    return JsonObject()
        .Add("ok", true)
        .Add("lines", summary.line_count)
        .Add("columns", summary.field_count)
        .Add("record_length", summary.record_length)
        .Add("bytes", summary.bytes_written)
        .Raw("warnings", warnings.Text())
        .Text();
  } catch (const ModelLimitFailure& failure) {
    return Refused(DescribeRefusal(failure, conversion.source.bytes(),
                                   conversion.export_path.bytes(), language) +
                   LineEndHint(files, failure, conversion));
  } catch (const InputEncodingFailure& failure) {
    return Refused(OfFile(conversion.source, DescribeFailure(failure, language), language));
  } catch (...) {
    return Refused(DescribeCurrentFailure(language));
  }
}

}  // namespace csv2kvn::web
