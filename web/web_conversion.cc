/*
 * Runs one conversion inside the page's memory and turns its outcome into a JSON answer. The old
 * export is dropped first, then ConvertCsvFile reads the source and writes the new one. Its
 * summary and warnings make up the success answer, while anything thrown becomes a refusal with a
 * message.
 */
#include "web_conversion.h"

#include <vector>

#include "csv/line_table.h"
#include "csv/model_limits.h"
#include "job/input_checks.h"
#include "job/report.h"
#include "job/source_report.h"
#include "job/texts.h"
#include "json_text.h"
#include "platform/path.h"
#include "platform/path_syntax.h"

namespace csv2kvn::web {
namespace {

// The first bytes of the page's source, up to its 0x1A.
std::string_view HeadOf(const MemoryFileSystem& files, const Path& source) {
  // Looks at 65536 bytes at most; with no 0x1A among them, find gives npos and the whole head is
  // kept. The view points into the stored file, so it must not outlive it.
  const std::string* content = files.Content(source);
  if (!content) return {};
  const std::string_view head = std::string_view(*content).substr(0, 64 << 10);
  return head.substr(0, head.find('\x1a'));
}

std::string Refused(const std::string& message) {
  return JsonObject().Add("ok", false).Add("message", message).Text();
}

}  // namespace

std::string ConvertInPage(MemoryFileSystem& files, const PageConversion& conversion) {
  const Language language = conversion.language;
  // Must come before the conversion, or a refusal would leave the previous run's export under this
  // name.
  files.Forget(conversion.export_path);
  try {
    LineTable table{ConversionLimits{}};
    ConversionOptions options;
    options.transform = conversion.transform;
    const ConversionSummary summary = ConvertCsvFile(
        files, conversion.source, conversion.export_path, kPosixSyntax, table, options);
    JsonArray warnings;
    for (const InputWarning warning : summary.warnings) {
      warnings.Add(WarningOfFile(conversion.source, warning, language));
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
    // The source is still in memory here, so its head can be read again for the line end hint.
    return Refused(DescribeRefusal(failure, conversion.source.bytes(),
                                   conversion.export_path.bytes(), language) +
                   LineEndHint(failure, HeadOf(files, conversion.source),
                               conversion.transform.lf_ends_lines, language));
  } catch (const InputEncodingFailure& failure) {
    return Refused(OfFile(conversion.source, DescribeFailure(failure, language), language));
  } catch (...) {
    return Refused(DescribeCurrentFailure(language));
  }
}

}  // namespace csv2kvn::web
