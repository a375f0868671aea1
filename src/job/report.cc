/*
 * Turns a failure into the text a user reads, in two parallel families: one takes the code page
 * 932 bytes of the Japanese text, the other a chosen language in the system's encoding. Both sort
 * a failure by its dynamic type and share the code table and RefusalOf, so the choice of a message
 * and its values stands in one place. The functions for the current exception rethrow it through
 * OfCurrentException and pass a Failure to the describer of their own family. No state is kept
 * between calls.
 */
#include "job/report.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <new>
#include <system_error>
#include <vector>

#include "csv/model_limits.h"
#include "job/export_destination.h"
#include "job/input_checks.h"
#include "job/texts.h"
#include "platform/path.h"
#include "platform/text.h"

namespace csv2kvn {
namespace {

// The message of each code that has one of its own; every other code gets kIoError (the desktop
// program) or kIoErrorReason (the tools).
struct CodeText {
  std::uint32_t code;
  const ToolText* text;
};
constexpr CodeText kCodeTexts[] = {{error::kFileNotFound, &texts::kFileNotFound},
                                   {error::kPathNotFound, &texts::kPathNotFound},
                                   {error::kTooManyOpenFiles, &texts::kTooManyOpenFiles},
                                   {error::kAccessDenied, &texts::kAccessDenied},
                                   {100, &texts::kReadPastEnd},
                                   {101, &texts::kDiskFull},
                                   {106, &texts::kNotANumber}};

// A linear search by equal code. Null means that the code has no message of its own, and both
// callers then put their own general text in its place.
const ToolText* CodeMessage(ErrorCode code) {
  for (const CodeText& entry : kCodeTexts) {
    if (entry.code == code) return entry.text;
  }
  return nullptr;
}

// A refusal's message and its values, in the order of the English text.
struct Refusal {
  const ToolText* text;
  std::vector<std::string> values;
};

// Pairs the limit that was passed with its text and the numbers for the text's placeholders: the
// first value fills %1, the second %2, so an order changed here must be changed in both languages
// of the message. A null text tells the callers to fall back on what().
Refusal RefusalOf(const ModelLimitFailure& failure) {
  using Limit = ModelLimitFailure::Limit;
  // Generic, because the failure's numbers and the limit constants need not share one type.
  const auto n = [](auto value) { return std::to_string(value); };
  switch (failure.limit()) {
    case Limit::kLines:
      return {&texts::kTooManyLines, {n(failure.line()), n(failure.size())}};
    case Limit::kColumns:
      return {&texts::kTooManyColumns, {n(failure.line()), n(kMaxColumns)}};
    case Limit::kWidth:
      return {&texts::kFieldTooWide,
              {n(failure.line()), n(failure.column()), n(failure.size()), n(kMaxWidth)}};
    case Limit::kLineLength:
      return {&texts::kLineTooLong, {n(failure.line()), n(kMaxLineBytes)}};
    case Limit::kSourcePath:
      return {&texts::kSourcePathTooLong, {n(failure.size()), n(kMaxPathBytes)}};
    case Limit::kExportPath:
      return {&texts::kExportPathTooLong, {n(failure.size()), n(kMaxPathBytes)}};
  }
  return {nullptr, {}};
}

// The return after the switch gives a value outside the enumeration a text too, so the reference
// is valid on each path.
const ToolText& OperationText(FileOperation operation) {
  switch (operation) {
    case FileOperation::kOpen:
      return texts::kCannotOpen;
    case FileOperation::kRead:
      return texts::kCannotRead;
    case FileOperation::kClose:
      return texts::kCannotClose;
    case FileOperation::kCreate:
      return texts::kCannotCreate;
    case FileOperation::kWrite:
      return texts::kCannotWrite;
    case FileOperation::kSync:
      return texts::kCannotSync;
    case FileOperation::kRename:
      return texts::kCannotReplace;
    case FileOperation::kDelete:
      return texts::kCannotDelete;
    case FileOperation::kOverwrite:
      return texts::kCannotOverwrite;
  }
  return texts::kCannotWrite;
}

// Builds the message from left to right: operation and path, the reason, then the code and the
// system's text in parentheses. The reason is chosen first from the code table and then overridden
// by the two special cases below, so those tests must come after the lookup.
std::string DescribeIoFailure(const IoFailure& failure, Language language) {
  const ToolText* reason = CodeMessage(failure.code());
  // The file layer reports a folder as access denied, as Windows does; the system says more.
  if (failure.code().system_error() == EISDIR) reason = &texts::kIsAFolder;
  if (failure.code() == error::kFileChanged) reason = &texts::kReplacedByAnother;
  std::string text =
      Say(OperationText(failure.operation()), language, {ShownName(failure.path().bytes())});
  text += ": " + Say(reason ? *reason : texts::kIoErrorReason, language);
  text += " (" + Say(texts::kCode, language) + " " + std::to_string(failure.code());
  // The system may have no text for a code; the parentheses then hold the code alone, without a
  // dangling colon.
  if (const std::string system = SystemErrorText(failure.code()); !system.empty()) {
    text += ": " + system;
  }
  return text + ")";
}

// Character 0 marks a failure about a raw byte, so it is tested before the character is used.
// Either way the message gets three values: line, column and the offending item in hexadecimal.
std::string DescribeEncodingFailure(const InputEncodingFailure& failure, Language language) {
  char what[16];
  const std::string line = std::to_string(failure.line());
  const std::string column = std::to_string(failure.column());
  if (failure.character() == 0) {
    std::snprintf(what, sizeof what, "0x%02X", failure.byte());
    return Say(texts::kNotUtf8, language, {line, column, what});
  }
  // At least four digits, more where needed: U+00E9, but U+1F600. The longest code point,
  // U+10FFFF, takes nine bytes with its terminator and fits the buffer.
  std::snprintf(what, sizeof what, "U+%04X", static_cast<unsigned>(failure.character()));
  return Say(texts::kUnmappable, language, {line, column, what});
}

// The message of the exception being handled: `of_failure` says a Failure, `of_text` a message
// of the catalogue with its values (running out of memory or of system resources; an unexpected
// failure, with its code where it has one).
template <typename OfFailure, typename OfText>
std::string OfCurrentException(OfFailure of_failure, OfText of_text) {
  try {
    // Rethrows the exception being handled so that the handlers below can sort it by type. Without
    // one being handled, this statement ends the program through std::terminate.
    throw;
  } catch (const Failure& failure) {
    return of_failure(failure);
  } catch (const std::bad_alloc&) {
    return of_text(texts::kOutOfMemory, std::vector<std::string>{});
  } catch (const std::system_error& failure) {
    // The platform's own code is mapped to a portable condition before the comparison. A thread
    // that cannot be started for lack of resources, for example, arrives as a system_error and is
    // reported like exhausted memory.
    const std::error_condition condition = failure.code().default_error_condition();
    if (condition == std::errc::not_enough_memory ||
        condition == std::errc::resource_unavailable_try_again) {
      return of_text(texts::kOutOfMemory, std::vector<std::string>{});
    }
    // Reports the original code's number, not that of the condition it was mapped to.
    return of_text(texts::kUnexpectedFailureCode,
                   std::vector<std::string>{std::to_string(failure.code().value())});
  } catch (...) {
    return of_text(texts::kUnexpectedFailure, std::vector<std::string>{});
  }
}

}  // namespace

// Tries the known kinds of failure one after another, by dynamic type. A kind without a branch
// here ends at what(), whose text is returned unchanged whatever the language.
std::string DescribeFailure(const Failure& failure, Language language) {
  if (const auto* io = dynamic_cast<const IoFailure*>(&failure)) {
    return DescribeIoFailure(*io, language);
  }
  if (const auto* limit = dynamic_cast<const ModelLimitFailure*>(&failure)) {
    const Refusal refusal = RefusalOf(*limit);
    // The values are in a vector built at run time, while Say takes an initializer list; so the
    // pattern is fetched first and filled separately.
    if (refusal.text) return Substitute(Pattern(*refusal.text, language), refusal.values);
  }
  if (const auto* encoding = dynamic_cast<const InputEncodingFailure*>(&failure)) {
    return DescribeEncodingFailure(*encoding, language);
  }
  if (const auto* link = dynamic_cast<const ForeignLinkFailure*>(&failure)) {
    return Say(texts::kForeignLink, language,
               {ShownName(link->link().bytes()), ShownName(link->owner())});
  }
  if (const auto* other = dynamic_cast<const NotAnExportFailure*>(&failure)) {
    return Say(texts::kNotAnExport, language, {ShownName(other->path().bytes())});
  }
  return failure.what();
}

// The reason comes from DescribeFailure and becomes the second value of an outer text that starts
// with the file's name. Only the limit on the export path concerns the export file; the others are
// about the source.
std::string DescribeRefusal(const ModelLimitFailure& failure, std::string_view source,
                            std::string_view export_path, Language language) {
  const std::string_view file =
      failure.limit() == ModelLimitFailure::Limit::kExportPath ? export_path : source;
  return Say(texts::kRefusalOfFile, language,
             {ShownName(file), DescribeFailure(failure, language)});
}

// A code without its own message is shown by its number in the general I/O text. The bytes are
// returned in code page 932, without conversion to the system's encoding.
std::string IoFailureMessage(ErrorCode code) {
  if (const ToolText* text = CodeMessage(code)) return std::string(text->ja.cp932);
  return Fill(texts::kIoError, {static_cast<long long>(code)});
}

// Knows I/O failures and model limits; other kinds give their what() text.
std::string FailureMessage(const Failure& failure) {
  if (const auto* io = dynamic_cast<const IoFailure*>(&failure)) {
    return IoFailureMessage(io->code());
  }
  if (const auto* limit = dynamic_cast<const ModelLimitFailure*>(&failure)) {
    const Refusal refusal = RefusalOf(*limit);
    if (refusal.text) return Substitute(refusal.text->ja.cp932, refusal.values);
  }
  return failure.what();
}

std::string CurrentFailureMessage() {
  return OfCurrentException([](const Failure& failure) { return FailureMessage(failure); },
                            [](const ToolText& text, const std::vector<std::string>& values) {
                              return Substitute(text.ja.cp932, values);
                            });
}

std::string DescribeCurrentFailure(Language language) {
  return OfCurrentException(
      [language](const Failure& failure) { return DescribeFailure(failure, language); },
      [language](const ToolText& text, const std::vector<std::string>& values) {
        return Substitute(Pattern(text, language), values);
      });
}

std::string ReportText(std::string_view message) {
  std::string text(message);
  // An empty message has no last character to look up.
  if (message.empty()) return text;
  // The last character is taken whole, walking code page 932 characters from the start.
  if (message.substr(LastCharacterStart(message, IsCp932LeadByte)) > std::string_view(".")) {
    text += '.';
  }
  return text;
}

}  // namespace csv2kvn
