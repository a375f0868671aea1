#include "job/report.h"

#include <new>
#include <system_error>

#include "csv/model_limits.h"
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

}  // namespace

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
