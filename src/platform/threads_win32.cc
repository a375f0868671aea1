#include "platform/threads.h"

namespace csv2kvn {

// A thread's stack is reserved from the address space of a 64-bit process, which Windows does
// not bound per process; only the pages a thread touches are committed.
bool ThreadMemoryAvailable() { return true; }

SmallThreadStacks::SmallThreadStacks() = default;
SmallThreadStacks::~SmallThreadStacks() = default;

}  // namespace csv2kvn
