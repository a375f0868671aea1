// kvn csv FILE: the heading and body records as CSV lines again, on standard output.
#include <cerrno>
#include <cstdio>

#include "job/kvn_report.h"
#include "job/kvn_texts.h"
#include "kvn_commands.h"
#include "kvn_opened_export.h"
#include "platform/text.h"
#include "readback/csv_writer.h"

namespace csv2kvn {
namespace {

// The CSV's bytes to standard output, as they are or converted to UTF-8 line by line.
class CsvSink : public readback::ByteSink {
 public:
  explicit CsvSink(bool utf8) : utf8_(utf8) {}
  void Write(std::string_view bytes) override {
    if (utf8_) {
      const std::string converted = Cp932ToUtf8(bytes);
      std::fwrite(converted.data(), 1, converted.size(), stdout);
    } else {
      std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    }
  }

 private:
  bool utf8_;
};

}  // namespace

int RunCsv(const Arguments& args) {
  const Language language = args.language;
  if (args.operands.size() != 1) {
    return UsageError(args, Say(texts::kKvnExpectedOperands, language, {"FILE"}));
  }
  const std::string encoding = args.Option("--output-encoding").value_or("cp932");
  if (encoding != "cp932" && encoding != "utf-8") {
    return UsageError(args, Say(texts::kKvnBadEncoding, language, {encoding}));
  }
  OpenedExport file(args.operands[0], language);
  if (!file.ok()) {
    Tell(file.message());
    return kExitFailure;
  }
  readback::ExportRecords& records = file.records();
  CsvSink sink(encoding == "utf-8");
  const readback::CsvOutcome outcome =
      readback::WriteCsv(records, sink, [&](const readback::CsvWarning& warning) {
        Tell(CsvWarningText(file.path(), warning, language));
      });
  if (outcome.guessed) {
    Tell(GuessedWidths(file.path(), records.layout().listed, records.layout().widths.size(),
                       language));
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    TellFailure(IoFailure(ErrorCode(error::kWriteFault, errno), FileOperation::kWrite, "-"),
                language);
    return kExitFailure;
  }
  const std::string problem = file.Problem(outcome.status);
  if (!problem.empty()) {
    Tell(problem);
    return kExitFailure;
  }
  if (outcome.drift) Tell(CsvDrift(file.path(), *outcome.drift, language));
  return kExitOk;
}

}  // namespace csv2kvn
