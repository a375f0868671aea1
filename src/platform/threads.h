// Starting threads without letting a refusal of the system end the program: work that cannot
// have a thread of its own runs on the calling thread instead.
#pragma once

#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace csv2kvn {

/// False when a test has made thread starts fail (ThreadStartFailuresForTesting).
bool ThreadStartAllowed();

/// Starts `work` on a new thread in *thread; false, with *thread left empty, when the system
/// refuses (no memory or address space for its stack, too many threads).
template <typename Work>
bool TryStartThread(std::thread* thread, Work&& work) {
  if (!ThreadStartAllowed()) return false;
  try {
    *thread = std::thread(std::forward<Work>(work));
    return true;
  } catch (const std::system_error&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

/// Up to `capacity` pieces of work, each on a thread of its own where one starts and on the
/// calling thread where none does; every thread is joined before the group goes.
class ThreadGroup {
 public:
  /// Reserves room for `capacity` threads, so that holding a started one cannot fail.
  explicit ThreadGroup(std::size_t capacity) { threads_.reserve(capacity); }
  ~ThreadGroup() { JoinAll(); }

  ThreadGroup(const ThreadGroup&) = delete;
  ThreadGroup& operator=(const ThreadGroup&) = delete;

  /// Runs `work` on a new thread, or here and now when none can start or the group is full.
  template <typename Work>
  void Run(Work work) {
    std::thread thread;
    if (threads_.size() < threads_.capacity() && TryStartThread(&thread, work)) {
      threads_.push_back(std::move(thread));  // within the reserved room: does not throw
    } else {
      work();
    }
  }

  void JoinAll() {
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
  }

 private:
  std::vector<std::thread> threads_;
};

/// The test seam: while one lives, the next `allowed` thread starts succeed and all later ones
/// fail as if the system had refused them.
class ThreadStartFailuresForTesting {
 public:
  explicit ThreadStartFailuresForTesting(int allowed);
  ~ThreadStartFailuresForTesting();
};

}  // namespace csv2kvn
