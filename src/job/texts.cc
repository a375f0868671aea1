/*
 * Turns catalogue patterns into finished messages by copying them byte by byte and putting a value
 * wherever a %d or %s mark stands. Values are handed out from left to right, so their order in a
 * call has to be the order of the marks. Fill puts numbers into code page 932 bytes; Say puts
 * ready-made strings into text of the user's language. AllCp932Texts joins this catalogue's
 * Japanese texts and kvn's in one list.
 */
#include "job/texts.h"

#include "job/kvn_texts.h"
#include "platform/text.h"

namespace csv2kvn {

std::string Fill(const Cp932Text& text, std::initializer_list<long long> numbers) {
  std::string filled;
  auto number = numbers.begin();
  const std::string_view bytes = text.cp932;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Testing single bytes is enough in code page 932: % is 0x25, and the second byte of a
    // two-byte character is 0x40 or higher. Once the numbers are used up, a further %d is copied
    // as it stands.
    if (bytes.substr(i, 2) == "%d" && number != numbers.end()) {
      filled += std::to_string(*number++);
      ++i;
    } else {
      filled += bytes[i];
    }
  }
  return filled;
}

std::string Say(const ToolText& text, Language language,
                std::initializer_list<std::string_view> values) {
  // The pattern is converted before a value goes in, because the values are in the system's
  // encoding already and must not be converted again.
  const std::string pattern =
      language == Language::kJapanese ? Cp932ToNative(text.ja.cp932) : std::string(text.en);
  std::string said;
  auto value = values.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // At the last byte substr gives one character, which equals neither mark, so a % at the very
    // end is copied.
    const std::string_view mark = std::string_view(pattern).substr(i, 2);
    if ((mark == "%s" || mark == "%d") && value != values.end()) {
      // The value is appended without being scanned, so a path that holds %s stays whole and uses
      // up no later value.
      said += *value++;
      ++i;
    } else {
      said += pattern[i];
    }
  }
  return said;
}

namespace texts {

std::vector<Cp932Text> AllCp932Texts() {
  // A ToolText contributes only its Japanese half, hence .ja; the later entries are Cp932Text
  // already. The list copies views, not the bytes behind them.
  std::vector<Cp932Text> all = {kCannotOpen.ja,
                                kCannotRead.ja,
                                kCannotClose.ja,
                                kCannotCreate.ja,
                                kCannotWrite.ja,
                                kCannotReplace.ja,
                                kCannotDelete.ja,
                                kCannotSync.ja,
                                kCode.ja,
                                kIoErrorReason.ja,
                                kLfOnlyHint.ja,
                                kWarning.ja,
                                kLfOnlyWarning.ja,
                                kNotDurableWarning.ja,
                                kBomWarning.ja,
                                kUtf8Warning.ja,
                                kUnmappable.ja,
                                kNotUtf8.ja,
                                kUnknownOption.ja,
                                kMissingSource.ja,
                                kTooManyOperands.ja,
                                kEmptyOperand.ja,
                                kBadOptionValue.ja,
                                kTryHelp.ja,
                                kNoProgramFolder.ja,
                                kSameFile.ja,
                                kSourceChanged.ja,
                                kSummary.ja,
                                kFileNotFound,
                                kPathNotFound,
                                kTooManyOpenFiles,
                                kAccessDenied,
                                kReadPastEnd,
                                kDiskFull,
                                kNotANumber,
                                kIoError,
                                kTooManyLines,
                                kTooManyColumns,
                                kFieldTooWide,
                                kLineTooLong,
                                kSourcePathTooLong,
                                kExportPathTooLong,
                                kOutOfMemory,
                                kDialogFilter,
                                kFormFontName,
                                kProgramPathUnreadable,
                                kUnexpectedFailure,
                                kUnexpectedFailureCode};
  for (const Cp932Text& text : KvnCp932Texts()) all.push_back(text);
  return all;
}

}  // namespace texts
}  // namespace csv2kvn
