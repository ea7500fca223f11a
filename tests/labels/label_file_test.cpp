// The .lbl file: its layout, reading a file cut or corrupted, names beside the sound file, saving.
#include <gtest/gtest.h>

#include "../sound/wav_test_files.h"
#include "labels/label_file.h"
#include "labels/label_messages.h"
#include "sound/wav_header.h"

namespace voxtrel::labels {
namespace {

using testing::TempDir;

// Tiers 2 and 3 stay empty between used ones, so a slot computed from the wrong tier shows up. The
// empty text and the label of zero length are entries that must survive too.
LabelSet Sample() {
  LabelSet s;
  s.tiers[0].markers = {1000, 5000, 9000};
  s.tiers[0].labels = {{1000, 5000, "ba"}, {9000, 9000, ""}, {0, 1000, "\xB0\xA1\xB0\xA2"}};
  s.tiers[3].markers = {20};
  s.tiers[3].labels = {{20, 44100, "tail"}};
  return s;
}

TEST(LabelFile, LayoutIsAlways2576BytesWithZerosInUnusedSlots) {
  for (const LabelSet& s : {LabelSet{}, Sample()}) {
    const auto bytes = WriteLabelFile(s);
    // 16 bytes of counts, 4 · 20 markers of 4 bytes and 4 · 20 labels of 28 bytes: 16 + 320 + 2240
    // = 2576.
    ASSERT_EQ(bytes.size(), 2576u);
    EXPECT_EQ(ReadLabelFile(bytes).set, s);
  }
  const auto bytes = WriteLabelFile(Sample());
  EXPECT_EQ(LoadLe16(&bytes[0]), 3);       // tier 1 markers
  EXPECT_EQ(LoadLe16(&bytes[14]), 1);      // tier 4 labels
  EXPECT_EQ(LoadLe32(&bytes[16 + 4]), 5000u);
  EXPECT_EQ(LoadLe32(&bytes[16 + 4 * 60]), 20u);  // tier 4 slot 0
  // Labels start at 16 + 320 = 336 with 20 slots per tier, so tier 4 begins at label slot 60, byte
  // 2016. A slot holds start, end and 20 bytes of text.
  const size_t tier4_label = 336 + 28 * 60;
  EXPECT_EQ(LoadLe32(&bytes[tier4_label + 4]), 44100u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[tier4_label + 8])), "tail");
  // Slot 1 of tier 4 and every byte behind "tail" are zero.
  for (size_t i = tier4_label + 12; i < tier4_label + 56; ++i) EXPECT_EQ(bytes[i], 0) << i;
  for (size_t i = 16 + 4 * 3; i < 16 + 4 * 20; ++i) EXPECT_EQ(bytes[i], 0) << i;
}

TEST(LabelFile, CountsOutside0To20AreClampedAndTextsTerminated) {
  auto bytes = WriteLabelFile(Sample());
  // Counts are taken as signed: 0x7FFF comes down to 20 and yields unused slots, while 0xFFFF is
  // −1 and becomes 0, which drops tier 1's three labels.
  StoreLe16(&bytes[2], 0x7FFF);  // tier 2 markers
  StoreLe16(&bytes[8], 0xFFFF);  // tier 1 labels: −1
  std::fill(bytes.begin() + 336 + 28 * 60 + 8, bytes.begin() + 336 + 28 * 61, 'x');  // no terminator
  const LabelFileRead r = ReadLabelFile(bytes);
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.counts_clamped);
  EXPECT_EQ(r.set.tiers[1].markers.size(), 20u);
  EXPECT_TRUE(r.set.tiers[0].labels.empty());
  EXPECT_EQ(r.set.tiers[3].labels[0].text, std::string(19, 'x'));
}

