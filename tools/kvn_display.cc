// The one place that converts code page 932 for kvn: a private stand-in until the shared text
// module's Cp932ToUtf8 is there to call.
#include "kvn_display.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>

#include <cerrno>
#endif

namespace csv2kvn {
namespace {

#ifdef _WIN32
constexpr UINT kCp932 = 932;

// Character by character, so that each invalid byte becomes one U+FFFD.
std::string Convert(std::string_view in) {
  std::wstring wide;
  for (std::size_t i = 0; i < in.size();) {
    const std::size_t size =
        IsDBCSLeadByteEx(kCp932, static_cast<BYTE>(in[i])) && i + 1 < in.size() ? 2 : 1;
    wchar_t unit[2];
    const int got = MultiByteToWideChar(kCp932, MB_ERR_INVALID_CHARS, in.data() + i,
                                        static_cast<int>(size), unit, 2);
    if (got > 0) {
      wide.append(unit, static_cast<std::size_t>(got));
      i += size;
    } else {
      wide += L'\xFFFD';
      ++i;
    }
  }
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), length,
                      nullptr, nullptr);
  return out;
}
#else
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

std::string Convert(std::string_view in) {
  // One converter for the program's life: kvn runs on one thread.
  static const iconv_t converter = iconv_open("UTF-8", "CP932");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  char* in_ptr = const_cast<char*>(in.data());
  std::size_t in_left = in.size();
  char buffer[4096];
  while (in_left > 0) {
    char* out_ptr = buffer;
    std::size_t out_left = sizeof buffer;
    const std::size_t done = iconv(converter, &in_ptr, &in_left, &out_ptr, &out_left);
    out.append(buffer, static_cast<std::size_t>(out_ptr - buffer));
    if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // An invalid or unfinished character: one U+FFFD for its first byte, then on.
      out.append(kReplacement);
      ++in_ptr;
      --in_left;
    }
  }
  return out;
}
#endif

}  // namespace

std::string ConvertCp932ToUtf8(std::string_view cp932) { return Convert(cp932); }

std::string DisplayText(std::string_view cp932) {
  std::string shown(cp932);
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '.';
  }
  return ConvertCp932ToUtf8(shown);
}

}  // namespace csv2kvn
