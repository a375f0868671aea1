// Spreading work on the lines of a table over the processor's cores.
#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>

#include "platform/threads.h"

namespace csv2kvn {

/// How many parts pay for `bytes` of line work: one per `bytes_per_part`, at most one per
/// hardware thread and at most 8; 1 for small work, which stays on the calling thread.
inline int PartsFor(std::size_t bytes, std::size_t bytes_per_part) {
  const int hardware = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const std::size_t wanted = std::max<std::size_t>(1, bytes / bytes_per_part);
  return static_cast<int>(std::min<std::size_t>({wanted, static_cast<std::size_t>(hardware), 8}));
}

/// Splits lines `first` to `last` into up to `parts` contiguous ranges of about equal size and
/// calls work(part, first_line, last_line) for each, part 0 on the calling thread and the others
/// on threads of their own, or on the calling thread too where no thread can start (the parts
/// are independent); returns when all are done. `work` must not throw: a part records its own
/// failure, so that the caller can report the one of the earliest part.
template <typename Work>
void ForEachLineRange(int first, int last, int parts, Work&& work) {
  const int count = last - first + 1;
  parts = std::clamp(parts, 1, std::max(1, count));
  ThreadGroup threads(static_cast<std::size_t>(parts - 1));
  for (int part = parts - 1; part >= 0; --part) {
    const int begin = first + static_cast<int>(static_cast<long long>(count) * part / parts);
    const int end =
        first + static_cast<int>(static_cast<long long>(count) * (part + 1) / parts) - 1;
    if (part == 0) {
      work(part, begin, end);
    } else {
      threads.Run([&work, part, begin, end] { work(part, begin, end); });
    }
  }
  threads.JoinAll();
}

}  // namespace csv2kvn
