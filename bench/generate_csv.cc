// kvn_bench_generate: writes a CSV file of a given shape from a fixed seed, so every run of the
// benchmark converts the same bytes. Lines end in CR LF; line 1 is a heading of column names.
//
//   kvn_bench_generate LINES COLUMNS MAX_FIELD_BYTES OUTPUT.csv
//
// Field values mix the kinds a user's file holds: numbers, ASCII words, code page 932 text and
// quoted fields that hold commas. Lengths are spread evenly from 1 to MAX_FIELD_BYTES (quoted
// fields count without their quotes), so over many lines every column reaches the maximum and
// the file stays within the converter's limits when MAX_FIELD_BYTES and COLUMNS do.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// splitmix64: tiny, and the same sequence on every platform and library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  /// A number from `low` to `high`, both included.
  int Between(int low, int high) {
    return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1));
  }

 private:
  std::uint64_t state_;
};

constexpr std::uint64_t kSeed = 20261218;

void AppendNumber(Random& random, int length, std::string& out) {
  if (length >= 2 && random.Between(0, 3) == 0) {
    out += '-';
    --length;
  }
  const int point = length >= 3 && random.Between(0, 1) ? random.Between(1, length - 2) : -1;
  for (int i = 0; i < length; ++i)
    out += i == point ? '.' : static_cast<char>('0' + random.Between(0, 9));
}

void AppendWord(Random& random, int length, std::string& out, bool commas) {
  for (int i = 0; i < length; ++i) {
    const bool comma = commas && i > 0 && i + 1 < length && random.Between(0, 5) == 0;
    out += comma ? ',' : static_cast<char>('a' + random.Between(0, 25));
  }
}

// Hiragana (0x82 0x9F to 0x82 0xF1) and a few kanji rows (0x88 to 0x9F, trail 0x40 to 0x7E),
// then an ASCII letter when the length is odd.
void AppendCp932Text(Random& random, int length, std::string& out) {
  for (int i = 0; i + 1 < length; i += 2) {
    if (random.Between(0, 1)) {
      out += '\x82';
      out += static_cast<char>(random.Between(0x9F, 0xF1));
    } else {
      out += static_cast<char>(random.Between(0x88, 0x9F));
      out += static_cast<char>(random.Between(0x40, 0x7E));
    }
  }
  if (length % 2 == 1) out += 'x';
}

// The last field of a line is never quoted: it is measured with its quotes, which would make it
// wider than MAX_FIELD_BYTES, and one that holds a comma would count one column more.
void AppendField(Random& random, int max_bytes, bool last, std::string& out) {
  const int length = random.Between(1, max_bytes);
  switch (random.Between(0, last ? 7 : 9)) {
    case 0:
    case 1:
    case 2:
      AppendNumber(random, length, out);
      break;
    case 3:
    case 4:
    case 5:
      AppendWord(random, length, out, false);
      break;
    case 6:
    case 7:
      AppendCp932Text(random, length, out);
      break;
    default:
      out += '"';
      AppendWord(random, length, out, true);
      out += '"';
      break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fputs("usage: kvn_bench_generate LINES COLUMNS MAX_FIELD_BYTES OUTPUT.csv\n", stderr);
    return 2;
  }
  const long lines = std::strtol(argv[1], nullptr, 10);
  const int columns = static_cast<int>(std::strtol(argv[2], nullptr, 10));
  const int max_bytes = static_cast<int>(std::strtol(argv[3], nullptr, 10));
  if (lines < 1 || columns < 1 || max_bytes < 1) {
    std::fputs("kvn_bench_generate: LINES, COLUMNS and MAX_FIELD_BYTES must be positive\n", stderr);
    return 2;
  }
  std::FILE* file = std::fopen(argv[4], "wb");
  if (!file) {
    std::perror(argv[4]);
    return 1;
  }

  Random random(kSeed);
  std::string line;
  for (long k = 1; k <= lines; ++k) {
    line.clear();
    for (int n = 1; n <= columns; ++n) {
      if (n > 1) line += ',';
      if (k == 1) {
        line += "col" + std::to_string(n);
      } else {
        AppendField(random, max_bytes, n == columns, line);
      }
    }
    line += "\r\n";
    std::fwrite(line.data(), 1, line.size(), file);
  }
  if (std::fclose(file) != 0) {
    std::perror(argv[4]);
    return 1;
  }
  return 0;
}
