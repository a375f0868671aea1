// The names of a replacement's temporary files: short, beside the file they replace, and of a
// pattern of our own, so that a later run can tell a killed run's leftovers from any other file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace csv2kvn {

/// A name: `prefix`, then `letters` characters of kReplacementLetters, then ".tmp".
struct ReplacementNamePattern {
  std::string_view prefix;
  std::size_t letters;
};

inline constexpr std::string_view kReplacementLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
inline constexpr std::string_view kReplacementSuffix = ".tmp";

/// POSIX: a hidden file. Windows: 12 bytes, so that the path stays within MAX_PATH wherever
/// the export path "...\kelvane\temp.kvn" does.
inline constexpr ReplacementNamePattern kPosixReplacementName{".~kvn", 6};
inline constexpr ReplacementNamePattern kWindowsReplacementName{"~kvn", 4};

/// The name of `pattern` whose letters are drawn from `seed`.
inline std::string MakeReplacementName(const ReplacementNamePattern& pattern, unsigned seed) {
  std::string name(pattern.prefix);
  for (std::size_t i = 0; i < pattern.letters; ++i) {
    name += kReplacementLetters[seed % kReplacementLetters.size()];
    seed = seed / kReplacementLetters.size() + seed * 2654435761u;
  }
  return name.append(kReplacementSuffix);
}

/// Whether `name` (a file name, no folder) is of `pattern`.
inline bool IsReplacementName(std::string_view name, const ReplacementNamePattern& pattern) {
  if (name.size() != pattern.prefix.size() + pattern.letters + kReplacementSuffix.size() ||
      name.substr(0, pattern.prefix.size()) != pattern.prefix ||
      name.substr(name.size() - kReplacementSuffix.size()) != kReplacementSuffix) {
    return false;
  }
  for (const char c : name.substr(pattern.prefix.size(), pattern.letters)) {
    if (kReplacementLetters.find(c) == std::string_view::npos) return false;
  }
  return true;
}

}  // namespace csv2kvn
