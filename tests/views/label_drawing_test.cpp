// The label editor's drawing: the waveform band, markers and labels in their tiers, the spectrogram of a
// short recording, the cursor line, inserted texts.
#include "views/label_drawing.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

#include "../platform/gui_fixture.h"
#include "../labels/plain_label_band.h"
#include "dsp/spectral_tables.h"

namespace voxtrel {
namespace {

constexpr int kW = 1040;

Rgb At(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return {static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)), static_cast<uint8_t>(qBlue(p))};
}

int CountColour(const QImage& image, int x0, int y0, int x1, int y1, Rgb colour) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) n += At(image, x, y) == colour;
  }
  return n;
}

class LabelDrawingTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    InitSpectralTables();
    image_ = QImage(kW, 440, QImage::Format_RGB32);
    image_.fill(Qt::white);
    canvas_ = std::make_unique<Canvas>(&image_);
  }
  QImage image_;
  std::unique_ptr<Canvas> canvas_;
};

TEST_F(LabelDrawingTest, WaveformBandOfAShortSignalStopsWhereItEnds) {
  // 500 samples of a square wave ±4000 at 2 spp: 250 columns, the rest of the band stays empty.
  std::vector<int16_t> signal(500);
  for (size_t i = 0; i < signal.size(); ++i) signal[i] = (i / 25) % 2 ? 4000 : -4000;
  const int32_t first = DrawWaveformBand(*canvas_, kW, 2.0, 300, signal, 11025, 10, 50, 200);
  EXPECT_EQ(first, 0);  // clamped: never before the signal
  EXPECT_EQ(At(image_, 19, 10), kBlack);              // frame
  EXPECT_EQ(At(image_, 100, 30), kBlack);             // zero line at (10 + 50)/2
  EXPECT_EQ(At(image_, 19, 49), kBlack);
  EXPECT_GT(CountColour(image_, 20, 10, 270, 50, kLabelWaveRed), 200);
  EXPECT_EQ(CountColour(image_, 272, 10, kW - 20, 50, kLabelWaveRed), 0);
}

TEST_F(LabelDrawingTest, MarkersAndLabelsInTheirTiers) {
  labels::LabelSet set;
  set.tiers[1].markers = {10'000, 30'000};
  set.tiers[1].labels = {{10'000, 30'000, "ab"}};
  const labels::PixelMap map{100.0, 0};
  DrawTierMarkers(*canvas_, set, map, kW);
  // Marker at x = 120 in tier 2 (y 260 … 299), orange 2 pixels each side.
  EXPECT_EQ(At(image_, 120, 270), kMarkerRed);
  EXPECT_EQ(At(image_, 118, 270), kMarkerOrange);
  EXPECT_EQ(At(image_, 122, 299), kMarkerOrange);
  EXPECT_EQ(At(image_, 120, 250), kWhite);  // not in tier 1
  DrawTierLabels(*canvas_, set, map, kW);
  // The segment's text centred at (120 + 320)/2 − 4·2 = 212, at y 270.
  EXPECT_GT(CountColour(image_, 205, 270, 240, 290, kBlack), 5);
  EXPECT_EQ(CountColour(image_, 20, 220, 200, 299, kBlack), 0);
}

TEST_F(LabelDrawingTest, WholeWindowOfAOneSecondRecording) {
  std::vector<int16_t> signal(11025);
  uint32_t noise = 7;
  for (size_t i = 0; i < signal.size(); ++i) {
    noise = noise * 1664525u + 1013904223u;
    signal[i] = static_cast<int16_t>(6000 * std::sin(i * 0.57) + static_cast<int>(noise >> 23) - 256);
  }
  labels::LabelView view = labels::OpenLabelView(kW, 11025);
  labels::LabelSet set;
  set.tiers[0].markers = {5000};
  const labels::LabelSpectrogram band =
      labels::ComputeLabelSpectrogram(signal, 11025, 6000, view.SamplesPerPixel(), view.first_sample, kW);
  // A window painted before: whatever the last view left in the bands is cleared.
  view.mode = labels::label_mode::kPainted;
  canvas_->FillRect(0, 0, kW, 440, Rgb{90, 90, 90});
  const labels::ScrollThumb thumb = DrawLabelWindow(*canvas_, {signal, 11025, 6000, &view, &set, &band});
  EXPECT_EQ(At(image_, kW - 25, 12), kWhite);   // waveform band above the curve
  EXPECT_EQ(At(image_, 700, 100), kWhite);      // spectrogram band past the signal
  EXPECT_EQ(At(image_, 500, 240), kWhite);      // tier 1
  EXPECT_EQ(thumb.left, 40);
  EXPECT_EQ(thumb.width, kW - 80);
  // Spectrogram columns for the 552 frames inside the signal, white beyond them.
  EXPECT_GT(CountColour(image_, 20, 60, 560, 177, kWhite), 0);
  int tinted = 0;
  for (int y = 60; y < 177; ++y) tinted += At(image_, 300, y).r == 255 && At(image_, 300, y).g < 255;
  EXPECT_GT(tinted, 20);
  // Past the signal's frames only the 2 and 4 kHz grid lines (every 512000/11025 = 46 rows from 178).
  for (int y = 60; y < 177; ++y) {
    EXPECT_EQ(At(image_, 700, y), y == 132 || y == 86 ? kLabelGridRed : kWhite) << y;
  }
  EXPECT_EQ(At(image_, 20 + 5000 * 1000 / 11025, 230), kMarkerRed);
  EXPECT_GT(CountColour(image_, 112, 408, 600, 428, kStatusRed), 10);  // the status line
}

