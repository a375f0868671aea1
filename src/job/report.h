// The report of a failure: the message its kind and code choose, and the text the user reads.
#pragma once

#include <string>
#include <string_view>

#include "csv/model_limits.h"
#include "platform/error_codes.h"
#include "platform/failure.h"
#include "platform/user_language.h"

namespace csv2kvn {

/// The I/O failure's message for `code`, in code page 932.
std::string IoFailureMessage(ErrorCode code);

/// The message of `failure` (an I/O failure or a refusal of input beyond the model), in code
/// page 932, without the final period that ReportText adds.
std::string FailureMessage(const Failure& failure);

/// What failed, as the command-line tools say it, in `language` and in the encoding of the
/// system's paths: for an I/O failure the operation and the path, the reason its code gives,
/// the code once and the system's own text ("cannot create 'out/x.kvn': path not found (code 3:
/// No such file or directory)"), a folder where a file was meant called a folder; for a refusal,
/// its reason.
std::string DescribeFailure(const Failure& failure, Language language);

/// A refusal of input beyond the model as the command-line tools say it, after the file it
/// concerns: the export file `export_path` for its path's length, else the CSV file `source`
/// ("'a.csv': line 32001: the CSV file has more than 32000 lines").
std::string DescribeRefusal(const ModelLimitFailure& failure, std::string_view source,
                            std::string_view export_path, Language language);

/// The message of the exception being handled; call it only inside a catch block. A Failure's
/// own message; the out-of-memory message for a lack of memory or of system resources; else the
/// message of an unexpected failure, with its code where it has one. In code page 932.
std::string CurrentFailureMessage();

/// The same for the command-line tools, as DescribeFailure says it.
std::string DescribeCurrentFailure(Language language);

/// The report text of a failure `message` (code page 932): the message followed by "." when it
/// is not empty and its last character, taken whole, compares byte by byte as greater than ".".
std::string ReportText(std::string_view message);

}  // namespace csv2kvn
