#include "dsp/parallel_columns.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace voxtrel {
namespace {

// Every item of [0, count) is given to exactly one piece.
void ExpectEachItemOnce(int count, int min_block) {
  std::vector<std::atomic<int>> seen(static_cast<size_t>(count));
  ParallelBlocks(count, min_block, [&](int begin, int end) {
    ASSERT_LE(0, begin);
    ASSERT_LT(begin, end);
    ASSERT_LE(end, count);
    for (int i = begin; i < end; ++i) seen[static_cast<size_t>(i)]++;
  });
  for (int i = 0; i < count; ++i) ASSERT_EQ(seen[static_cast<size_t>(i)].load(), 1) << "item " << i << " of " << count;
}

TEST(ParallelBlocks, EveryItemOnceForEveryShapeOfCall) {
  for (int count : {0, 1, 2, 7, 64, 65, 1000, 4097}) {
    for (int min_block : {1, 3, 64, 100000}) ExpectEachItemOnce(count, min_block);
  }
  // Many calls in a row: the helpers wait for each next call and take part in it.
  for (int round = 0; round < 2000; ++round) ExpectEachItemOnce(97 + round % 50, 8);
}

TEST(ParallelBlocks, CallsFromSeveralThreadsAndFromInsideAPieceAllFinish) {
  std::vector<std::thread> callers;
  std::atomic<int> total{0};
  for (int t = 0; t < 4; ++t) {
    callers.emplace_back([&] {
      for (int round = 0; round < 200; ++round) {
        ParallelBlocks(256, 16, [&](int begin, int end) {
          // A call made from inside a piece runs its pieces itself.
          ParallelBlocks(end - begin, 1, [&](int b, int e) { total += e - b; });
        });
      }
    });
  }
  for (std::thread& c : callers) c.join();
  EXPECT_EQ(total.load(), 4 * 200 * 256);
}

TEST(ParallelBlocks, APieceThatThrowsOnTheCallersThreadLetsTheOthersFinishFirst) {
  std::atomic<int> done{0};
  EXPECT_THROW(ParallelBlocks(4096, 1,
                              [&](int begin, int end) {
                                if (begin == 0) throw std::runtime_error("piece");
                                done += end - begin;
                              }),
               std::runtime_error);
  // The next call still has the helpers.
  ExpectEachItemOnce(4096, 1);
}

}  // namespace
}  // namespace voxtrel
