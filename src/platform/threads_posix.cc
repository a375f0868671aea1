#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

#include "platform/threads.h"

namespace csv2kvn {
namespace {

// Every thread's stack is reserved whole from the address space that `ulimit -v` bounds: 8 MiB
// by default, for work that needs a few KiB.
constexpr std::size_t kStackBytes = std::size_t{512} << 10;

void LimitThreadMemory() {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) == 0) {
    if (pthread_attr_setstacksize(&attributes, kStackBytes) == 0) {
      pthread_setattr_default_np(&attributes);  // std::thread takes the default attributes
    }
    pthread_attr_destroy(&attributes);
  }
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

bool ThreadMemoryAvailable() {
  static std::once_flag limited;
  std::call_once(limited, LimitThreadMemory);
  rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return true;
  return AddressSpaceInUse() + kStackBytes + kThreadStartReserve <= limit.rlim_cur;
}

}  // namespace csv2kvn
