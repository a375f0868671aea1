#include "platform/threads.h"

#include <algorithm>
#include <atomic>
#include <exception>

namespace csv2kvn {
namespace {

// How many more thread starts may succeed; negative for no limit.
std::atomic<int> starts_allowed{-1};
// The threads started, counted for the test seam.
std::atomic<int> starts_made{0};

// The calling thread's share of the processors; 0 for all of them.
thread_local int processor_share = 0;

}  // namespace

ProcessorShare::ProcessorShare(int share) : previous_(processor_share) {
  processor_share = std::max(1, share);
}

ProcessorShare::~ProcessorShare() { processor_share = previous_; }

int WithinProcessorShare(int count) {
  return processor_share > 0 ? std::min(count, processor_share) : count;
}

bool ThreadStartAllowed() {
  int allowed = starts_allowed.load();
  // A failed exchange reloads `allowed`, so the count is checked afresh: of two callers that see
  // 1, one takes it and the other finds 0.
  while (allowed >= 0) {
    if (allowed == 0) return false;
    if (starts_allowed.compare_exchange_weak(allowed, allowed - 1)) break;
  }
  return ThreadMemoryAvailable();
}

WorkerPool::WorkerPool(std::size_t max_workers) { workers_.reserve(max_workers); }

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_ready_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void WorkerPool::Run(int parts, const std::function<void(int)>& part) { Run(parts, part, nullptr); }

void WorkerPool::Run(int parts, const std::function<void(int)>& part,
                     const std::function<void()>& beside) {
  if (parts <= 1) {
    if (beside) beside();
    if (parts == 1) part(0);
    return;
  }
  // While the calling thread is busy beside them, the workers may take every part.
  StartWorkers(static_cast<std::size_t>(beside ? parts : parts - 1));
  std::unique_lock<std::mutex> lock(mutex_);
  part_ = &part;
  parts_ = parts;
  next_part_ = 0;
  parts_done_ = 0;
  work_ready_.notify_all();
  std::exception_ptr failure;
  if (beside) {
    lock.unlock();
    try {
      beside();
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
  }
  try {
    if (!failure) RunParts(lock);
  } catch (...) {
    // The workers may still run parts of this round: the failure waits for them.
    failure = std::current_exception();
    if (!lock.owns_lock()) lock.lock();
    parts_done_ += 1 + (parts_ - next_part_);  // this part, and those not begun: given up
    next_part_ = parts_;
  }
  if (failure && next_part_ < parts_) {
    // beside failed: the parts not begun are given up.
    parts_done_ += parts_ - next_part_;
    next_part_ = parts_;
  }
  round_done_.wait(lock, [this] { return parts_done_ == parts_; });
  part_ = nullptr;
  if (failure) std::rethrow_exception(failure);
}

void WorkerPool::StartWorkers(std::size_t wanted) {
  const std::lock_guard<std::mutex> lock(mutex_);
  while (!start_refused_ && workers_.size() < std::min(wanted, workers_.capacity())) {
    std::thread worker;
    if (!TryStartThread(&worker, [this] { WorkerLoop(); })) {
      start_refused_ = true;
      break;
    }
    workers_.push_back(std::move(worker));  // within the reserved room: does not throw
  }
}

void WorkerPool::WorkerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    work_ready_.wait(lock, [this] { return stopping_ || next_part_ < parts_; });
    if (stopping_) return;
    RunParts(lock);
  }
}

void WorkerPool::RunParts(std::unique_lock<std::mutex>& lock) {
  while (next_part_ < parts_) {
    const int index = next_part_++;
    const std::function<void(int)>& part = *part_;
    // Parts run unlocked, or they would run one after another; `part` stays valid because Run
    // waits for this part to be counted.
    lock.unlock();
    part(index);
    lock.lock();
    if (++parts_done_ == parts_) round_done_.notify_all();
  }
}

void NoteThreadStarted() { ++starts_made; }

ThreadStartFailuresForTesting::ThreadStartFailuresForTesting(int allowed) {
  starts_allowed = allowed;
  starts_made = 0;
}

int ThreadStartFailuresForTesting::started() const { return starts_made; }

ThreadStartFailuresForTesting::~ThreadStartFailuresForTesting() { starts_allowed = -1; }

}  // namespace csv2kvn
