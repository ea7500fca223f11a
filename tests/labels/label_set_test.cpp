// The label tools' rules: markers, point and segment labels, the segment of a click, the buttons.
#include <gtest/gtest.h>

#include "labels/label_messages.h"
#include "labels/label_set.h"
#include "labels/label_view.h"

namespace voxtrel::labels {
namespace {

constexpr int32_t kCount = 100'000;
// 100 samples per pixel from sample 0: sample s is at x = s/100 + 20.
const PixelMap kMap{100.0, 0};
int X(int32_t s) { return kMap.PixelOf(s); }

TEST(LabelTools, MarkersAddedOutOfOrderAreStoredAscending) {
  Tier t;
  for (int32_t s : {30'000, 10'000, 20'000}) EXPECT_TRUE(AddMarker(t, X(s), kMap, kCount).changed);
  EXPECT_EQ(t.markers, (std::vector<int32_t>{10'000, 20'000, 30'000}));
}

TEST(LabelTools, AddMarkerNearAnotherIsRefusedAndTwoPixelsOffWalksOn) {
  Tier t;
  AddMarker(t, X(10'000), kMap, kCount);
  EXPECT_STREQ(AddMarker(t, X(10'000) + 1, kMap, kCount).message, kMarkerHere);
  EXPECT_STREQ(AddMarker(t, X(10'000) - 1, kMap, kCount).message, kMarkerHere);
  // Exactly two pixels off is neither "here" nor "to the right": the walk passes over it.
  EXPECT_TRUE(AddMarker(t, X(10'000) + 2, kMap, kCount).changed);
  EXPECT_TRUE(AddMarker(t, X(10'000) - 2, kMap, kCount).changed);
  EXPECT_EQ(t.markers.size(), 3u);
}

TEST(LabelTools, TwentyFirstMarkerAndLabelAreRefused) {
  Tier t;
  for (int i = 0; i < kTierSlots; ++i) ASSERT_TRUE(AddMarker(t, X(1000 + 4000 * i), kMap, kCount).changed);
  const ToolResult r = AddMarker(t, X(95'000), kMap, kCount);
  EXPECT_FALSE(r.changed);
  EXPECT_STREQ(r.message, "标志数已达20，不能再加！");
  for (int i = 0; i < kTierSlots; ++i) {
    ASSERT_TRUE(AddLabel(t, LabelTargetAt(t, X(1000 + 4000 * i), kMap, kCount), "a").changed);
  }
  EXPECT_STREQ(AddLabelRefusal(t), "标志数已达20，不能再加！");
  EXPECT_STREQ(AddLabel(t, LabelTargetAt(t, X(3000), kMap, kCount), "b").message, kTierFull);
  EXPECT_EQ(t.labels.size(), 20u);
}

TEST(LabelTools, SegmentAtClick) {
  Tier t;
  t.markers = {10'000, 20'000};
  struct Case {
    int x;
    Segment want;
  } cases[] = {
      {X(5'000), {0, 10'000}},              // before the first marker
      {X(15'000), {10'000, 20'000}},        // between two
      {X(10'000), {10'000, 20'000}},        // on a marker: the next one closes it
      {X(50'000), {20'000, kCount}},        // after the last
  };
  for (const Case& c : cases) EXPECT_EQ(SegmentAtClick(t, c.x, kMap, kCount), c.want) << c.x;
  EXPECT_EQ(SegmentAtClick(Tier{}, 300, kMap, kCount), (Segment{0, kCount}));
}

TEST(LabelTools, LabelsGuardTheMarkersTheyUse) {
  Tier t;
  t.markers = {10'000, 20'000, 30'000};
  // A point label on 20'000 and a segment label on [20'000, 30'000).
  ASSERT_TRUE(AddLabel(t, LabelTargetAt(t, X(20'000) + 2, kMap, kCount), "").changed);  // empty point: kept
  ASSERT_TRUE(AddLabel(t, LabelTargetAt(t, X(25'000), kMap, kCount), "ba").changed);
  EXPECT_FALSE(AddLabel(t, LabelTargetAt(t, X(15'000), kMap, kCount), "").changed);   // empty segment: nothing
  EXPECT_EQ(t.labels[0], (LabelRecord{20'000, 20'000, ""}));
  EXPECT_EQ(t.labels[1], (LabelRecord{20'000, 30'000, "ba"}));

  // Left of the point-labelled marker and inside the labelled segment: refused.
  EXPECT_STREQ(AddMarker(t, X(15'000), kMap, kCount).message, kLabelInSegment);
  EXPECT_STREQ(AddMarker(t, X(25'000), kMap, kCount).message, kLabelInSegment);
  EXPECT_STREQ(DeleteMarker(t, X(20'000), kMap, false).message, kMarkerHasLabel);
  EXPECT_STREQ(DeleteMarker(t, X(30'000), kMap, false).message, kMarkerHasLabel);
  EXPECT_TRUE(DeleteMarker(t, X(10'000) + 1, kMap, false).changed);
  EXPECT_FALSE(DeleteMarker(t, X(50'000), kMap, false).changed);  // no marker near: nothing
  EXPECT_STREQ(DeleteMarker(t, 100, kMap, true).message, kNoMarkers);

  // Delete near the marker takes the point label, between markers the segment label.
  EXPECT_TRUE(DeleteLabel(t, LabelTargetAt(t, X(20'000) - 2, kMap, kCount)).changed);
  EXPECT_EQ(t.labels.size(), 1u);
  EXPECT_FALSE(DeleteLabel(t, LabelTargetAt(t, X(5'000), kMap, kCount)).changed);
  EXPECT_TRUE(DeleteLabel(t, LabelTargetAt(t, X(28'000), kMap, kCount)).changed);
  EXPECT_TRUE(t.labels.empty());
}

TEST(LabelTools, MarkerRightOfTheLastNeverSplitsTheLastSegmentsLabel) {
  Tier t;
  t.markers = {10'000};
  AddLabel(t, LabelTargetAt(t, X(50'000), kMap, kCount), "tail");  // [10'000, SampleCount)
  EXPECT_STREQ(AddMarker(t, X(60'000), kMap, kCount).message, kLabelInSegment);
  // In a tier without markers, a label over the whole recording is guarded the same way.
  Tier empty;
  AddLabel(empty, LabelTargetAt(empty, X(50'000), kMap, kCount), "all");
  EXPECT_EQ(empty.labels[0], (LabelRecord{0, kCount, "all"}));
  EXPECT_STREQ(AddMarker(empty, X(60'000), kMap, kCount).message, kLabelInSegment);
}

TEST(LabelTools, TextsKeepTwelveBytesWithoutSplittingACharacter) {
  const std::string six = "\xB0\xA1\xB0\xA2\xB0\xA3\xB0\xA4\xB0\xA5\xB0\xA6";  // six GBK characters
  EXPECT_EQ(CutGbkText(six + "\xB0\xA7", kLabelTextBytes), six);
  EXPECT_EQ(CutGbkText("a" + six, kLabelTextBytes), "a" + six.substr(0, 10));
  EXPECT_EQ(CutGbkText("abcdefghijklmn", kLabelTextBytes), "abcdefghijkl");
}

TEST(LabelView, ExpandStopsBelowRateOver300AndShrinkStopsAtOne) {
  LabelSet set;
  LabelView v = OpenLabelView(1040, 22050 * 10);  // 220.5 spp
  int expansions = 0;
  for (;;) {
    const ButtonResult r = PressButton(v, label_button::kExpand, set, 22050);
    if (!r.Accepted()) {
      EXPECT_STREQ(r.refusal, kCannotExpand);
      break;
    }
    v = r.view;
    ++expansions;
  }
  EXPECT_EQ(expansions, 2);  // 220.5 → 110.25 → 55.1, which is below 73
  EXPECT_LT(v.SamplesPerPixel(), 73);
  EXPECT_STREQ(v.status, kStatusScroll);
  v.first_sample = 5000;
  v = PressButton(v, label_button::kShrink, set, 22050).view;
  EXPECT_EQ(v.zoom, 2);
  EXPECT_EQ(v.first_sample, 0);
  v = PressButton(v, label_button::kShrink, set, 22050).view;
  EXPECT_STREQ(v.status, kStatusZoom);
  EXPECT_STREQ(PressButton(v, label_button::kShrink, set, 22050).refusal, kCannotShrink);
}

TEST(LabelView, ToolButtonsNeedMarkersOrLabels) {
  LabelSet set;
  const LabelView v = OpenLabelView(1040, kCount);
  EXPECT_STREQ(PressButton(v, label_button::kAddLabel, set, 11025).refusal, kNoMarkerNoLabel);
  EXPECT_STREQ(PressButton(v, label_button::kDeleteLabel, set, 11025).refusal, kNoLabelToDelete);
  EXPECT_STREQ(PressButton(v, label_button::kPlaySegment, set, 11025).refusal, kNoMarkerNoPlay);
  EXPECT_STREQ(PressButton(v, label_button::kSaveSegment, set, 11025).refusal, kNoMarkerNoSave);
  const ButtonResult add = PressButton(v, label_button::kAddMarker, set, 11025);
  EXPECT_EQ(add.view.mode, label_mode::kAddMarker);
  EXPECT_STREQ(add.view.status, kStatusAddMarker);
  set.tiers[2].markers = {500};
  EXPECT_EQ(PressButton(v, label_button::kPlaySegment, set, 11025).view.mode, label_mode::kPlaySegment);
}

TEST(LabelView, TierRowsAndScrollBar) {
  EXPECT_EQ(TierAtClick(100, 230, 1040), 0);
  EXPECT_EQ(TierAtClick(100, 261, 1040), 1);
  EXPECT_EQ(TierAtClick(100, 301, 1040), 2);
  EXPECT_EQ(TierAtClick(100, 379, 1040), 3);
  EXPECT_EQ(TierAtClick(100, 380, 1040), -1);
  EXPECT_EQ(TierAtClick(20, 230, 1040), -1);

  LabelView v = OpenLabelView(1040, 110'250);
  EXPECT_EQ(ScrollClick(v, 1010, 187, 110'250, 11025), -1);  // zoom 1: no bar
  v.zoom = 4;  // V = 27'562
  EXPECT_EQ(ScrollClick(v, 1010, 187, 110'250, 11025), 22'050);  // right box: 2 s on
  v.first_sample = 80'000;
  EXPECT_EQ(ScrollClick(v, 1010, 187, 110'250, 11025), 110'250 - 27'562);  // not past the end
  EXPECT_EQ(ScrollClick(v, 30, 187, 110'250, 11025), 80'000 - 22'050);
  EXPECT_EQ(ScrollClick(v, 45, 187, 110'250, 11025), 80'000 - 27'562);  // left of the thumb: a screen back
  v.first_sample = 0;
  EXPECT_EQ(ScrollClick(v, 900, 187, 110'250, 11025), 27'562);  // right of the thumb: a screen on
  EXPECT_EQ(ScrollClick(v, 900, 170, 110'250, 11025), -1);
}

TEST(LabelView, FirstSampleNeverBeforeTheSignal) {
  // A 1 s recording at 11,025 Hz shown at the spectrogram's 20 spp over 1000 columns would start at −8975.
  EXPECT_EQ(ClampFirstSample(0, 1040, 20.0, 11'025), 0);
  EXPECT_EQ(ClampFirstSample(9000, 1040, 10.0, 15'000), 5000);
  EXPECT_EQ(ClampFirstSample(100, 1040, 10.0, 15'000), 100);
}

}  // namespace
}  // namespace voxtrel::labels
