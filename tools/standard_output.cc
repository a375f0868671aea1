/*
 * Closes standard output and words a failure as a message, which Finish in kvn turns into a
 * failing exit status.
 */
#include "standard_output.h"

#include "job/report.h"
#include "platform/failure.h"
#include "platform/standard_input.h"
#include "platform/standard_output.h"

namespace csv2kvn {

std::string CloseStandardOutput(Language language) {
  const ErrorCode lost = FinishStandardOutput();
  if (lost == error::kSuccess) return {};
  return DescribeFailure(IoFailure(lost, FileOperation::kWrite, Path::StandardStream()), language);
}

}  // namespace csv2kvn
