#include "csv/column_measure.h"

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

#include "csv/field_splitter.h"
#include "csv/line_commas.h"
#include "csv/line_ranges.h"
#include "csv/vector_unit.h"
#include "platform/text.h"

namespace csv2kvn {
namespace {

// A part of the measuring per 4 units of line work (256 KiB): some 20 instructions a byte, worth
// a thread's wake-up from far less, but the parts' results are merged on the calling thread.
constexpr std::size_t kMeasurePartUnits = 4;

// True when every byte of `line` is below 0x80, a register's bytes at a time.
bool IsAscii(std::string_view line) {
  const char* bytes = line.data();
  std::size_t i = 0;
  const std::size_t length = line.size();
#ifdef CSV2KVN_SSE2
  __m128i any = _mm_setzero_si128();
  for (; length - i >= kVectorBytes; i += kVectorBytes) {
    any = _mm_or_si128(any, _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i)));
  }
  if (_mm_movemask_epi8(any) != 0) return false;
#endif
  unsigned char high = 0;
  for (; i < length; ++i) high |= static_cast<unsigned char>(bytes[i]);
  return high < 0x80;
}

// The refusal of a field beyond the model, out of line: the measuring of every other field
// stays a few instructions.
[[noreturn, gnu::noinline]] void RefuseField(int line_number, int column, std::size_t width) {
  if (column > kMaxColumns) throw TooManyColumns(line_number);
  throw FieldTooWide(line_number, column, width);
}

void UpdateColumn(Measurement& measurement, int line_number, int column, std::size_t width) {
  if (column > kMaxColumns || width > static_cast<std::size_t>(kMaxWidth)) {
    RefuseField(line_number, column, width);
  }
  if (static_cast<int>(width) > measurement.column_widths[column]) {
    measurement.column_widths.Set(column, static_cast<int>(width));
  }
}

}  // namespace

std::size_t MeasureLine(std::string_view line, int line_number, Measurement& measurement,
                        std::uint8_t* cuts) {
  // Unlike the writing pass, the last byte is never a separator here: the last field is
  // measured raw, with its enclosing double quotes and a trailing comma.
  int column = 1;
  std::uint8_t* next_cut = cuts;
  const std::size_t rest = CutCommaEndedFields(line, [&](std::size_t width, std::size_t step) {
    UpdateColumn(measurement, line_number, column, width);
    ++column;
    *next_cut++ = FieldCut::Make(width, step != width + 1);
  });
  if (rest < line.size()) UpdateColumn(measurement, line_number, column, line.size() - rest);
  if (column > kMaxColumns) throw TooManyColumns(line_number);
  if (column > measurement.field_count) measurement.field_count = column;
  return static_cast<std::size_t>(next_cut - cuts);
}

void MeasureLine(std::string_view line, int line_number, Measurement& measurement) {
  std::uint8_t cuts[kMaxColumns];
  MeasureLine(line, line_number, measurement, cuts);
}

void LookAt(std::string_view line, TextLook& look) {
  if (!look.utf8 || IsAscii(line)) return;
  look.beyond_ascii = true;
  look.utf8 = LooksLikeUtf8(line);
}

Measurement MeasureLines(const LineTable& table, LineWorkers& workers) {
  // Lines measure independently: large files are measured in parts on several cores and the
  // parts merged. A part stops at its first refusal; the earliest part's refusal is the first
  // refused line of the file, as a single pass would find it.
  const int parts = PartsFor(table.ByteSize(), kMeasurePartUnits * table.limits().part_unit);
  std::vector<Measurement> partial(static_cast<std::size_t>(parts));
  std::vector<FieldCuts::Part> cuts(static_cast<std::size_t>(parts));
  std::vector<std::optional<ModelLimitFailure>> refusals(static_cast<std::size_t>(parts));
  std::vector<char> out_of_memory(static_cast<std::size_t>(parts), 0);
  ForEachLineRange(workers, 1, table.LineCount(), parts, [&](int part, int first, int last) {
    const auto p = static_cast<std::size_t>(part);
    try {
      cuts[p].ReserveLines(static_cast<std::size_t>(std::max(0, last - first + 1)));
      for (int k = first; k <= last; ++k) {
        const std::string_view line = table.Line(k);
        cuts[p].EndLine(MeasureLine(line, k, partial[p], cuts[p].Room(kMaxColumns)));
        LookAt(line, partial[p].look);
      }
    } catch (const ModelLimitFailure& failure) {
      refusals[p] = failure;
    } catch (const std::bad_alloc&) {
      out_of_memory[p] = 1;  // a worker's part must not throw: told below
    }
  });
  Measurement measurement;
  for (std::size_t p = 0; p < partial.size(); ++p) {
    if (refusals[p]) throw *refusals[p];
    if (out_of_memory[p]) throw std::bad_alloc();
    measurement.Join(partial[p]);
  }
  measurement.cuts.Join(std::move(cuts));
  return measurement;
}

Measurement MeasureColumns(const LineTable& table, LineWorkers& workers) {
  std::optional<SweptMeasurement> swept = table.TakeSweptMeasurement();
  if (!swept) return MeasureLines(table, workers);
  if (swept->refused_line > 0) {
    // The line is measured again alone, which refuses it as the measuring pass would.
    Measurement scratch;
    MeasureLine(table.Line(swept->refused_line), swept->refused_line, scratch);
    return MeasureLines(table, workers);  // not reached: the sweep refuses no line it takes
  }
  return std::move(swept->measurement);
}

int ComputeRecordLength(const ColumnWidths& column_widths, int field_count) {
  int sum = 0;
  for (int n = 1; n <= field_count; ++n) sum += column_widths[n];
  return sum % 2 == 1 ? sum + 1 : sum;
}

}  // namespace csv2kvn
