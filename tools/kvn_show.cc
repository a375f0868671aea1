// kvn show FILE: the header's fields, then the records as a table, through a pager on a terminal.
#include <charconv>
#include <cstdint>
#include <cstdlib>

#include "job/texts.h"
#include "kvn/kvn_report.h"
#include "kvn/kvn_texts.h"
#include "kvn/opened_export.h"
#include "kvn_commands.h"
#include "platform/console.h"
#include "platform/path.h"
#include "readback/table_render.h"

namespace csv2kvn {
namespace {

// Accepts only a whole string of decimal digits worth at least 1: "12" passes, while "0", "+5",
// "12x", an empty string and a number beyond 64 bits are refused.
bool ParseNumber(std::string_view text, std::uint64_t* number) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *number);
  return error == std::errc() && end == text.data() + text.size() && *number > 0;
}

// A, A-B, A- or -B.
bool ParseRange(std::string_view text, readback::RecordRange* range) {
  const std::size_t dash = text.find('-');
  // Without a dash the range is a single record: "7" gives 7 to 7.
  if (dash == std::string_view::npos) {
    if (!ParseNumber(text, &range->first)) return false;
    range->last = range->first;
    return true;
  }
  const std::string_view first = text.substr(0, dash);
  const std::string_view last = text.substr(dash + 1);
  if (first.empty() && last.empty()) return false;
  // An open side leaves the range's initial bound in place. In "3-5-7" the first dash splits, and
  // the rest, "5-7", is refused as a number.
  if (!first.empty() && !ParseNumber(first, &range->first)) return false;
  if (!last.empty() && !ParseNumber(last, &range->last)) return false;
  return range->first <= range->last;
}

// Tells where the records asked for pass the file's `last` record; true when none of them is
// there.
bool MissingRecords(const Arguments& args, const std::string& path,
                    const readback::RecordRange& range, std::uint64_t last) {
  if (!args.Option("--records")) return false;
  const bool none = range.first > last;
  // An open end ("A-") asks for no record in particular past the last.
  const bool past = range.last != UINT64_MAX && range.last > last;
  if (!none && !past) return false;
  Tell(Say(none ? texts::kKvnNoSuchRecords : texts::kKvnRecordsEndEarly, args.language,
           {ShownName(path), std::to_string(last)}));
  return none;
}

}  // namespace

int RunShow(const Arguments& args) {
  readback::RecordRange range;
  if (auto text = args.Option("--records"); text && !ParseRange(*text, &range)) {
    return UsageError(args, Say(texts::kKvnBadRange, args.language, {ShownName(*text)}));
  }
  OpenedExport file(*args.files, args.operands[0], args.language);
  if (!file.ok()) {
    Tell(file.message());
    return kExitFailure;
  }
  readback::ExportRecords& records = file.records();
  const readback::ColumnLayout& layout = records.layout();
  // Widths beyond the record length would make every row of the table that wide; check refuses
  // them as well.
  std::uint64_t sum = 0;
  for (int width : layout.widths) sum += static_cast<std::uint64_t>(width);
  if (sum > static_cast<std::uint64_t>(records.header().record_length)) {
    Tell(WidthsBeyondRecord(file.path(), sum, records.header().record_length, args.language));
    return kExitFailure;
  }
  std::string missing;
  std::FILE* pager = OpenPager(&missing);
  if (!missing.empty()) Tell(Say(texts::kKvnPagerMissing, args.language, {ShownName(missing)}));
  std::FILE* out = pager ? pager : stdout;
  Print(out,
        ShowHeader(file.path(), records.header(), records.title_body(), WidthsText(layout.widths),
                   layout.listed, layout.widths.size(), args.language));
  DisplaySink sink(out);
  const readback::ReadStatus status =
      readback::RenderTable(records, range, texts::kKvnRecordNumberLabel, sink);
  const int pager_status = pager ? ClosePager(pager) : 0;
  // The records after the table are read too, so that a damaged file is told as check tells it.
  const readback::ReadStatus rest = status == readback::ReadStatus::kEnd ? records.Drain() : status;
  const std::string problem = file.Problem(rest);
  if (!problem.empty()) Tell(problem);
  const bool damaged = problem.empty() && records.fault().has_value();
  if (damaged) Tell(Damaged(file.path(), *records.fault(), args.language));
  const bool none = MissingRecords(args, file.path(), range, records.last_whole());
  if (pager_status != 0) {
    const char* chosen = std::getenv("PAGER");
    Tell(Say(texts::kKvnPagerFailed, args.language,
             {ShownName(chosen ? chosen : "less"), std::to_string(pager_status)}));
  }
  return problem.empty() && !damaged && !none && pager_status == 0 ? kExitOk : kExitFailure;
}

}  // namespace csv2kvn
