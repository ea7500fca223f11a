#include "workspace/scroll_bar.h"

#include <gtest/gtest.h>

namespace voxtrel {
namespace {

TEST(ScrollBar, ThumbGeometry) {
  // One screen at 11,025 Hz is 136,710 samples; four screens give a thumb of a quarter of the track.
  const int32_t four_screens = 4 * 136710;
  struct Case {
    int32_t count, view_start;
    ScrollThumb thumb;
  } cases[] = {
      {50000, 0, {0, 1219}},             // fits on one screen
      {0, 0, {0, 1219}},                 // nothing loaded
      {four_screens, 0, {0, 305}},
      {four_screens, 136710, {305, 305}},
      {four_screens, 3 * 136710, {914, 305}},  // pulled back to ClientWidth − width − 41
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ThumbFor(1260, 11025, c.count, c.view_start), c.thumb) << c.count << " " << c.view_start;
  }
}

TEST(ScrollBar, HitPartsAndDrag) {
  const ScrollThumb thumb{305, 305};  // drawn from 335 to 640
  struct Case {
    int x;
    StripPart part;
  } cases[] = {{18, StripPart::kOutside},      {25, StripPart::kEndButton},  {30, StripPart::kEndButton},
               {31, StripPart::kBeforeThumb}, {334, StripPart::kBeforeThumb}, {335, StripPart::kThumb},
               {640, StripPart::kThumb},      {641, StripPart::kAfterThumb},  {1248, StripPart::kAfterThumb},
               {1249, StripPart::kEndButton}, {1261, StripPart::kEndButton},  {1262, StripPart::kOutside}};
  for (const Case& c : cases) EXPECT_EQ(HitScrollStrip(thumb, 1260, c.x), c.part) << c.x;

  EXPECT_EQ(FollowThumb(thumb, 1260, 400, 450), 355);
  EXPECT_EQ(FollowThumb(thumb, 1260, 400, 0), 0);
  EXPECT_EQ(FollowThumb(thumb, 1260, 400, 5000), 914);  // the right end stops at ClientWidth − 11
  EXPECT_EQ(ViewStartForThumb(305, 4 * 136710, 1260), 306 * 546840 / 1221);
  EXPECT_EQ(ViewStartForThumb(1219, 1572864, 1260), 1571575);  // no overflow on the full store
  EXPECT_EQ(ViewStartForThumb(10, 0, 1260), 0);
}

}  // namespace
}  // namespace voxtrel
