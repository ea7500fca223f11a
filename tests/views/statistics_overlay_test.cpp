/*
 * Draws onto an in-memory 1280 × 800 image and reads pixels back, once for a picked item's pitch
 * curve and once for the notes that depend on the mode. SetUp paints the image gray, so white
 * areas and text show what a call painted, and untouched gray shows that it drew nothing.
 */
#include "views/statistics_overlay.h"

#include <gtest/gtest.h>

#include "../platform/gui_fixture.h"
#include "dsp/band_curves.h"
#include "workspace/workspace.h"

namespace voxtrel {
namespace {

class StatisticsOverlayTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    image_ = QImage(1280, 800, QImage::Format_RGB32);
    image_.fill(Qt::gray);
    canvas_ = std::make_unique<Canvas>(&image_);
  }
  int Count(int l, int t, int r, int b, Rgb c) const {
    int n = 0;
    for (int y = t; y < b; ++y) {
      for (int x = l; x < r; ++x) n += canvas_->GetPixel(x, y) == c;
    }
    return n;
  }
  QImage image_;
  // Draws into image_, so it is declared after it and destroyed first.
  std::unique_ptr<Canvas> canvas_;
};

TEST_F(StatisticsOverlayTest, PickedItemRisesFollowsItsPitchAndDrops) {
  stats::PickedItem item;
  item.syllables.push_back({100, std::vector<int16_t>(30, 55)});  // 200 Hz at 11,025 Hz
  item.syllables.push_back({150, std::vector<int16_t>(20, 110)});  // 100 Hz
  OverlayLayout l;
  DrawPickedItem(*canvas_, item, l);
  // The syllable values are periods in samples: 11025 / 55 is about 200 Hz, 11025 / 110 about 100
  // Hz.
  const int y200 = PitchToY(55, 11025, 260, 395), y100 = PitchToY(110, 11025, 260, 395);
  EXPECT_EQ(canvas_->GetPixel(135, y200), kPickedItemPurple);
  EXPECT_EQ(canvas_->GetPixel(180, y100), kPickedItemPurple);
  EXPECT_EQ(canvas_->GetPixel(120, (y200 + 395) / 2), kPickedItemPurple);  // the rise at x = 20 + 100
  EXPECT_EQ(canvas_->GetPixel(149, (y200 + 395) / 2), kPickedItemPurple);  // the drop at the last column
  // The first syllable ends at column 20 + 100 + 30 - 1 = 149 and the second starts at 20 + 150 =
  // 170.
  EXPECT_EQ(Count(150, 100, 170, 400, kPickedItemPurple), 0);              // nothing in the gap
}

TEST_F(StatisticsOverlayTest, NotesOfTheRunsModes) {
  OverlayLayout l;
  DrawStatisticsNotes(*canvas_, mode::PitchStatisticsEntered, l);
  EXPECT_EQ(canvas_->GetPixel(25, 800 - 5), kWhite);  // the lower band is cleared
  EXPECT_GT(Count(30, 395 + 50, 400, 395 + 66, kBlack), 50);
  EXPECT_EQ(Count(30, 395 + 70, 1200, 395 + 170, kBlack), 0);
  DrawStatisticsNotes(*canvas_, mode::StatisticsDisplay, l);
  EXPECT_GT(Count(30, 395 + 150, 600, 395 + 166, kBlack), 50);
  // Gray again, so white left by the earlier calls cannot hide what this mode does.
  image_.fill(Qt::gray);
  DrawStatisticsNotes(*canvas_, mode::Waveform, l);
  EXPECT_EQ(canvas_->GetPixel(25, 790), (Rgb{160, 160, 164}));
}

}  // namespace
}  // namespace voxtrel
