#include "standard_output.h"

#include <cerrno>
#include <cstdio>

#include "job/report.h"
#include "platform/failure.h"
#include "platform/standard_input.h"

namespace csv2kvn {

std::string CloseStandardOutput(Language language) {
  const bool failed_before = std::ferror(stdout) != 0;
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  int code = errno;
  errno = 0;
  const bool closed = std::fclose(stdout) == 0;
  if (code == 0) code = errno;
  // A descriptor closed before the run that nothing was written to loses nothing (gnulib's
  // close_stream makes the same exception).
  const bool lost = failed_before || !flushed || (!closed && errno != EBADF);
  if (!lost) return {};
  return DescribeFailure(
      IoFailure(ErrorCode(error::kWriteFault, code), FileOperation::kWrite, Path(kStandardStream)),
      language);
}

}  // namespace csv2kvn
