// Threads in the browser: the page's core runs in one Web Worker, without threads of its own,
// so every round of work runs on the calling thread.
#include "platform/threads.h"

namespace csv2kvn {

// No thread starts, so no stack size is set and none restored.
SmallThreadStacks::SmallThreadStacks() { previous_ = 0; }
SmallThreadStacks::~SmallThreadStacks() = default;

bool ThreadMemoryAvailable() { return false; }

int UsableProcessorCount() { return 1; }

}  // namespace csv2kvn
