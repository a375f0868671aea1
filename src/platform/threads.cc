#include "platform/threads.h"

#include <atomic>

namespace csv2kvn {
namespace {

// How many more thread starts may succeed; negative for no limit.
std::atomic<int> starts_allowed{-1};

}  // namespace

bool ThreadStartAllowed() {
  int allowed = starts_allowed.load();
  while (allowed >= 0) {
    if (allowed == 0) return false;
    if (starts_allowed.compare_exchange_weak(allowed, allowed - 1)) return true;
  }
  return true;
}

ThreadStartFailuresForTesting::ThreadStartFailuresForTesting(int allowed) {
  starts_allowed = allowed;
}

ThreadStartFailuresForTesting::~ThreadStartFailuresForTesting() { starts_allowed = -1; }

}  // namespace csv2kvn
