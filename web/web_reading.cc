/*
 * Answers the page's requests to check, show and compare exports, each as one JSON text. Checking
 * reads the file through a ChunkReader, while showing and comparing go through OpenedExport and
 * its records. Records are read forward in sequence, so ShowInPage collects the heading and rows
 * in one pass and then drains the rest to find damage. Failures to open or read come back as
 * messages in the answer.
 */
#include "web_reading.h"

#include <optional>

#include "job/report.h"
#include "json_text.h"
#include "kvn/input_file.h"
#include "kvn/kvn_report.h"
#include "kvn/kvn_texts.h"
#include "kvn/opened_export.h"
#include "platform/failure.h"
#include "readback/cells.h"
#include "readback/chunk_reader.h"
#include "readback/export_diff.h"
#include "readback/export_records.h"
#include "readback/structure_check.h"

namespace csv2kvn::web {
namespace {

std::string Failed(const std::string& message) {
  return JsonObject().Add("ok", false).Add("message", message).Text();
}

// Yields one cell for each column width, in layout order, so rows and heading line up with the
// widths in the answer.
std::string Cells(std::string_view body, const readback::ColumnLayout& layout) {
  JsonArray cells;
  for (std::size_t c = 0; c < layout.widths.size(); ++c) {
    cells.Add(ShownValue(readback::CellOf(body, layout, c)));
  }
  return cells.Text();
}

}  // namespace

std::string CheckInPage(MemoryFileSystem& files, const Path& path, Language language) {
  InputFile file(files, path);
  if (file.open_code()) {
    return Failed(
        DescribeFailure(IoFailure(file.open_code(), FileOperation::kOpen, path), language));
  }
  readback::ChunkReader reader(files, file.handle());
  const readback::CheckOutcome outcome = readback::CheckExport(reader);
  // Tested before the inconsistency, since a read that failed says nothing about the file's
  // structure. This answer carries "message", whereas a damaged file's carries "text", "offset"
  // and "record".
  if (outcome.read_error) {
    return Failed(
        DescribeFailure(IoFailure(outcome.read_error, FileOperation::kRead, path), language));
  }
  if (!outcome.inconsistency) {
    return JsonObject().Add("ok", true).Add("text", CheckOk(path.bytes())).Text();
  }
  const readback::Inconsistency& fault = *outcome.inconsistency;
  return JsonObject()
      .Add("ok", false)
      .Add("text", CheckFault(path.bytes(), fault, language))
      .Add("offset", fault.offset)
      .Add("record", fault.record)
      .Text();
}

std::string ShowInPage(MemoryFileSystem& files, const Path& path, std::uint64_t max_rows,
                       Language language) {
  OpenedExport file(files, path, language);
  if (!file.ok()) return Failed(file.message());
  readback::ExportRecords& records = file.records();
  const readback::ColumnLayout& layout = records.layout();
  // Cells are cut from the record by these widths, so their sum must fit in it: widths 10 and 20
  // with a record length of 24 are refused. The 64-bit sum keeps many columns from overflowing an
  // int.
  std::uint64_t sum = 0;
  for (int width : layout.widths) sum += static_cast<std::uint64_t>(width);
  if (sum > static_cast<std::uint64_t>(records.header().record_length)) {
    return Failed(WidthsBeyondRecord(path.bytes(), sum, records.header().record_length, language));
  }
  JsonArray widths;
  for (int width : layout.widths) widths.Raw(std::to_string(width));
  // Goes out as JSON null when no heading is found. It also marks "none yet" in the loop, as Cells
  // gives text that begins with "[".
  std::string heading = "null";
  JsonArray rows;
  std::uint64_t row_count = 0;
  readback::Record record;
  readback::ReadStatus status;
  while ((status = records.Next(&record)) == readback::ReadStatus::kRecord) {
    if (record.role == readback::RecordRole::kClosing) break;
    if (!readback::IsLineRecord(record)) continue;
    // Only the first heading record is taken as the heading; a later one falls through and counts
    // as a row.
    if (record.role == readback::RecordRole::kHeading && heading == "null") {
      heading = Cells(record.body, layout);
      continue;
    }
    // Counting goes on past the limit: with max_rows 100 and 250 rows, 100 are sent and row_count
    // is 250.
    if (row_count++ < max_rows) {
      rows.Raw(JsonObject()
                   .Add("number", record.number)
                   .Raw("cells", Cells(record.body, layout))
                   .Text());
    }
  }
  // The records after the table are read too, so that a damaged file is told as check tells it.
  if (status == readback::ReadStatus::kRecord) status = readback::ReadStatus::kEnd;
  // A read that already stopped on an error isn't drained, so its status reaches Problem
  // unchanged.
  if (status == readback::ReadStatus::kEnd) status = records.Drain();
  std::string problem = file.Problem(status);
  // A problem from the status takes precedence over a recorded fault. Either way "ok" stays true,
  // so the rows read so far are shown beside the problem.
  if (problem.empty() && records.fault()) {
    problem = Damaged(path.bytes(), *records.fault(), language);
  }
  return JsonObject()
      .Add("ok", true)
      .Add("header",
           ShowHeader(path.bytes(), records.header(), records.title_body(),
                      WidthsText(layout.widths), layout.listed, layout.widths.size(), language))
      .Raw("widths", widths.Text())
      .Raw("heading", heading)
      .Raw("rows", rows.Text())
      .Add("row_count", row_count)
      .Add("problem", problem)
      .Text();
}

std::string DiffInPage(MemoryFileSystem& files, const Path& a, const Path& b, Language language) {
  OpenedExport first(files, a, language);
  if (!first.ok()) return JsonObject().Add("error", true).Add("text", first.message()).Text();
  OpenedExport second(files, b, language);
  if (!second.ok()) return JsonObject().Add("error", true).Add("text", second.message()).Text();
  // The differences as kvn diff tells them: the first kShown, then how many more there are.
  constexpr std::uint64_t kShown = 10;
  std::string report;
  std::uint64_t told = 0;
  // The callback stops adding text after kShown differences, while outcome.count covers the later
  // ones too.
  const readback::DiffOutcome outcome = readback::DiffExports(
      first.records(), second.records(), [&](const readback::Difference& difference) {
        if (told < kShown) {
          report += DiffReport(a.bytes(), b.bytes(), difference, language);
          ++told;
        }
      });
  if (outcome.error) {
    // Side 1 is `a`; the message must name the file whose read failed.
    const Path& failed = outcome.failed_side == 1 ? a : b;
    return JsonObject()
        .Add("error", true)
        .Add("text",
             DescribeFailure(IoFailure(outcome.error, FileOperation::kRead, failed), language))
        .Text();
  }
  // Without differences the callback has added nothing, so the report is made here from the
  // outcome itself.
  if (outcome.count == 0) report = DiffReport(a.bytes(), b.bytes(), outcome.difference, language);
  // With 13 differences, 10 are told and this line says 3 more.
  if (outcome.count > told) {
    report += Say(texts::kKvnDiffMore, language, {std::to_string(outcome.count - told)}) + "\n";
  }
  return JsonObject()
      .Add("error", false)
      .Add("identical", outcome.count == 0)
      .Add("text", report)
      .Text();
}

}  // namespace csv2kvn::web
