/*
 * Follows consonant analysis from the choice of a segment, through its series of points and the
 * bars and text of one frame, to the stored file and its report. InitSpectralTables has to run
 * before a series or a frame is computed from samples, so the tests that do so call it first.
 * Bars, texts and file bytes are checked on hand-made values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "../dsp/test_signals.h"
#include "dsp/fft.h"
#include "frame/consonant.h"

namespace voxtrel::frame {
namespace {

TEST(Consonant, RateRuleAndSegmentChoice) {
  EXPECT_FALSE(ConsonantRateAllowed(11025));
  EXPECT_TRUE(ConsonantRateAllowed(16000));
  EXPECT_TRUE(ConsonantRateAllowed(22050));
  EXPECT_FALSE(ConsonantRateAllowed(22051));
  // This range lasts 0.2 s at 16000 Hz and is acceptable itself, so a result starting at 1000
  // shows that the choice fell back to it from the first argument.
  const Segment range{1000, 1000 + 3200};
  EXPECT_EQ(ConsonantSegment({0, 480}, range, 16000)->start, 1000);    // 30 ms: not strictly above
  EXPECT_EQ(ConsonantSegment({0, 481}, range, 16000)->start, 0);
  EXPECT_FALSE(ConsonantSegment({0, 8000}, {0, 8000}, 16000));         // half a second: too long
  // A start of -1000 is no usable selection and the second range is empty, so neither can supply a
  // segment.
  EXPECT_FALSE(ConsonantSegment({-1000, 200}, {0, 0}, 16000));
}

TEST(Consonant, ATwoTenthsSecondSegmentAt16kHzGives19Points) {
  InitSpectralTables();
  const auto noise = voxtrel::testing::WhiteNoise(16000, 3);
  std::vector<int16_t> s(noise.size());
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(std::lround(noise[i] * 2000));
  const auto points = ConsonantSeries(s, 16000, {1000, 1000 + 3200});
  ASSERT_EQ(points.size(), 19u);
  for (const auto& p : points) EXPECT_GT(p.gravity, 9.0);  // white noise: its energy lies high
  // A segment reaching the end of the signal reads zeros there, never past it.
  EXPECT_EQ(ConsonantSeries(s, 16000, {16000 - 3200, 16000}).size(), 19u);
}

TEST(Consonant, BarsScaleToTheLargestBandAndAnEmptyFrameDrawsNone) {
  ConsonantFrame f;
  // Only one band holds energy, so it is the largest and takes the full height of 50.
  f.energy[12] = 4.0e6;
  f.gravity = 12.0;
  auto h = ConsonantBarHeights(f);
  EXPECT_EQ(h[12], 50);
  EXPECT_EQ(h[11], 0);
  EXPECT_FALSE(LowGravity(f));
  f.gravity = 8.99;
  EXPECT_TRUE(LowGravity(f));
  f.gravity = 12.0;
  EXPECT_EQ(ConsonantFrameText(f), "Gravity: 12.00    Dispersion: 0.00    Mean_intensity(db)=0.00");
  // A default frame has no largest band to scale by, and its heights must still come out as 0.
  h = ConsonantBarHeights(ConsonantFrame{});
  for (int v : h) EXPECT_EQ(v, 0);
  // Near the end of the signal the frame shows zeros.
  InitSpectralTables();
  const std::vector<int16_t> s(5000, 1000);
  // From position 4001 only 999 of the 5000 samples remain.
  const ConsonantFrame end = ConsonantFrameAt(s, 16000, 4001);
  EXPECT_EQ(end.gravity, 0.0);
  EXPECT_EQ(ConsonantBarHeights(end)[12], 0);
}

TEST(ConsonantFile, RoundTripReportLayoutAndBadFiles) {
  const std::vector<ConsonantPoint> points{{12.345, 1.5}, {9.0, 0.004}};
  const auto bytes = WriteConsonantBytes(points);
  // A two-byte count comes first, then 16 bytes for each point: 2 + 2 · 16 = 34.
  ASSERT_EQ(bytes.size(), 2u + 32u);
  const auto back = ReadConsonantBytes(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->size(), 2u);
  EXPECT_EQ((*back)[0].gravity, 12.345);
  EXPECT_EQ(ConsonantReport(*back),
            "\r\n        Gravity     Dispersion \r\n\r\n          12.35           1.50\r\n           9.00           0.00");
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    ASSERT_FALSE(ReadConsonantBytes(std::span<const uint8_t>(bytes.data(), cut))) << cut;
  }
  auto negative = bytes;
  // The count is stored low byte first, so 02 80 is 0x8002, which is -32766 as a signed 16-bit
  // number.
  negative[1] = 0x80;
  EXPECT_FALSE(ReadConsonantBytes(negative));
  auto more = bytes;
  more[0] = 3;  // a count the bytes do not hold
  EXPECT_FALSE(ReadConsonantBytes(more));
  // A file of 250 frames shows its first 200.
  const std::vector<ConsonantPoint> many(250, ConsonantPoint{10, 2});
  std::vector<uint8_t> big{250, 0};
  for (int i = 0; i < 250; ++i) {
    const auto one = WriteConsonantBytes(std::span<const ConsonantPoint>(many.data(), 1));
    // Each one-point file brings its own count; skipping those two bytes leaves 16, so the whole
    // comes to 2 + 250 · 16 = 4002 bytes.
    big.insert(big.end(), one.begin() + 2, one.end());
  }
  ASSERT_TRUE(ReadConsonantBytes(big));
  EXPECT_EQ(ReadConsonantBytes(big)->size(), 200u);

  const auto path = (std::filesystem::temp_directory_path() / "voxtrel_test.con").string();
  ASSERT_TRUE(SaveConsonantFile(path, points));
  EXPECT_EQ(LoadConsonantFile(path)->size(), 2u);
  std::filesystem::remove(path);
  EXPECT_FALSE(LoadConsonantFile(path));
}

}  // namespace
}  // namespace voxtrel::frame
