/*
 * Exercises in-place edits on a fixed-size run of 16-bit samples: cutting a range, inserting a
 * clip, doubling, halving and swapping. The store keeps its size while the number of valid samples
 * travels separately, as an argument going in and as the new count coming back, so a following
 * edit has to be given the count the previous one returned. Numbered signals supply the expected
 * contents, because they make a shift by even one sample visible.
 */
#include "sound/signal_edit.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace voxtrel {
namespace {

// Counts up from 1 by default, so no sample equals the zero fill of the store. The last value,
// first + n - 1, has to stay within int16_t.
std::vector<int16_t> Numbered(size_t n, int first = 1) {
  std::vector<int16_t> s(n);
  std::iota(s.begin(), s.end(), static_cast<int16_t>(first));
  return s;
}

TEST(SignalEdit, RemoveThenInsertRestoresTheSignal) {
  std::vector<int16_t> store(12000, 0);
  const std::vector<int16_t> signal = Numbered(10000);
  std::copy(signal.begin(), signal.end(), store.begin());
  const std::vector<int16_t> cut(store.begin() + 1000, store.begin() + 2000);

  // The end of the range is exclusive: samples 1000 to 1999 go, so store[999] still holds 1000 and
  // store[1000] now holds 2001. The 1000 places freed at the end must read as zero, not as stale
  // copies.
  const int32_t count = RemoveSamples(store, 10000, 1000, 2000);
  EXPECT_EQ(count, 9000);
  EXPECT_EQ(store[999], 1000);
  EXPECT_EQ(store[1000], 2001);
  EXPECT_TRUE(std::all_of(store.begin() + 9000, store.end(), [](int16_t x) { return x == 0; }));

  const InsertResult back = InsertSamples(store, count, 1000, cut);
  EXPECT_EQ(back.count, 10000);
  EXPECT_TRUE(back.pushed_out.empty());
  EXPECT_TRUE(std::equal(signal.begin(), signal.end(), store.begin()));
}

TEST(SignalEdit, InsertAtTheStartShiftsTheWholeSignal) {
  std::vector<int16_t> store(3000, 0);
  const std::vector<int16_t> signal = Numbered(2000);
  std::copy(signal.begin(), signal.end(), store.begin());
  const std::vector<int16_t> clip(500, -7);
  const InsertResult r = InsertSamples(store, 2000, 0, clip);
  EXPECT_EQ(r.count, 2500);
  EXPECT_EQ(r.inserted, 500);
  EXPECT_TRUE(std::all_of(store.begin(), store.begin() + 500, [](int16_t x) { return x == -7; }));
  EXPECT_TRUE(std::equal(signal.begin(), signal.end(), store.begin() + 500));
}

// The store is a window on a larger block: nothing behind the window may change, and whatever leaves the
// store comes back in pushed_out.
TEST(SignalEdit, InsertIntoANearlyFullStoreKeepsItsFrontAndHandsBackTheRest) {
  struct Case {
    int32_t pos;
    int32_t clip;
    int32_t inserted;
    int32_t pushed_out;
  };
  // With 90 of 100 places used, inserted is min(clip, 100 - pos) and pushed_out holds 90 +
  // inserted - 100 old samples. At pos 88 only 12 of the 30 clip samples fit and the last two old
  // samples are pushed out; the 18 clip samples that did not fit are not handed back.
  const Case cases[] = {{20, 30, 30, 20}, {88, 30, 12, 2}, {90, 10, 10, 0}, {0, 100, 100, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    std::vector<int16_t> block(130, 555);
    const std::span<int16_t> store(block.data(), 100);
    const std::vector<int16_t> signal = Numbered(90);
    std::copy(signal.begin(), signal.end(), store.begin());
    const std::vector<int16_t> clip(size_t(c.clip), -1);
    const InsertResult r = InsertSamples(store, 90, c.pos, clip);
    EXPECT_EQ(r.count, 100);
    EXPECT_EQ(r.inserted, c.inserted);
    ASSERT_EQ(r.pushed_out.size(), size_t(c.pushed_out));
    EXPECT_TRUE(std::all_of(block.begin() + 100, block.end(), [](int16_t x) { return x == 555; }));
    // store + pushed_out is the whole result of the insertion, cut where the clip stopped fitting.
    std::vector<int16_t> expected(signal.begin(), signal.begin() + c.pos);
    expected.insert(expected.end(), size_t(c.inserted), int16_t(-1));
    expected.insert(expected.end(), signal.begin() + c.pos, signal.end());
    std::vector<int16_t> got(store.begin(), store.end());
    got.insert(got.end(), r.pushed_out.begin(), r.pushed_out.end());
    EXPECT_EQ(got, expected);
  }
}

TEST(SignalEdit, DoublingClipsAtTheLimitsAndHalvingTruncatesTowardZero) {
  struct Case {
    int16_t in, doubled;
    bool clips;
  };
  // 16384 doubles to 32768 and is held at 32767. -16384 gives exactly -32768 and is still reported
  // as clipping, while 16383 and -16383 stay just inside.
  const Case cases[] = {{16384, 32767, true}, {-16384, -32768, true}, {16383, 32766, false},
                        {-16383, -32766, false}, {32767, 32767, true}, {0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    std::vector<int16_t> s{c.in};
    EXPECT_EQ(DoubleSamples(s), c.clips);
    EXPECT_EQ(s[0], c.doubled);
  }
  // Halving has to divide, not shift right: -3 gives -1 and -1 gives 0, where an arithmetic shift
  // would give -2 and -1.
  std::vector<int16_t> h{-3, 3, -1, 1, -32768, 32767};
  HalveSamples(h);
  EXPECT_EQ(h, (std::vector<int16_t>{-1, 1, 0, 0, -16384, 16383}));
}

TEST(SignalEdit, SwapExchangesOnlyTheCountedFrames) {
  std::vector<int16_t> a = Numbered(6), b = Numbered(6, 100);
  SwapSamples(a, b, 4);
  EXPECT_EQ(a, (std::vector<int16_t>{100, 101, 102, 103, 5, 6}));
  EXPECT_EQ(b, (std::vector<int16_t>{1, 2, 3, 4, 104, 105}));
}

}  // namespace
}  // namespace voxtrel
