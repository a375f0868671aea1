// Spreading work on the lines of a table over the processor's cores.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>

#include "platform/threads.h"

namespace csv2kvn {

/// The most parts that line work is ever split into.
inline constexpr int kMaxLineParts = 8;

/// How many parts pay for `bytes` of line work: one per `bytes_per_part`, at most one per
/// processor this process may run on and at most kMaxLineParts; 1 for small work, and on one
/// processor, where it stays on the calling thread.
inline int PartsFor(std::size_t bytes, std::size_t bytes_per_part) {
  const int hardware = UsableProcessorCount();
  const std::size_t wanted = std::max<std::size_t>(1, bytes / bytes_per_part);
  return static_cast<int>(std::min<std::size_t>(
      {wanted, static_cast<std::size_t>(hardware), static_cast<std::size_t>(kMaxLineParts)}));
}

/// The workers for line work: enough for the most parts, started when first needed. One pool
/// serves every pass of a conversion.
class LineWorkers : public WorkerPool {
 public:
  LineWorkers() : WorkerPool(kMaxLineParts - 1) {}
};

/// Splits lines `first` to `last` into up to `parts` contiguous ranges of about equal size and
/// calls work(part, first_line, last_line) for each, spread over the calling thread and the
/// workers (all on the calling thread where no worker can start: the parts are independent);
/// returns when all are done. `work` must not throw: a part records its own failure, so that
/// the caller can report the one of the earliest part. `beside`, where given, runs on the
/// calling thread meanwhile (WorkerPool::Run).
template <typename Work>
void ForEachLineRange(LineWorkers& workers, int first, int last, int parts, Work&& work,
                      const std::function<void()>& beside = nullptr) {
  const int count = last - first + 1;
  parts = std::clamp(parts, 1, std::max(1, count));
  workers.Run(
      parts,
      [&](int part) {
        const int begin = first + static_cast<int>(static_cast<long long>(count) * part / parts);
        const int end =
            first + static_cast<int>(static_cast<long long>(count) * (part + 1) / parts) - 1;
        work(part, begin, end);
      },
      beside);
}

}  // namespace csv2kvn
