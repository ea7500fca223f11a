// The frame analyses' pictures, read back pixel by pixel: the correction view's red image and track, the
// frame-parameter plot, the two-frame display's columns, the glottal wave's band and the consonant bars.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <vector>

#include "../dsp/test_signals.h"
#include "../platform/gui_fixture.h"
#include "dsp/fft.h"
#include "platform/canvas.h"
#include "views/correction_drawing.h"
#include "views/frame_band_drawing.h"
#include "views/frame_window_drawing.h"

namespace voxtrel {
namespace {

class FrameDrawing : public GuiTest {};

uint32_t Rgb24(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }

TEST_F(FrameDrawing, CorrectionTheImageIsRedOnWhiteAndTheTrackLiesWhereTheMappingSays) {
  frame::CorrectionImage image;
  image.width = 40;
  image.columns = 40;
  image.levels.assign(40 * frame::kCorrectionRows, 255);
  image.levels[10 * frame::kCorrectionRows + 80] = 0;  // column 10, row 80 pure red
  const QImage picture = CorrectionPicture(image);
  QImage surface(300, 520, QImage::Format_RGB32);
  surface.fill(Qt::white);
  {
    Canvas c(&surface);
    DrawCorrectionView(c, image, picture, frame::CorrectionKind::kCepstrum, 5, 11025, 280);
    std::vector<float> track(40, 60.0f);  // P = 60 at D = 1: y = 388
    track[30] = 0.0f;
    DrawCorrectionTrack(c, picture, track, frame::CorrectionKind::kCepstrum, 5, 1, 280);
  }
  EXPECT_EQ(Rgb24(surface, 30, 438 - 80), 0xFF0000u);
  EXPECT_EQ(Rgb24(surface, 35, 438 - 80), 0xFFFFFFu);
  EXPECT_EQ(Rgb24(surface, 20 + 5, 388), 0x6400C0u);
  // 100 Hz grid line of the cepstrum at 11025 Hz: y = 448 − 110.
  EXPECT_EQ(Rgb24(surface, 200, 338), 0u);
}

TEST_F(FrameDrawing, TwoFrameColumnsAndTicksAt16kHz) {
  InitSpectralTables();
  const auto s = testing::Vowel(16000, 16000, 80, {{700, 80}, {1200, 90}, {2600, 120}}, 12000);
  for (const bool voiced : {true, false}) {
    const frame::TwoFrames t = frame::ComputeTwoFrames({s, 16000, 4000, 9000, voiced, 6000});
    QImage surface(kFrameWindowWidth, kFrameWindowHeight, QImage::Format_RGB32);
    {
      Canvas c(&surface);
      DrawTwoFrames(c, t, voiced);
    }
    const int w = voiced ? 112 : 256;
    // The frame's right edge at x = W + 100, the green area inside it, none beyond.
    EXPECT_EQ(Rgb24(surface, w + 100, 100), 0u) << voiced;
    EXPECT_EQ(Rgb24(surface, 100, 150), 0x00DC00u) << voiced;
    // The last tick (3 or 8 kHz) at 100 + k·32.
    const int last = voiced ? 3 : 8;
    EXPECT_EQ(Rgb24(surface, 100 + last * 32, 112), 0u) << voiced;
  }
}

TEST_F(FrameDrawing, GlottalAxisAndConsonantBars) {
  QImage surface(700, 600, QImage::Format_RGB32);
  surface.fill(Qt::black);
  {
    Canvas c(&surface);
    std::vector<double> v(400, 0.0);
    DrawGlottalWave(c, v, 300, 16, 680, 600);
  }
  EXPECT_EQ(Rgb24(surface, 100, 270 + 165), 0x008000u);  // the axis only
  EXPECT_EQ(Rgb24(surface, 100, 300), 0xFFFFFFu);
  frame::ConsonantFrame f;
  f.energy[12] = 1.0;
  {
    Canvas c(&surface);
    DrawConsonantFrame(c, f, 300, 680, 600);
  }
  // Band 12's bar: x 150 … 160, 50 pixels high over y = 450.
  EXPECT_EQ(Rgb24(surface, 150, 401), 0u);
  EXPECT_EQ(Rgb24(surface, 150, 399), 0xFFFFFFu);
}

}  // namespace
}  // namespace voxtrel
