#include <windows.h>

#include <algorithm>
#include <bit>
#include <thread>

#include "platform/threads.h"

namespace csv2kvn {

// A thread's stack is reserved from the address space of a 64-bit process, which Windows does
// not bound per process; only the pages a thread touches are committed.
bool ThreadMemoryAvailable() { return true; }

int UsableProcessorCount() {
  static const int count = [] {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
      return std::popcount(static_cast<unsigned long long>(process));
    }
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  }();
  return WithinProcessorShare(count);
}

SmallThreadStacks::SmallThreadStacks() = default;
SmallThreadStacks::~SmallThreadStacks() = default;

}  // namespace csv2kvn
