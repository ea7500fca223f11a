#pragma once
// Runs independent pieces of one analysis (the columns of a spectrogram, the bands of the filter bank) on
// the machine's cores. The pieces write disjoint results, so the outcome is the same as one loop's; the
// call returns when every piece is done, so to its caller it is an ordinary blocking computation.

#include <sched.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

namespace voxtrel {

inline constexpr int kMaxAnalysisThreads = 8;

// The cores this process may run on (taskset, a container's CPU set), which may be fewer than the machine's.
inline int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// fn(begin, end) over contiguous blocks of [0, count); blocks of at least min_block items.
inline void ParallelBlocks(int count, int min_block, const std::function<void(int, int)>& fn) {
  if (count <= 0) return;
  static const int cores = UsableCores();
  const int threads = std::clamp(count / std::max(1, min_block), 1, std::min(cores, kMaxAnalysisThreads));
  if (threads == 1) {
    fn(0, count);
    return;
  }
  std::vector<std::thread> workers;
  workers.reserve(static_cast<size_t>(threads - 1));
  const int block = (count + threads - 1) / threads;
  for (int t = 1; t < threads; ++t) {
    const int begin = std::min(count, t * block);
    const int end = std::min(count, begin + block);
    if (begin < end) workers.emplace_back(fn, begin, end);
  }
  fn(0, std::min(count, block));
  for (std::thread& w : workers) w.join();
}

}  // namespace voxtrel
