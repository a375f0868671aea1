// A path as a value of its own. It carries two spellings of one name: the bytes that the
// program holds, measures and shows (SourcePath, ExportPath, the title, the 255-byte limits),
// and the name that the system opens. On POSIX both are the same bytes. On Windows the system
// names files in UTF-16: a name beyond the ANSI code page (932) has an ANSI form with "?" for
// each character the code page lacks, which names no file, so the file layer always opens the
// wide name and the bytes are only held and shown.
#pragma once

#include <string>
#include <string_view>

namespace csv2kvn {

#ifdef _WIN32
using NativeChar = wchar_t;
#else
using NativeChar = char;
#endif
/// A name as the system's file functions take it.
using NativeName = std::basic_string<NativeChar>;

/// The command-line word for a standard stream, and the bytes Path::StandardStream() shows.
inline constexpr std::string_view kStandardStreamName = "-";

class Path {
 public:
  Path() = default;
  /// A path given in the file system's bytes (the ANSI code page on Windows), named as the
  /// system's byte functions would name it. Explicit, so that bytes become a path only where
  /// the code says so.
  explicit Path(std::string bytes);
  explicit Path(const char* bytes) : Path(std::string(bytes)) {}
  explicit Path(std::string_view bytes) : Path(std::string(bytes)) {}

  /// A path as the system gave it (the wide command line, a dialog's wide result).
  static Path FromNative(NativeName native);
  /// Standard input where a file is read, standard output where one is written: what the
  /// command-line tools' operand "-" stands for. Its bytes are "-", as messages show it; it
  /// equals no path that names a file, not even one called "-".
  static Path StandardStream() {
    Path path{std::string(kStandardStreamName)};
    path.standard_stream_ = true;
    return path;
  }

  /// The program's bytes: on Windows the ANSI form, one "?" for each character it lacks.
  const std::string& bytes() const { return bytes_; }
  /// The name the file layer opens.
  const NativeName& native() const { return native_; }
  /// True when bytes() hold every character of the name, so that they name the same file.
  bool whole() const { return whole_; }
  bool empty() const { return native_.empty(); }
  /// True for StandardStream() alone.
  bool is_standard_stream() const { return standard_stream_; }

  friend bool operator==(const Path& a, const Path& b) {
    return a.native_ == b.native_ && a.standard_stream_ == b.standard_stream_;
  }

 private:
  std::string bytes_;
  NativeName native_;
  bool whole_ = true;
  bool standard_stream_ = false;
};

/// A path's bytes, or any word a user gave, as every message shows it: EscapeName in the
/// messages' encoding (UTF-8 on POSIX, code page 932 on Windows), so that no control character
/// of a name reaches a terminal. (path_posix.cc, path_win32.cc)
std::string ShownName(std::string_view bytes);

}  // namespace csv2kvn
