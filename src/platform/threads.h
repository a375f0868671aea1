// Starting threads without letting a refusal of the system end the program: work that cannot
// have a thread of its own runs on the calling thread instead.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/interrupts.h"

namespace csv2kvn {

/// The processors this process may run on: those of its affinity (`taskset`, a container's CPU
/// set), at least 1. Work is split no finer than this: more threads than processors only take
/// turns on them. Asked once; the system reads it on every call.
int UsableProcessorCount();

/// While one lives, UsableProcessorCount gives at most `share` (at least 1) on the thread that
/// made it: several conversions at once divide the processors among them, so that their line
/// work together asks for no more threads than there are processors. They nest.
class ProcessorShare {
 public:
  explicit ProcessorShare(int share);
  ~ProcessorShare();
  ProcessorShare(const ProcessorShare&) = delete;
  ProcessorShare& operator=(const ProcessorShare&) = delete;

 private:
  int previous_;
};

/// `count` processors within the share of the calling thread (ProcessorShare).
int WithinProcessorShare(int count);

/// False when a test has made thread starts fail (ThreadStartFailuresForTesting), or when too
/// little memory is left (ThreadMemoryAvailable).
bool ThreadStartAllowed();

/// The address space that a thread leaves to the rest of the run at the least: more than a
/// conversion to a file needs once its input is loaded (its buffers, the table of lines).
inline constexpr std::size_t kThreadStartReserve = std::size_t{64} << 20;

/// Whether one more thread fits: its stack (SmallThreadStacks) and kThreadStartReserve within
/// what the process's limit (`ulimit -v`) leaves. The threads share one heap, so that a limit
/// that fits the run without threads fits it with the threads that start under it, and a run
/// that succeeds under a limit succeeds under every larger one. Sets that up on its first call.
bool ThreadMemoryAvailable();

/// While one lives, the threads that start get a small fixed stack (512 KiB on POSIX) in place
/// of the system's default (8 MiB, all of it reserved from the address space that `ulimit -v`
/// bounds); threads started by others (a toolkit's) keep the default.
class SmallThreadStacks {
 public:
  SmallThreadStacks();
  ~SmallThreadStacks();
  SmallThreadStacks(const SmallThreadStacks&) = delete;
  SmallThreadStacks& operator=(const SmallThreadStacks&) = delete;

 private:
  std::size_t previous_ = 0;  // the default stack size to restore; 0 for none
};

/// Counts a thread started, for ThreadStartFailuresForTesting::started.
void NoteThreadStarted();

/// Starts `work` on a new thread in *thread; false, with *thread left empty, when the system
/// refuses (no memory or address space for its stack, too many threads). The thread takes no
/// interrupts (POSIX signals): they reach the main thread, which defers them while it creates
/// and registers a temporary file, so that none ends the program between the two.
template <typename Work>
bool TryStartThread(std::thread* thread, Work&& work) {
  if (!ThreadStartAllowed()) return false;
  try {
    const InterruptsDeferred deferred;  // the new thread keeps the mask it starts with
    const SmallThreadStacks small_stack;
    *thread = std::thread(std::forward<Work>(work));
    NoteThreadStarted();
    return true;
  } catch (const std::system_error&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

/// Threads started once and kept for many rounds of work, so that work done in many short
/// rounds (a batch of records after another) pays for starting threads only once. A round runs
/// its parts on the calling thread and on as many workers as have started; a worker that cannot
/// start leaves its parts to the others, the calling thread at the least. Workers start only
/// when a round first needs them, and every one is joined before the pool goes.
class WorkerPool {
 public:
  /// A pool of up to `max_workers` threads besides the calling one; none starts yet.
  explicit WorkerPool(std::size_t max_workers);
  ~WorkerPool();

  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  /// Calls part(i) once for each i from 0 to `parts` - 1, the parts spread over the calling
  /// thread and the workers, and returns when all are done. `part` must not throw on a worker;
  /// what it throws on the calling thread passes on once the round is over.
  void Run(int parts, const std::function<void(int)>& part);

  /// Run, with `beside` run on the calling thread while the workers take the first parts: work
  /// of its own that overlaps theirs (the writing of what the round before made). With one part
  /// or no worker, `beside` runs first and then the parts. What `beside` throws passes on once
  /// the round is over.
  void Run(int parts, const std::function<void(int)>& part, const std::function<void()>& beside);

 private:
  void StartWorkers(std::size_t wanted);
  void WorkerLoop();
  /// Runs parts while any is left; called and returning with `lock` held.
  void RunParts(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable round_done_;
  std::vector<std::thread> workers_;
  bool start_refused_ = false;  // once the system refuses a thread, the pool asks no more
  bool stopping_ = false;
  const std::function<void(int)>* part_ = nullptr;  // the round's work
  int parts_ = 0;
  int next_part_ = 0;
  int parts_done_ = 0;
};

/// The test seam: while one lives, the next `allowed` thread starts succeed and all later ones
/// fail as if the system had refused them.
class ThreadStartFailuresForTesting {
 public:
  explicit ThreadStartFailuresForTesting(int allowed);
  ~ThreadStartFailuresForTesting();
  /// The threads started since this one was made.
  int started() const;
};

}  // namespace csv2kvn
