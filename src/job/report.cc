#include "job/report.h"

#include <cstdio>
#include <new>
#include <system_error>

#include "csv/model_limits.h"
#include "job/input_checks.h"
#include "job/texts.h"
#include "platform/text.h"

namespace csv2kvn {
namespace {

std::string ModelLimitMessage(const ModelLimitFailure& failure) {
  using Limit = ModelLimitFailure::Limit;
  const long long size = static_cast<long long>(failure.size());
  switch (failure.limit()) {
    case Limit::kLines:
      return Fill(texts::kTooManyLines, {failure.line(), kMaxLines});
    case Limit::kColumns:
      return Fill(texts::kTooManyColumns, {failure.line(), kMaxColumns});
    case Limit::kWidth:
      return Fill(texts::kFieldTooWide, {failure.line(), failure.column(), size, kMaxWidth});
    case Limit::kLineLength:
      return Fill(texts::kLineTooLong, {failure.line(), static_cast<long long>(kMaxLineBytes)});
    case Limit::kSourcePath:
      return Fill(texts::kSourcePathTooLong, {size, static_cast<long long>(kMaxPathBytes)});
    case Limit::kExportPath:
      return Fill(texts::kExportPathTooLong, {size, static_cast<long long>(kMaxPathBytes)});
  }
  return {};
}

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

// The reason a code gives, without the code: the message prints it once, after the reason.
const ToolText& CodeReason(ErrorCode code) {
  switch (code) {
    case 2:
      return texts::kFileNotFoundReason;
    case 3:
      return texts::kPathNotFoundReason;
    case 4:
      return texts::kTooManyOpenFilesReason;
    case 5:
      return texts::kAccessDeniedReason;
    case 100:
      return texts::kReadPastEndReason;
    case 101:
      return texts::kDiskFullReason;
    case 106:
      return texts::kNotANumberReason;
    default:
      return texts::kIoErrorReason;
  }
}

std::string DescribeIoFailure(const IoFailure& failure, Language language) {
  std::string text = Say(OperationText(failure.operation()), language, {failure.path().bytes()});
  text += ": " + Say(CodeReason(failure.code()), language);
  text += " (" + Say(texts::kCode, language) + " " + std::to_string(failure.code());
  if (const std::string system = SystemErrorText(failure.code()); !system.empty()) {
    text += ": " + system;
  }
  return text + ")";
}

std::string DescribeRefusal(const ModelLimitFailure& failure, Language language) {
  using Limit = ModelLimitFailure::Limit;
  const auto n = [](auto value) { return std::to_string(value); };
  switch (failure.limit()) {
    case Limit::kLines:
      return Say(texts::kTooManyLinesReason, language, {n(failure.line()), n(kMaxLines)});
    case Limit::kColumns:
      return Say(texts::kTooManyColumnsReason, language, {n(failure.line()), n(kMaxColumns)});
    case Limit::kWidth:
      return Say(texts::kFieldTooWideReason, language,
                 {n(failure.line()), n(failure.column()), n(failure.size()), n(kMaxWidth)});
    case Limit::kLineLength:
      return Say(texts::kLineTooLongReason, language, {n(failure.line()), n(kMaxLineBytes)});
    case Limit::kSourcePath:
      return Say(texts::kSourcePathTooLongReason, language, {n(failure.size()), n(kMaxPathBytes)});
    case Limit::kExportPath:
      return Say(texts::kExportPathTooLongReason, language, {n(failure.size()), n(kMaxPathBytes)});
  }
  return failure.what();
}

std::string DescribeEncodingFailure(const InputEncodingFailure& failure, Language language) {
  char what[16];
  const std::string line = std::to_string(failure.line());
  const std::string column = std::to_string(failure.column());
  if (failure.character() == 0) {
    std::snprintf(what, sizeof what, "0x%02X", failure.byte());
    return Say(texts::kNotUtf8, language, {line, column, what});
  }
  std::snprintf(what, sizeof what, "U+%04X", static_cast<unsigned>(failure.character()));
  return Say(texts::kUnmappable, language, {line, column, what});
}

}  // namespace

std::string DescribeFailure(const Failure& failure, Language language) {
  if (const auto* io = dynamic_cast<const IoFailure*>(&failure)) {
    return DescribeIoFailure(*io, language);
  }
  if (const auto* limit = dynamic_cast<const ModelLimitFailure*>(&failure)) {
    return DescribeRefusal(*limit, language);
  }
  if (const auto* encoding = dynamic_cast<const InputEncodingFailure*>(&failure)) {
    return DescribeEncodingFailure(*encoding, language);
  }
  return failure.what();
}

std::string IoFailureMessage(ErrorCode code) {
  switch (code) {
    case 2:
      return std::string(texts::kFileNotFound.cp932);
    case 3:
      return std::string(texts::kPathNotFound.cp932);
    case 4:
      return std::string(texts::kTooManyOpenFiles.cp932);
    case 5:
      return std::string(texts::kAccessDenied.cp932);
    case 100:
      return std::string(texts::kReadPastEnd.cp932);
    case 101:
      return std::string(texts::kDiskFull.cp932);
    case 106:
      return std::string(texts::kNotANumber.cp932);
    default:
      return Fill(texts::kIoError, {static_cast<long long>(code)});
  }
}

std::string FailureMessage(const Failure& failure) {
  if (const auto* io = dynamic_cast<const IoFailure*>(&failure))
    return IoFailureMessage(io->code());
  if (const auto* limit = dynamic_cast<const ModelLimitFailure*>(&failure)) {
    return ModelLimitMessage(*limit);
  }
  return failure.what();
}

std::string OutOfMemoryMessage() { return std::string(texts::kOutOfMemory.cp932); }

std::string CurrentFailureMessage() {
  try {
    throw;
  } catch (const Failure& failure) {
    return FailureMessage(failure);
  } catch (const std::bad_alloc&) {
    return OutOfMemoryMessage();
  } catch (const std::system_error& failure) {
    const std::error_condition condition = failure.code().default_error_condition();
    if (condition == std::errc::not_enough_memory ||
        condition == std::errc::resource_unavailable_try_again) {
      return OutOfMemoryMessage();
    }
    return Fill(texts::kUnexpectedFailureCode, {failure.code().value()});
  } catch (...) {
    return std::string(texts::kUnexpectedFailure.cp932);
  }
}

std::string DescribeCurrentFailure(Language language) {
  try {
    throw;
  } catch (const Failure& failure) {
    return DescribeFailure(failure, language);
  } catch (const std::bad_alloc&) {
    return Say(texts::kOutOfMemoryReason, language);
  } catch (const std::system_error& failure) {
    const std::error_condition condition = failure.code().default_error_condition();
    if (condition == std::errc::not_enough_memory ||
        condition == std::errc::resource_unavailable_try_again) {
      return Say(texts::kOutOfMemoryReason, language);
    }
    return Say(texts::kUnexpectedFailureCodeReason, language,
               {std::to_string(failure.code().value())});
  } catch (...) {
    return Say(texts::kUnexpectedFailureReason, language);
  }
}

std::string ReportText(std::string_view message) {
  std::string text(message);
  if (message.empty()) return text;
  // The last character is taken whole, walking code page 932 characters from the start.
  if (message.substr(LastCharacterStart(message, IsCp932LeadByte)) > std::string_view(".")) {
    text += '.';
  }
  return text;
}

}  // namespace csv2kvn
