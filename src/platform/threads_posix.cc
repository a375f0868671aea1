#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/threads.h"

namespace csv2kvn {
namespace {

// Every thread's stack is reserved whole from the address space that `ulimit -v` bounds: 8 MiB
// by default, for work that needs a few KiB.
constexpr std::size_t kStackBytes = std::size_t{512} << 10;

// Sets the stack size of the threads created from now on (std::thread takes the default
// attributes); returns the one before, 0 where it could not be changed.
std::size_t SetDefaultStackSize(std::size_t size) {
  pthread_attr_t attributes;
  if (pthread_getattr_default_np(&attributes) != 0) return 0;
  std::size_t previous = 0;
  if (pthread_attr_getstacksize(&attributes, &previous) != 0 ||
      pthread_attr_setstacksize(&attributes, size) != 0 ||
      pthread_setattr_default_np(&attributes) != 0) {
    previous = 0;
  }
  pthread_attr_destroy(&attributes);
  return previous;
}

void LimitThreadMemory() {
  // glibc gives each thread that allocates a heap of its own, reserving 64 MiB of address
  // space for it; the workers allocate little, so they share the main one.
  mallopt(M_ARENA_MAX, 1);
}

// The address space the process holds now, in bytes; 0 when it cannot be told.
std::size_t AddressSpaceInUse() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  unsigned long pages = 0;
  const bool read = std::fscanf(statm, "%lu", &pages) == 1;
  std::fclose(statm);
  return read ? pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

}  // namespace

SmallThreadStacks::SmallThreadStacks() : previous_(SetDefaultStackSize(kStackBytes)) {}

SmallThreadStacks::~SmallThreadStacks() {
  if (previous_ != 0) SetDefaultStackSize(previous_);
}

bool ThreadMemoryAvailable() {
  static std::once_flag limited;
  std::call_once(limited, LimitThreadMemory);
  rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return true;
  return AddressSpaceInUse() + kStackBytes + kThreadStartReserve <= limit.rlim_cur;
}

int UsableProcessorCount() {
  static const int count = [] {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  }();
  return WithinProcessorShare(count);
}

}  // namespace csv2kvn
