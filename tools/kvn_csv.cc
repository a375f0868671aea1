// kvn csv FILE: the heading and body records as CSV lines again, on standard output.
#include <cstdio>

#include "kvn_commands.h"
#include "kvn_console.h"
#include "kvn_display.h"
#include "kvn_opened_export.h"
#include "kvn_texts.h"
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
  if (args.operands.size() != 1) {
    Say(stderr, kvn_texts::WrongOperands("csv", "FILE"));
    return kExitUsage;
  }
  const std::string encoding = args.Option("--output-encoding").value_or("cp932");
  if (encoding != "cp932" && encoding != "utf-8") {
    Say(stderr, kvn_texts::BadEncoding(encoding));
    return kExitUsage;
  }
  OpenedExport file(args.operands[0]);
  if (!file.ok()) {
    Say(stderr, file.message());
    return kExitFailure;
  }
  readback::ExportRecords& records = file.records();
  if (records.layout().guessed()) {
    Say(stderr, kvn_texts::GuessedWidths(file.path(), records.layout().listed,
                                         records.layout().widths.size()));
  }
  CsvSink sink(encoding == "utf-8");
  const readback::CsvOutcome outcome =
      readback::WriteCsv(records, sink, [&](const readback::CsvWarning& warning) {
        Say(stderr, kvn_texts::CsvWarningText(file.path(), warning));
      });
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    Say(stderr, kvn_texts::CannotWrite(error::kWriteFault));
    return kExitFailure;
  }
  const std::string problem = file.Problem(outcome.status);
  if (!problem.empty()) {
    Say(stderr, problem);
    return kExitFailure;
  }
  if (outcome.drift) Say(stderr, kvn_texts::CsvDrift(file.path(), *outcome.drift));
  return kExitOk;
}

}  // namespace csv2kvn