// Row k of column j at (20 + j, 176 − k) in its level of red, a peak in blue over it, nothing past the
// columns.
TEST_F(LabelDrawingTest, SpectrogramLevelsAndPeaksLandOnTheirPixels) {
  labels::LabelSpectrogram band;
  band.columns.resize(600);
  for (size_t j = 0; j < band.columns.size(); ++j) {
    for (int k = 0; k < labels::kSpectrogramBandRows; ++k) band.columns[j].level[k] = static_cast<uint8_t>((j + 2 * k) % 256);
  }
  band.columns[10].peak_count = 1;
  band.columns[10].peak_hz[0] = 1000.0;  // row trunc(1000·256/11025) = 23
  DrawLabelSpectrogramBand(*canvas_, band, 11025, kW);
  const struct { int j, k; } cells[] = {{0, 0}, {0, 126}, {599, 0}, {599, 126}, {250, 60}, {10, 22}, {10, 24}};
  for (const auto& c : cells) {
    const uint8_t level = static_cast<uint8_t>((c.j + 2 * c.k) % 256);
    EXPECT_EQ(At(image_, 20 + c.j, 176 - c.k), (Rgb{255, level, level})) << c.j << "," << c.k;
  }
  EXPECT_EQ(At(image_, 30, 176 - 23), kLabelPeakBlue);
  EXPECT_EQ(At(image_, 620, 120), kWhite);  // past the columns
  EXPECT_EQ(At(image_, 19, 120), kBlack);   // the frame
  EXPECT_EQ(At(image_, 300, 177), kBlack);
}

// The band of a fixture drawn from the columns as computed, and from the columns of the plain computation
// (the whole stretch filtered at once): the same grey levels and peaks, pixel for pixel, unzoomed and zoomed.
TEST_F(LabelDrawingTest, SpectrogramPictureIsThatOfThePlainComputation) {
  std::vector<int16_t> signal(11025 * 40);
  uint32_t noise = 3;
  for (size_t i = 0; i < signal.size(); ++i) {
    noise = noise * 1664525u + 1013904223u;
    const double glide = 300.0 + 2000.0 * static_cast<double>(i) / static_cast<double>(signal.size());
    signal[i] = static_cast<int16_t>(7000 * std::sin(2 * M_PI * glide * static_cast<double>(i) / 11025) +
                                     static_cast<int>(noise >> 22) - 512);
  }
  for (const double spp : {signal.size() / 1000.0, 35.0}) {
    SCOPED_TRACE(spp);
    const auto fast = labels::ComputeLabelSpectrogram(signal, 11025, 7000, spp, 123'456, kW);
    const auto plain = labels::testing::PlainLabelBand(signal, 11025, 7000, spp, 123'456, kW);
    QImage drawn(kW, 440, QImage::Format_RGB32), expected(kW, 440, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    expected.fill(Qt::white);
    Canvas a(&drawn), b(&expected);
    DrawLabelSpectrogramBand(a, fast, 11025, kW);
    DrawLabelSpectrogramBand(b, plain, 11025, kW);
    int tinted = 0;
    for (int y = 50; y < 177; ++y) {
      for (int x = 20; x < kW - 20; ++x) {
        ASSERT_EQ(drawn.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
        tinted += qGreen(drawn.pixel(x, y)) < 200;
      }
    }
    EXPECT_GT(tinted, 1000);
  }
}

TEST_F(LabelDrawingTest, CursorLinePutsBackWhatItCovered) {
  canvas_->FillRect(0, 0, kW, 440, Rgb{10, 20, 30});
  CursorLine line;
  line.MoveTo(*canvas_, 100);
  EXPECT_EQ(At(image_, 100, 10), kCursorBlue);
  EXPECT_EQ(At(image_, 100, 379), kCursorBlue);
  EXPECT_EQ(At(image_, 100, 200), (Rgb{10, 20, 30}));  // the scroll bar is left alone
  line.MoveTo(*canvas_, 105);
  EXPECT_EQ(At(image_, 100, 50), (Rgb{10, 20, 30}));
  EXPECT_EQ(At(image_, 105, 50), kCursorBlue);
}

TEST_F(LabelDrawingTest, InsertedTextsInTheirSize) {
  const labels::InsertedText big{100, 15, "WWW", labels::insert_size::kLarge};
  const labels::InsertedText small{100, 100, "WWW", labels::insert_size::kSmall};
  DrawInsertedTexts(*canvas_, std::vector{big, small});
  const int big_ink = CountColour(image_, 95, 10, 200, 45, kBlack);
  const int small_ink = CountColour(image_, 95, 95, 200, 130, kBlack);
  EXPECT_GT(big_ink, small_ink);
  EXPECT_GT(small_ink, 0);
  EXPECT_EQ(CountColour(image_, 0, 0, kW, 14, kBlack), 0);  // nothing above the top
}

}  // namespace
}  // namespace voxtrel
