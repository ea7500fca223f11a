#include "dsp/parallel_columns.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace voxtrel {
namespace {

// Set while a thread runs a piece (or hands pieces out), so that a call from inside one runs in place.
thread_local bool in_parallel_blocks = false;

// Helpers 1 … n−1 of a call; the caller is helper 0. Made once and never destroyed: they wait for work
// until the process ends.
class Helpers {
 public:
  // As many as the system lets it make, up to `helpers`.
  explicit Helpers(int helpers) {
    for (int i = 1; i <= helpers; ++i) {
      try {
        std::thread([this, i] { Serve(i); }).detach();
      } catch (const std::system_error&) {
        break;
      }
      made_ = i;
    }
  }

  // fn over [0, count) in up to `threads` blocks; false, with nothing run, while another call has the
  // helpers or there are none.
  bool Run(int threads, int count, const std::function<void(int, int)>& fn) {
    threads = std::min(threads, made_ + 1);
    if (threads < 2) return false;
    std::unique_lock<std::mutex> user(user_, std::try_to_lock);
    if (!user.owns_lock()) return false;
    const int block = (count + threads - 1) / threads;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      fn_ = &fn;
      threads_ = threads;
      count_ = count;
      block_ = block;
      remaining_ = threads - 1;
      ++generation_;
    }
    work_.notify_all();
    // The helpers hold fn until they are done, so they are waited for even when the caller's block throws.
    struct WaitForHelpers {
      Helpers& h;
      ~WaitForHelpers() {
        std::unique_lock<std::mutex> lock(h.mutex_);
        h.done_.wait(lock, [this] { return h.remaining_ == 0; });
        h.fn_ = nullptr;
      }
    } wait{*this};
    fn(0, std::min(count, block));
    return true;
  }

 private:
  void Serve(int index) {
    in_parallel_blocks = true;
    unsigned long seen = 0;
    for (;;) {
      std::unique_lock<std::mutex> lock(mutex_);
      work_.wait(lock, [&] { return generation_ != seen; });
      seen = generation_;
      if (index >= threads_) continue;
      const std::function<void(int, int)>& fn = *fn_;
      const int begin = std::min(count_, index * block_);
      const int end = std::min(count_, begin + block_);
      lock.unlock();
      if (begin < end) fn(begin, end);
      lock.lock();
      if (--remaining_ == 0) done_.notify_one();
    }
  }

  int made_ = 0;
  std::mutex user_;  // held by the call that has the helpers
  std::mutex mutex_;
  std::condition_variable work_, done_;
  unsigned long generation_ = 0;
  const std::function<void(int, int)>* fn_ = nullptr;
  int threads_ = 0, count_ = 0, block_ = 0, remaining_ = 0;
};

}  // namespace

int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void ParallelBlocks(int count, int min_block, const std::function<void(int, int)>& fn) {
  if (count <= 0) return;
  static const int cores = std::min(UsableCores(), kMaxAnalysisThreads);
  const int threads = std::clamp(count / std::max(1, min_block), 1, cores);
  if (threads == 1 || in_parallel_blocks) {
    fn(0, count);
    return;
  }
  static Helpers* const helpers = new Helpers(cores - 1);  // never destroyed: see Helpers
  struct Inside {
    Inside() { in_parallel_blocks = true; }
    ~Inside() { in_parallel_blocks = false; }
  };
  bool ran = false;
  {
    const Inside inside;
    ran = helpers->Run(threads, count, fn);
  }
  if (!ran) fn(0, count);
}

}  // namespace voxtrel
