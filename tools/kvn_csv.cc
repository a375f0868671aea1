// kvn csv FILE: the heading and body records as CSV lines again, on standard output.
#include <cerrno>
#include <cstdio>

#include "kvn/kvn_report.h"
#include "kvn/kvn_texts.h"
#include "kvn_commands.h"
#include "kvn_opened_export.h"
#include "platform/text.h"
#include "readback/csv_writer.h"

namespace csv2kvn {
namespace {

// The CSV's bytes to standard output, line by line: as they are, converted to UTF-8, or for a
// terminal in its own encoding.
class CsvSink : public readback::ByteSink {
 public:
  enum class Form { kCp932, kUtf8, kTerminal };
  explicit CsvSink(Form form) : form_(form) {}
  void Write(std::string_view bytes) override {
    if (form_ == Form::kTerminal) {
      WriteCp932Text(stdout, bytes);
    } else if (form_ == Form::kUtf8) {
      const std::string converted = Cp932ToUtf8(bytes);
      std::fwrite(converted.data(), 1, converted.size(), stdout);
    } else {
      std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    }
  }

 private:
  Form form_;
};

}  // namespace

int RunCsv(const Arguments& args) {
  const Language language = args.language;
  // The command line accepts cp932 and utf-8 alone. Without either, a terminal is given text it
  // can show, and a pipe or file the export's own bytes.
  const std::optional<std::string> encoding = args.Option("--output-encoding");
  const CsvSink::Form form = encoding == "utf-8"               ? CsvSink::Form::kUtf8
                             : !encoding && IsTerminal(stdout) ? CsvSink::Form::kTerminal
                                                               : CsvSink::Form::kCp932;
  OpenedExport file(*args.files, args.operands[0], language);
  if (!file.ok()) {
    Tell(file.message());
    return kExitFailure;
  }
  readback::ExportRecords& records = file.records();
  CsvSink sink(form);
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
