#include "standard_output.h"

#include <cerrno>
#include <cstdio>

#ifdef __GLIBC__
#include <stdio_ext.h>
#endif

#include "job/report.h"
#include "platform/failure.h"
#include "platform/standard_input.h"

namespace csv2kvn {
namespace {

// Whether anything was ever written to standard output: the C library makes its buffer at the
// first write. Where that cannot be told, something was.
bool EverWritten() {
#ifdef __GLIBC__
  return __fbufsize(stdout) != 0;
#else
  return true;
#endif
}

}  // namespace

std::string CloseStandardOutput(Language language) {
  const bool written = EverWritten();
  const bool failed_before = std::ferror(stdout) != 0;
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  int code = errno;
  errno = 0;
  const bool closed = std::fclose(stdout) == 0;
  if (code == 0) code = errno;
  // A descriptor closed before the run that nothing was written to loses nothing (gnulib's
  // close_stream makes the same exception), nor does a failed close of a stream nothing was
  // written to (csv2kvn-batch's, when the export went to a file); an interrupted close has
  // closed it all the same.
  const bool lost = failed_before || !flushed ||
                    (!closed && written && errno != EBADF && errno != EINTR);
  if (!lost) return {};
  return DescribeFailure(
      IoFailure(ErrorCode(error::kWriteFault, code), FileOperation::kWrite, Path(kStandardStream)),
      language);
}

}  // namespace csv2kvn
