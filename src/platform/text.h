// Code page 932 text: walking its characters, and converting it for display. The program's
// texts and the bytes of its files stay code page 932 everywhere else; only what is shown to a
// person goes through Cp932ToUtf8 or WriteCp932Text, with one policy for bytes that are not code
// page 932 text.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace csv2kvn {

/// True for the lead byte of a double-byte character of some code page.
using LeadByteRule = bool (*)(unsigned char byte);

/// Code page 932's lead bytes: 0x81 to 0x9F and 0xE0 to 0xFC.
bool IsCp932LeadByte(unsigned char byte);

/// Calls visit(index, length) for each character of `text` in order, from the start: a lead
/// byte and the byte after it form one character of length 2; every other byte, and a lead
/// byte at the very end, is a character of length 1. Rules that look for single-byte delimiters
/// in double-byte text use this walk, so a trailing byte equal to a delimiter ("\" is the
/// trailing byte of 表, "|" that of －) never counts as one.
template <typename Visit>
void ForEachCharacter(std::string_view text, LeadByteRule is_lead_byte, Visit&& visit) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length =
        is_lead_byte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    visit(i, length);
    i += length;
  }
}

/// The index of the last single-byte character of `text` that is one of `delimiters`, or
/// std::string_view::npos when there is none.
std::size_t FindLastDelimiter(std::string_view text, std::string_view delimiters,
                              LeadByteRule is_lead_byte);

/// The index at which the last character of `text` begins; 0 for an empty text.
std::size_t LastCharacterStart(std::string_view text, LeadByteRule is_lead_byte);

/// True when the byte at `index` is the trailing byte of a double-byte character.
bool IsTrailingByte(std::string_view text, std::size_t index, LeadByteRule is_lead_byte);

/// `text` cut at every single-byte character `delimiter`: n delimiters give n + 1 parts.
std::vector<std::string_view> SplitAtDelimiter(std::string_view text, char delimiter,
                                               LeadByteRule is_lead_byte);

/// U+FFFD, which stands for a byte that begins no character.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

/// The character at `cp932[i]` by the one code page 932 table of the program (cp932_table.inc,
/// which it encodes with, and cp932_decode_only.inc), the same on every platform: its length,
/// 1 or 2. A byte that does not begin a character (an unassigned code, a lead byte without its
/// trailing byte) is U+FFFD of length 1, so that the next byte starts afresh.
std::size_t DecodeCp932(std::string_view cp932, std::size_t i, char32_t* character);

/// Code page 932 text as UTF-8 by DecodeCp932, for display and for kvn csv's UTF-8: every
/// character that Utf8ToCp932 encodes comes back.
std::string Cp932ToUtf8(std::string_view cp932);

/// Writes code page 932 text to `stream` as a person reads it there: a terminal or console gets
/// it in its own encoding; a pipe or file gets the code page 932 bytes unchanged on Windows
/// (where scripts read the system's code page) and UTF-8 or the locale's encoding on POSIX.
void WriteCp932Text(std::FILE* stream, std::string_view cp932);

/// True when `stream` is a terminal or console, where a person reads it.
bool IsTerminal(std::FILE* stream);

/// Code page 932 text in the encoding of the system's paths and messages: UTF-8 on POSIX, the
/// ANSI code page on Windows. A message that names a path is put together in this encoding.
std::string Cp932ToNative(std::string_view cp932);

/// Writes text in that encoding to `stream`, converted for a terminal or console; elsewhere as
/// it is, its lines ending in LF on every platform (no CR LF added on Windows).
void WriteNativeText(std::FILE* stream, std::string_view native);

/// Where UTF-8 text could not be encoded: its byte offset and length, and the character
/// (0 when the bytes are no UTF-8).
struct EncodingError {
  std::size_t offset = 0;
  std::size_t length = 0;
  char32_t character = 0;
};

/// UTF-8 text (a leading byte order mark dropped) encoded as code page 932 by one mapping on
/// every platform: Windows' table without best fit, where the variants that other platforms
/// write for the same character map to its one code page 932 form (U+301C as U+FF5E, U+2212 as
/// U+FF0D, ...). False at the first character without a code page 932 form or the first bytes
/// that are no UTF-8.
bool Utf8ToCp932(std::string_view utf8, std::string* cp932, EncodingError* error);

/// One character encoded by the table below, on every platform (it holds what Windows' own
/// converter gives without best fit). False when code page 932 has no form for it.
bool EncodeCp932Character(char32_t character, std::string* out);

/// One character encoded by the table kept with the program (cp932_table.inc): every character
/// that Utf8ToCp932 encodes, the variants included, and its bytes. False for any other.
bool EncodeCp932FromTable(char32_t character, std::string* out);

/// The encodings a message is put together in (Cp932ToNative): UTF-8 on POSIX, code page 932
/// on Windows.
enum class MessageEncoding { kUtf8, kCp932 };

/// A name (a path's bytes, a word of the command line) as a message shows it, safe to reach a
/// terminal: unchanged when every character is printable text of `encoding`; else with each
/// control character (C0, DEL, C1), bidirectional control (U+202E, U+2066, ...), line or
/// paragraph separator and byte that is not text of `encoding` written as an escape (\t, \n,
/// \r, \xHH for a byte, \uHHHH for a character), and each backslash as \\, so the escapes read
/// one way. Names without such characters, Windows paths among them, read as they are.
std::string EscapeName(std::string_view name, MessageEncoding encoding);

/// True when `text` is valid UTF-8 and holds at least one character beyond ASCII.
bool LooksLikeUtf8(std::string_view text);

/// A file name in the file system's bytes as code page 932, for the export's title: on POSIX a
/// UTF-8 name is encoded (a character without a code page 932 form becomes "?") and any other
/// name keeps its bytes; on Windows the ANSI name is code page 932 already.
std::string FileNameToCp932(std::string_view name);

}  // namespace csv2kvn
