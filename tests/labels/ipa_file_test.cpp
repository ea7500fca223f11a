// The .ipa reader and the inserted texts.
#include <gtest/gtest.h>

#include "labels/inserted_texts.h"
#include "labels/ipa_file.h"
#include "sound/sound_limits.h"
#include "sound/wav_header.h"

namespace voxtrel::labels {
namespace {

const std::vector<int16_t> kSamples = {0, 100, -100, 32767, -32768, 7};
// The texts have 2, 4 and 9 bytes: nine is the most an item keeps, and the bytes above 0x7F must
// come back unchanged.
const std::vector<IpaItem> kItems = {{"ba", 1}, {"\xAA\xA1\xAA\xFA", 4}, {"123456789", 5}};

TEST(IpaFile, SizeIsHeaderSamplesItemsAndTrailer) {
  const std::vector<float> pitch = {-1.0f, 0.0f, 55.5f};
  const auto bytes = WriteIpaFile(16000, kSamples, kItems, pitch);
  // For these inputs 44 + 12 + 54 + 6 + 12 = 128 bytes. The 6 is the trailer's fixed part, on top
  // of 4 bytes per pitch value.
  EXPECT_EQ(bytes.size(), 44 + 2 * kSamples.size() + 18 * kItems.size() + 6 + 4 * pitch.size());
  const IpaFile f = ReadIpaFile(bytes, SignalCapacity, PitchCurveSize);
  ASSERT_EQ(f.result, IpaReadResult::kLoaded);
  EXPECT_EQ(f.sample_rate, 16000);
  EXPECT_EQ(f.samples, kSamples);
  EXPECT_EQ(f.items, kItems);
  EXPECT_TRUE(f.pitch_loaded);
  EXPECT_EQ(f.pitch, pitch);
}

TEST(IpaFile, NoItemsNoTrailer) {
  const IpaFile f = ReadIpaFile(WriteIpaFile(11025, kSamples, {}, {}), SignalCapacity, PitchCurveSize);
  EXPECT_EQ(f.result, IpaReadResult::kLoaded);
  EXPECT_TRUE(f.items.empty());
  EXPECT_FALSE(f.pitch_loaded);
}

TEST(IpaFile, RefusalsAndLimits) {
  auto bytes = WriteIpaFile(11025, kSamples, kItems, {});
  auto not_riff = bytes;
  not_riff[0] = 'X';
  EXPECT_EQ(ReadIpaFile(not_riff, SignalCapacity, PitchCurveSize).result, IpaReadResult::kNotRiff);
  auto no_rate = bytes;
  StoreLe32(&no_rate[24], 0);
  EXPECT_EQ(ReadIpaFile(no_rate, SignalCapacity, PitchCurveSize).result, IpaReadResult::kBadRate);

  // More samples than the store: what fits is loaded, the items behind the samples still read.
  const IpaFile small = ReadIpaFile(bytes, 4, PitchCurveSize);
  // Only 4 of the 6 samples fit, yet the items start at byte 44 + 12 = 56 whatever the capacity.
  // Looking for them right behind the kept samples, at byte 52, would misread them.
  EXPECT_TRUE(small.samples_dropped);
  EXPECT_EQ(small.samples.size(), 4u);
  EXPECT_EQ(small.items, kItems);

  // A trailer longer than the pitch curve is not taken.
  const auto with_pitch = WriteIpaFile(11025, kSamples, {}, std::vector<float>(10, 3.0f));
  const IpaFile refused = ReadIpaFile(with_pitch, SignalCapacity, 9);
  EXPECT_FALSE(refused.pitch_loaded);
  EXPECT_TRUE(refused.trailer_refused);

  // 81 items: the table keeps 80; an unterminated text keeps 9 bytes.
  std::vector<IpaItem> many(81, {"x", 0});
  auto many_bytes = WriteIpaFile(11025, kSamples, many, {});
  // The first item begins at byte 56, and its text field is bytes 4 to 13 of its 18. Filling all
  // ten overwrites the terminator, so the reader has to stop after nine by itself.
  std::fill(many_bytes.begin() + 44 + 12 + 4, many_bytes.begin() + 44 + 12 + 14, 'y');
  const IpaFile full = ReadIpaFile(many_bytes, SignalCapacity, PitchCurveSize);
  EXPECT_EQ(full.items.size(), 80u);
  EXPECT_EQ(full.items_dropped, 1);
  EXPECT_EQ(full.items[0].text, std::string(9, 'y'));
}

TEST(IpaFile, FileCutAtAnyByteReadsOnlyWholeParts) {
  const std::vector<float> pitch = {1.0f, 2.0f};
  const auto whole = WriteIpaFile(11025, kSamples, kItems, pitch);
  for (size_t n = 0; n < whole.size(); ++n) {
    const IpaFile f = ReadIpaFile(std::span(whole).first(n), SignalCapacity, PitchCurveSize);
    if (n < 44) {
      EXPECT_EQ(f.result, IpaReadResult::kNotRiff) << n;
      continue;
    }
    ASSERT_EQ(f.result, IpaReadResult::kLoaded) << n;
    EXPECT_EQ(f.samples.size(), std::min(kSamples.size(), (n - 44) / 2)) << n;
    const size_t items_end = 44 + 2 * kSamples.size();
    // The comparison comes first because n − items_end is unsigned and would wrap to a huge count.
    // At n = 91, (91 − 56) / 18 gives one whole item.
    const size_t whole_items = n < items_end ? 0 : std::min(kItems.size(), (n - items_end) / 18);
    EXPECT_EQ(f.items.size(), whole_items) << n;
    // The pitch is all or nothing: with just one byte of its last value missing, no curve is
    // reported.
    EXPECT_FALSE(f.pitch_loaded) << n;
  }
  EXPECT_TRUE(ReadIpaFile(whole, SignalCapacity, PitchCurveSize).pitch_loaded);
}

TEST(InsertedTexts, TopsSnapToRowsOfFiveFrom12) {
  struct Case {
    int y;
    int16_t top;
  } cases[] = {{30, 15}, {14, 12}, {12, 12}, {0, 12}, {-40, 12}, {17, 12}, {32, 20}, {100, 85}};
  // The expected tops agree with taking 12 off y, rounding down to a multiple of five and raising
  // the result to at least 12: 32 gives 20, 30 gives 18 and then 15, 17 gives 5 and then 12.
  for (const Case& c : cases) EXPECT_EQ(InsertedTextTop(c.y), c.top) << c.y;
}

TEST(InsertedTexts, PlacingKeepsNineBytesAndEightyTexts) {
  std::vector<InsertedText> table;
  EXPECT_FALSE(PlaceInsertedText(table, 5, 30, "", insert_size::kLarge));
  EXPECT_TRUE(PlaceInsertedText(table, 5, 30, "123456789abc", insert_size::kLarge));
  EXPECT_EQ(table[0].text, "123456789");
  EXPECT_EQ(table[0].y, 15);
  EXPECT_EQ(InsertFontFor(table[0].size).height, 20);
  while (table.size() < 80) ASSERT_TRUE(PlaceInsertedText(table, 1, 1, "a", insert_size::kSmall));
  // The table now holds 80 texts, so the next is refused. The ASSERT in the loop above leaves the
  // test on an early refusal, which would otherwise repeat forever.
  EXPECT_FALSE(PlaceInsertedText(table, 1, 1, "a", insert_size::kSmall));
}

}  // namespace
}  // namespace voxtrel::labels
