#include "platform/standard_output.h"

#include <cerrno>
#include <cstdio>

#include "platform/standard_streams_backend.h"

namespace csv2kvn {

ErrorCode FinishStandardOutput() {
  const bool written = StandardOutputEverWritten();
  const bool failed_before = std::ferror(stdout) != 0;
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  int code = errno;
  errno = 0;
  const bool closed = std::fclose(stdout) == 0;
  if (code == 0) code = errno;
  // A failed close of a stream nothing was written to (csv2kvn-batch's, when the export went
  // to a file) loses nothing; an interrupted close has closed it all the same.
  const bool lost =
      failed_before || !flushed || (!closed && written && errno != EBADF && errno != EINTR);
  return lost ? ErrorCode(error::kWriteFault, code) : error::kSuccess;
}

}  // namespace csv2kvn
