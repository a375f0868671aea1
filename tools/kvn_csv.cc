// kvn csv FILE: the heading and body records as CSV lines again, on standard output.
#include <cstdio>
#include <string>
#include <string_view>

#include "job/report.h"
#include "kvn/kvn_report.h"
#include "kvn/kvn_texts.h"
#include "kvn/opened_export.h"
#include "kvn_commands.h"
#include "platform/failure.h"
#include "platform/standard_input.h"
#include "platform/standard_output.h"
#include "platform/text.h"
#include "readback/csv_writer.h"

namespace csv2kvn {
namespace {

// Lines for a terminal: each control byte of their values (ESC, BEL, a CR inside a value...)
// shown as ".", as kvn show shows it, so that no value moves the cursor or sets the terminal's
// state; each line's own CR LF ends it as a line of the terminal. A code page 932 trailing byte
// is never a control byte.
std::string Shown(std::string_view lines) {
  constexpr std::string_view kEnd = "\r\n";
  std::string shown;
  shown.reserve(lines.size());
  while (!lines.empty()) {
    const std::size_t end = lines.find(kEnd);
    const std::string_view line = lines.substr(0, end);
    for (char c : line) {
      const auto byte = static_cast<unsigned char>(c);
      shown += byte < 0x20 || byte == 0x7F ? '.' : c;
    }
    if (end == std::string_view::npos) break;
    shown += '\n';
    lines.remove_prefix(end + kEnd.size());
  }
  return shown;
}

// The CSV's bytes to standard output, line by line: as they are, converted to UTF-8, or for a
// terminal in its own encoding and without its controls. Bytes for a pipe or file go out in
// blocks past C's stream, interrupted writes retried; the first failed write ends the output.
class CsvSink : public readback::ByteSink {
 public:
  enum class Form { kCp932, kUtf8, kTerminal };
  explicit CsvSink(Form form) : form_(form) {}
  void Write(std::string_view bytes) override {
    if (form_ == Form::kTerminal) {
      WriteCp932Text(stdout, Shown(bytes));
      return;
    }
    if (form_ == Form::kUtf8) {
      pending_ += Cp932ToUtf8(bytes);
    } else {
      pending_ += bytes;
    }
    if (pending_.size() >= kBlockSize) Flush();
  }
  /// Writes what is still held: success, or the first failed write's code.
  ErrorCode Finish() {
    Flush();
    return failure_;
  }

 private:
  static constexpr std::size_t kBlockSize = 64 * 1024;
  void Flush() {
    if (failure_ == error::kSuccess && !pending_.empty()) {
      failure_ = WriteStandardOutput(pending_.data(), pending_.size());
    }
    pending_.clear();
  }

  Form form_;
  std::string pending_;
  ErrorCode failure_ = error::kSuccess;
};

}  // namespace

int RunCsv(const Arguments& args) {
  const Language language = args.language;
  // The command line accepts cp932 and utf-8 alone. Without either, a terminal is given text it
  // can show, and a pipe or file the export's own bytes; with either, the bytes go anywhere.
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
  // A named file is read again for each pass, so that no more than a record is held; standard
  // input is read once, its line records held.
  std::optional<OpenedExport> again;
  readback::ReopenExport reopen;
  if (file.rereadable()) {
    reopen = [&]() -> readback::ExportRecords* {
      again.reset();
      again.emplace(*args.files, args.operands[0], language);
      return again->ok() ? &again->records() : nullptr;
    };
  }
  const readback::CsvOutcome outcome = readback::WriteCsv(
      records, sink,
      [&](const readback::CsvWarning& warning) {
        Tell(CsvWarningText(file.path(), warning, language));
      },
      reopen);
  const ErrorCode written = sink.Finish();
  if (written != error::kSuccess) {
    Tell(DescribeFailure(IoFailure(written, FileOperation::kWrite, Path::StandardStream()),
                         language));
    return kExitFailure;
  }
  if (outcome.changed) {
    Tell(Say(texts::kKvnChangedWhileRead, language, {ShownName(file.path())}));
    return kExitFailure;
  }
  if (outcome.guessed) {
    Tell(GuessedWidths(file.path(), records.layout().listed, records.layout().widths.size(),
                       language));
  }
  OpenedExport& last = again ? *again : file;
  // The records after the closing one are read too, so that a damaged file is told as check
  // tells it.
  const readback::ReadStatus rest =
      outcome.status == readback::ReadStatus::kEnd ? last.records().Drain() : outcome.status;
  const std::string problem = last.Problem(rest);
  if (!problem.empty()) {
    Tell(problem);
    return kExitFailure;
  }
  if (last.records().fault()) {
    Tell(Damaged(file.path(), *last.records().fault(), language));
    return kExitFailure;
  }
  if (outcome.drift) Tell(CsvDrift(file.path(), *outcome.drift, language));
  return kExitOk;
}

}  // namespace csv2kvn