TEST(LabelFile, FileCutAtAnyByteKeepsOnlyWholeSlots) {
  const LabelSet sample = Sample();
  const auto whole = WriteLabelFile(sample);
  for (size_t n = 0; n < whole.size(); ++n) {
    const LabelFileRead r = ReadLabelFile(std::span(whole).first(n));
    // The eight counts fill the first 16 bytes; unless all of them are there, the read fails as a
    // whole.
    if (n < 16) {
      EXPECT_FALSE(r.ok) << n;
      continue;
    }
    ASSERT_TRUE(r.ok) << n;
    EXPECT_TRUE(r.cut);
    for (int t = 0; t < kTierCount; ++t) {
      const Tier& got = r.set.tiers[t];
      const Tier& want = sample.tiers[t];
      for (size_t i = 0; i < got.markers.size(); ++i) {
        EXPECT_LE(16 + 4 * (20 * t + i) + 4, n);
        EXPECT_EQ(got.markers[i], want.markers[i]);
      }
      for (size_t j = 0; j < got.labels.size(); ++j) {
        // A label may be kept only if its slot ends within the n bytes. Tier 1's second one ends
        // at 336 + 56 = 392, so n = 391 may yield only the first.
        EXPECT_LE(336 + 28 * (20 * t + j) + 28, n);
        EXPECT_EQ(got.labels[j], want.labels[j]);
      }
    }
  }
}

TEST(LabelFile, NameReplacesTheExtensionOfAWavFileOnly) {
  EXPECT_EQ(LabelFileFor("/voice/a1.wav"), "/voice/a1.lbl");
  EXPECT_EQ(LabelFileFor("/data/a.b/x.wav"), "/data/a.b/x.lbl");
  EXPECT_EQ(LabelFileFor("/data/X.WAV"), "/data/X.lbl");
  EXPECT_EQ(LabelFileFor("/data/x.ipa"), std::nullopt);
  EXPECT_EQ(LabelFileFor(""), std::nullopt);
  EXPECT_STREQ(SaveLabelsRefusal(LabelSet{}, "/a.wav"), kNoMarkersToSave);
  EXPECT_STREQ(SaveLabelsRefusal(Sample(), ""), kSaveSoundFirst);
  EXPECT_STREQ(SaveLabelsRefusal(Sample(), "/a/x.ipa"), kSaveSoundFirst);
  // An empty string means that saving may go ahead; the extension is matched in any mix of case.
  EXPECT_STREQ(SaveLabelsRefusal(Sample(), "/a/x.Wav"), "");
}

TEST(LabelFile, SavedLabelsComeBackWhenTheSoundFileOpensAgain) {
  TempDir dir;
  const std::string wav = dir.File("s.1.wav");
  // Checked before saving, so that the later find can only come from the file written here.
  EXPECT_FALSE(LoadLabelsFor(wav).found);
  const auto path = LabelFileFor(wav);
  ASSERT_TRUE(SaveLabels(*path, Sample()));
  EXPECT_EQ(TempDir::Read(dir.File("s.1.lbl")).size(), 2576u);
  const LabelLoad load = LoadLabelsFor(wav);
  EXPECT_TRUE(load.found);
  EXPECT_EQ(load.set, Sample());
  // The labels of s.1.wav are not those of an IPA file of the same name.
  EXPECT_FALSE(LoadLabelsFor(dir.File("s.1.ipa")).found);
  // A folder that cannot be written keeps nothing and reports it.
  EXPECT_FALSE(SaveLabels(dir.File("missing/x.lbl"), Sample()));
}

TEST(LabelFile, SegmentWavIsTheMonoFileOfTheStretch) {
  std::vector<int16_t> signal = {1, -2, 3, -4, 5};
  // The stretch includes its start and excludes its end: {1, 4} takes −2, 3 and −4, which is 6
  // bytes of data.
  const auto bytes = SegmentWavBytes(signal, 16000, {1, 4});
  ASSERT_EQ(bytes.size(), 44u + 6);
  // The RIFF size leaves out the first 8 bytes of the file: 50 − 8 = 42.
  EXPECT_EQ(LoadLe32(&bytes[4]), 36u + 6);
  EXPECT_EQ(LoadLe32(&bytes[24]), 16000u);
  EXPECT_EQ(LoadLe32(&bytes[40]), 6u);
  EXPECT_EQ(static_cast<int16_t>(LoadLe16(&bytes[44])), -2);
  EXPECT_EQ(static_cast<int16_t>(LoadLe16(&bytes[48])), -4);
  EXPECT_EQ(SegmentWavBytes(signal, 16000, {3, 99}).size(), 44u + 4);  // kept inside the signal
}

}  // namespace
}  // namespace voxtrel::labels
