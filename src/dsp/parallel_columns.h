#pragma once
// Runs independent pieces of one analysis (the columns of a spectrogram, the bands of the filter bank, the
// frames of an LTA batch) on the machine's cores. The pieces write disjoint results, so the outcome is the
// same as one loop's; the call returns when every piece is done, so to its caller it is an ordinary blocking
// computation.
//
// The helper threads are made once, on the first call that wants them, and then wait for work: a thread
// made for each call costs tens of microseconds, and a new thread is first run where its maker runs, so
// that it often starts only once the caller's own block is done. One call uses them at a time; a call made
// meanwhile from another thread, or from inside a piece, runs its pieces itself, one after the other.

#include <functional>

namespace voxtrel {

inline constexpr int kMaxAnalysisThreads = 8;

// The cores this process may run on (taskset, a container's CPU set), which may be fewer than the machine's.
int UsableCores();

// fn(begin, end) over contiguous blocks of [0, count); blocks of at least min_block items.
void ParallelBlocks(int count, int min_block, const std::function<void(int, int)>& fn);

}  // namespace voxtrel
