#include "views/main_bands.h"

#include <cmath>
#include <vector>

#include <QImage>
#include <gtest/gtest.h>

#include "../platform/gui_fixture.h"

namespace voxtrel {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 11025;
constexpr int kN = 110;  // samples per top-band column at 11,025 Hz
constexpr Rgb kGrid{128, 0, 0};
constexpr Rgb kQtGray{160, 160, 164};  // Qt::gray, the surface before drawing

std::vector<int16_t> Sine(int count, int period, double amplitude) {
  std::vector<int16_t> x(count);
  for (int i = 0; i < count; ++i) x[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * kPi * i / period)));
  return x;
}

// The bands at the layout of a 1280 × 1024 screen, on a surface of (ClientWidth + 20) × ClientHeight.
class BandsTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    image_ = QImage(1280, 800, QImage::Format_RGB32);
    image_.fill(Qt::gray);  // so that what a band clears shows
    canvas_ = std::make_unique<Canvas>(&image_);
    in_.sample_rate = kRate;
    in_.detail_step = 11;
    in_.client_width = 1260;
    in_.client_height = 800;
    in_.middle_height = 260;
    in_.detail_top = 395;
  }
  // A full view of a 1000-amplitude sine with one period per column (so every column is alike).
  void LoadSine(int seconds = 20) {
    signal_ = Sine(kRate * seconds, kN, 1000);
    in_.signal = signal_;
    in_.view_length = std::min<int>(signal_.size(), 1240 * kRate / 100);
  }
  Rgb At(int x, int y) const { return canvas_->GetPixel(x, y); }
  // Pixels in [l, r) × [t, b) of colour c.
  int Count(int l, int t, int r, int b, Rgb c) const {
    int n = 0;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) n += At(x, y) == c;
    return n;
  }
  int CountNot(int l, int t, int r, int b, Rgb c) const { return (r - l) * (b - t) - Count(l, t, r, b, c); }

  QImage image_;
  std::unique_ptr<Canvas> canvas_;
  std::vector<int16_t> signal_;
  BandInputs in_;
};

TEST_F(BandsTest, OverviewFrameCurveAndAxis) {
  LoadSine();
  in_.curve_kind = curve_kind::kAmplitude;
  in_.hints_on = false;
  const BandCurves curves = DrawOverview(*canvas_, in_, 2);
  ASSERT_EQ(curves.columns, 136710 / kN);  // 1242: n is 110, not 110.25
  // Frame (19, 10)–(1261, 105).
  for (int y : {10, 50, 104}) {
    EXPECT_EQ(At(19, y), kBlack) << y;
    EXPECT_EQ(At(1260, y), kBlack) << y;
  }
  EXPECT_EQ(At(1261, 50), kWhite);  // erased, outside the frame
  EXPECT_EQ(At(700, 10), kBlack);
  // Amplitude curve: every column 637, peak 637, d = 9: y = 104 − 70.
  const int y = 104 - curves.amplitude_peak / (curves.amplitude_peak / 70);
  EXPECT_EQ(y, 34);
  EXPECT_EQ(At(700, y), kCurveColor);
  EXPECT_EQ(At(700, y + 1), kWhite);
  EXPECT_EQ(At(700, y - 1), kWhite);
  // Time ticks from (x, 104) up to (x, 91) at 120, 220 …
  EXPECT_EQ(At(220, 95), kBlack);
  EXPECT_EQ(At(220, 91), kBlack);
  EXPECT_EQ(At(220, 89), kWhite);
  EXPECT_EQ(At(221, 95), kWhite);
  // SelStart (red) over SelEnd (purple), both at x = 20 for marks at 0.
  EXPECT_EQ(At(20, 50), kMarkRed);
  // The pitch panel is not drawn with erase mode 2.
  EXPECT_EQ(At(19, 200), kWhite);
}

TEST_F(BandsTest, OverviewCurveKindsOnSilence) {
  signal_.assign(kRate * 3, 0);
  in_.signal = signal_;
  in_.view_length = kRate * 3;
  in_.hints_on = false;
  struct Case {
    int kind, y;
    Rgb color;
  };
  for (const Case& c : {Case{0, 104, kCurveColor}, Case{1, 104, kCurveColor}, Case{2, 60, kEnvelopeColor}}) {
    image_.fill(Qt::gray);
    in_.curve_kind = c.kind;
    const BandCurves curves = DrawOverview(*canvas_, in_, 2);
    EXPECT_EQ(curves.amplitude_peak, 0);
    EXPECT_EQ(At(150, c.y), c.color) << c.kind;
    // Flat: nothing of the curve's colour above or below its line.
    EXPECT_EQ(Count(21, 11, 1259, c.y, c.color) + Count(21, c.y + 1, 1259, 104, c.color), 0) << c.kind;
  }
}

TEST_F(BandsTest, EnergyCurveStaysInTheBand) {
  // Loud in the middle, silent at both edges: the edge columns lie below the minimum of the inner ones.
  signal_ = Sine(kRate * 3, kN, 1000);
  std::fill(signal_.begin(), signal_.begin() + 3 * kN, 0);
  std::fill(signal_.end() - 5 * kN, signal_.end(), 0);
  in_.signal = signal_;
  in_.view_length = signal_.size();
  in_.curve_kind = curve_kind::kLogEnergy;
  DrawOverview(*canvas_, in_, 2);
  EXPECT_EQ(Count(19, 105, 1261, 135, kCurveColor), 0);
  EXPECT_EQ(At(21, 104), kCurveColor);
}

TEST_F(BandsTest, ShortSignalGetsOnlyTheFrame) {
  signal_ = Sine(1999, kN, 1000);
  in_.signal = signal_;
  in_.view_length = 1999;
  const BandCurves curves = DrawOverview(*canvas_, in_, 1);
  EXPECT_EQ(curves.amplitude_peak, 0);
  EXPECT_EQ(At(19, 50), kBlack);
  EXPECT_EQ(CountNot(20, 11, 1260, 104, kWhite), 0);
  EXPECT_EQ(At(19, 200), kWhite);  // no pitch panel
}

TEST_F(BandsTest, HintsFollowHintsOnAndIpaTexts) {
  LoadSine(3);
  in_.curve_kind = curve_kind::kEnvelope;
  const std::vector<float> pitch(300, 100.0f);
  in_.pitch_line = pitch;
  struct Case {
    bool hints, ipa;
    bool top, detail, pitch;
  };
  for (const Case& c : {Case{true, false, true, true, true}, Case{false, false, false, false, false},
                        Case{true, true, false, true, true}}) {
    SCOPED_TRACE(std::to_string(c.hints) + std::to_string(c.ipa));
    image_.fill(Qt::gray);
    in_.hints_on = c.hints;
    in_.ipa_text_shown = c.ipa;
    const BandCurves curves = DrawOverview(*canvas_, in_, 1);
    DrawDetail(*canvas_, in_, curves, DetailDivisor(curves.amplitude_peak), false);
    // The top hint at (30, 15) and the value label at (620, 15): above the envelope, which reaches y = 30.
    canvas_->SelectFont(16, 0, "宋体");
    EXPECT_EQ(CountNot(30, 15, 30 + canvas_->TextWidth(kEnvelopeHint), 29, kWhite) > 0, c.top);
    EXPECT_EQ(CountNot(620, 15, 700, 29, kWhite) > 0, c.top);
    // The detail hint at (50, 420), the marking hint at (150, 780).
    EXPECT_EQ(CountNot(50, 420, 50 + canvas_->TextWidth(kDetailHint), 436, kWhite) > 0, c.detail);
    EXPECT_EQ(CountNot(150, 780, 450, 796, kWhite) > 0, c.detail);
    // The pitch hints at (150, 138) and (100, 375).
    EXPECT_EQ(CountNot(150, 138, 150 + canvas_->TextWidth(kPitchHint), 154, kWhite) > 0, c.pitch);
    EXPECT_EQ(CountNot(100, 375, 400, 391, kWhite) > 0, c.pitch);
    // The left labels and the time axis are drawn regardless.
    EXPECT_EQ(At(120, 95), kBlack);
  }
}

TEST_F(BandsTest, IpaItemsInTheTopBandWithinTheView) {
  LoadSine(3);
  in_.ipa_text_shown = true;
  in_.ipa_items = {{kRate, "a"}, {-kRate, "i"}, {100 * kRate, "u"}};
  DrawOverview(*canvas_, in_, 1);
  EXPECT_GT(Count(120, 12, 140, 32, kIpaBlue), 0);  // one second in: column 100
  EXPECT_EQ(Count(0, 0, 1280, 135, kIpaBlue) , Count(120, 12, 140, 32, kIpaBlue));
}

TEST_F(BandsTest, DetailWaveformZeroLineAndScale) {
  LoadSine();
  in_.hints_on = false;
  const BandCurves curves = DrawOverview(*canvas_, in_, 1);
  const int g0 = DetailDivisor(curves.amplitude_peak);
  const int baseline = DrawDetail(*canvas_, in_, curves, g0, false);
  EXPECT_EQ(baseline, 607);
  // Frame (19, 415)–(1261, 800).
  EXPECT_EQ(At(19, 415), kBlack);
  EXPECT_EQ(At(19, 799), kBlack);
  EXPECT_EQ(At(1260, 600), kBlack);
  EXPECT_EQ(At(700, 415), kBlack);
  EXPECT_EQ(At(700, 799), kBlack);
  // Zero line over the waveform from 1259 down to 21.
  for (int x : {21, 600, 1259}) EXPECT_EQ(At(x, baseline), kBlack) << x;
  // The waveform reaches ±1000 / g, g = g0 / 2 on this tall screen.
  const int g = g0 / 2;
  EXPECT_EQ(g0, 637 / 18);
  int top = 10000, bottom = -1;
  for (int y = 416; y < 799; ++y)
    for (int x = 20; x < 1260; ++x)
      if (At(x, y) == kWaveGreen) top = std::min(top, y), bottom = std::max(bottom, y);
  EXPECT_EQ(top, baseline - 1000 / g);
  EXPECT_EQ(bottom, baseline + 1000 / g);
  // Without decoration the top band keeps its own curve colour.
  EXPECT_EQ(Count(20, 11, 1260, 104, kWaveGreen), 0);
}

TEST_F(BandsTest, DetailStepOneDrawsEverySample) {
  // 100 Hz rate gives one sample per detail column: a square wave of period 2 draws full-height zigzags.
  signal_.assign(5000, 0);
  for (size_t i = 0; i < signal_.size(); ++i) signal_[i] = i % 2 ? 900 : -900;
  in_.signal = signal_;
  in_.sample_rate = 1000;
  in_.detail_step = DetailStepFor(1000, 100);
  in_.view_length = 5000;
  in_.hints_on = false;
  ASSERT_EQ(in_.detail_step, 1);
  const BandCurves curves = DrawOverview(*canvas_, in_, 1);
  DrawDetail(*canvas_, in_, curves, 100, true);
  const int high = 607 - 900 / 50, low = 607 + 900 / 50;
  EXPECT_GT(Count(290, high, 310, high + 1, kWaveGreen), 5);
  EXPECT_GT(Count(290, low, 310, low + 1, kWaveGreen), 5);
  EXPECT_EQ(Count(20, 416, 1260, high, kWaveGreen) + Count(20, low + 1, 1260, 799, kWaveGreen), 0);
}

TEST_F(BandsTest, DecorationMarksRangeAndRaisedSelection) {
  LoadSine();
  in_.curve_kind = curve_kind::kAmplitude;
  in_.hints_on = false;
  in_.sel_start = 0;
  in_.sel_end = 300 * kRate / 100;  // column 300
  in_.left_mark = 1100;          // detail column 100
  in_.right_mark = 2200;         // detail column 200
  const BandCurves curves = DrawOverview(*canvas_, in_, 1);
  const int baseline = DrawDetail(*canvas_, in_, curves, DetailDivisor(curves.amplitude_peak), true);
  // The detail band covers w = 1240 · 100 · 11 / 11025 = 123 top columns: green there, and the blue end
  // line at column 13530 · 100 / 11025 = 122. The raise moved both up by 4 rows.
  EXPECT_EQ(At(100, 34 - 4), kWaveGreen);
  EXPECT_EQ(At(200, 34 - 4), kCurveColor);
  EXPECT_EQ(At(142, 70), kMarkBlue);
  EXPECT_EQ(At(142, 34 - 4), kMarkBlue);
  // Raised selection: the frame's top edge at y = 6 over columns 0 … 300, not after.
  EXPECT_EQ(At(20 + 150, 6), kBlack);
  EXPECT_EQ(At(20 + 300, 6), kMarkPurple);  // the SelEnd line is part of the block
  EXPECT_EQ(At(20 + 301, 6), kWhite);
  EXPECT_EQ(At(20 + 400, 10), kBlack);
  // Mark lines in the detail band from baseline − 50 to baseline + 49.
  EXPECT_EQ(At(120, baseline - 50), kMarkRed);
  EXPECT_EQ(At(120, baseline + 49), kMarkRed);
  EXPECT_NE(At(120, baseline + 50), kMarkRed);
  EXPECT_EQ(At(220, baseline - 50), kMarkBlue);
  // The editing range in purple between them, nothing of it outside.
  EXPECT_GT(Count(121, 416, 220, 799, kMarkPurple), 100);
  EXPECT_EQ(Count(221, 416, 1259, 799, kMarkPurple), 0);
  EXPECT_EQ(Count(21, 416, 120, 799, kMarkPurple), 0);
}

TEST_F(BandsTest, EqualMarksDrawBlueOverRedWithoutRange) {
  LoadSine();
  in_.left_mark = in_.right_mark = 1100;
  const BandCurves curves = DrawOverview(*canvas_, in_, 1);
  const int baseline = DrawDetail(*canvas_, in_, curves, DetailDivisor(curves.amplitude_peak), true);
  EXPECT_EQ(At(120, baseline - 50), kMarkBlue);
  EXPECT_EQ(Count(21, 416, 1259, 799, kMarkRed), 0);
  EXPECT_EQ(Count(21, 416, 1259, 799, kMarkPurple), 0);
}

TEST_F(BandsTest, PitchPointsAtPitchToY) {
  LoadSine(3);
  std::vector<float> dots(300, 80.0f), line(300, 100.0f);
  dots[10] = 0.0f;
  line[50] = 0.0f;  // unvoiced: the line breaks
  in_.pitch_dots = dots;
  in_.pitch_line = line;
  const int y_dot = PitchToY(80.0, kRate, 260, 395);
  const int y_line = PitchToY(100.0, kRate, 260, 395);
  ASSERT_NE(y_dot, y_line);
  for (bool hints : {true, false}) {
    SCOPED_TRACE(hints);
    image_.fill(Qt::gray);
    in_.hints_on = hints;
    DrawPitchCurve(*canvas_, in_, 300);
    // Frame (19, 135)–(1261, 395) and the grid at 512 … 64 Hz.
    EXPECT_EQ(At(19, 135), kBlack);
    EXPECT_EQ(At(19, 394), kBlack);
    for (int y : {187, 239, 291, 343}) EXPECT_EQ(At(600, y), kGrid) << y;
    EXPECT_EQ(At(25, y_dot), hints ? kWaveGreen : kWhite);
    EXPECT_EQ(At(30, y_dot), hints ? kWaveGreen : kWhite);
    EXPECT_EQ(At(30, y_dot - 1), kWhite);
    EXPECT_EQ(At(30, y_line), kPitchLineRed);
    EXPECT_EQ(At(30, y_line + 1), hints ? kPitchLineRed : kWhite);  // 2-pixel pen with hints
    EXPECT_EQ(At(70, y_line), kWhite);                               // column 50 is unvoiced
    EXPECT_EQ(At(60, y_line), kPitchLineRed);
    EXPECT_EQ(At(20 + 310, y_line), kWhite);                         // only 300 columns
  }
  EXPECT_EQ(At(20 + 10, y_dot), kWhite);
}

TEST_F(BandsTest, PitchAxisLabelsChangeNotThePoints) {
  LoadSine(3);
  std::vector<float> line(300, 100.0f);
  in_.pitch_line = line;
  DrawPitchCurve(*canvas_, in_, 300);
  const QImage hertz = image_.copy();
  in_.pitch_axis_semitones = true;
  DrawPitchCurve(*canvas_, in_, 300);
  // Inside the panel (but for the key name) nothing moved; the labels left of it changed.
  EXPECT_EQ(hertz.copy(60, 136, 1199, 258), image_.copy(60, 136, 1199, 258));
  EXPECT_NE(hertz.copy(0, 130, 19, 265), image_.copy(0, 130, 19, 265));
}

TEST_F(BandsTest, SmallPanelBelowTwoHundred) {
  LoadSine(3);
  in_.client_height = 600;
  in_.middle_height = 150;
  in_.detail_top = 285;
  std::vector<float> line(300, kRate / 64.0f);
  in_.pitch_line = line;
  DrawPitchCurve(*canvas_, in_, 300);
  EXPECT_EQ(At(19, 135), kBlack);
  EXPECT_EQ(At(19, 284), kBlack);
  EXPECT_EQ(At(200, 285 - 29), kPitchLineRed);  // 64 Hz lies 29 rows above DetailTop
  EXPECT_EQ(At(1000, 285 - 125), kGrid);
}

TEST_F(BandsTest, ReadoutWritesTextsAndReturnsTheCursorColumn) {
  LoadSine(3);
  std::vector<float> line(300, 100.0f);
  in_.pitch_line = line;
  image_.fill(Qt::white);
  EXPECT_EQ(ShowPitchReadout(*canvas_, in_, 5513), 70);  // column 50
  EXPECT_GT(CountNot(1175, 341, 1280, 395, kWhite), 0);
  // Far past the signal and the track: zero texts, no crash.
  EXPECT_EQ(ShowPitchReadout(*canvas_, in_, 10'000'000), 20 + 10'000'000 * 100 / kRate);
}

TEST_F(BandsTest, SilentEmptyAndDegenerateViewsDrawWithoutCrash) {
  signal_.assign(kRate * 2, 0);
  in_.signal = signal_;
  in_.view_length = kRate * 2;
  std::vector<float> line(10, -1.0f);
  in_.pitch_line = line;
  in_.pitch_dots = line;
  in_.left_mark = 100;
  in_.right_mark = 20000;
  in_.sel_end = 20000;
  for (int kind : {0, 1, 2}) {
    in_.curve_kind = kind;
    const BandCurves curves = DrawOverview(*canvas_, in_, 1);
    EXPECT_EQ(curves.amplitude_peak, 0);
    EXPECT_EQ(DrawDetail(*canvas_, in_, curves, DetailDivisor(curves.amplitude_peak), true), 607);
  }
  // Rate 0 and a zero step.
  in_.sample_rate = 0;
  in_.detail_step = 0;
  BandCurves curves = DrawOverview(*canvas_, in_, 1);
  DrawDetail(*canvas_, in_, curves, 0, true);
  DrawPitchCurve(*canvas_, in_, 300);
  ShowPitchReadout(*canvas_, in_, 0);
  // ViewLength 0: the detail band draws nothing, not even its frame.
  in_.sample_rate = kRate;
  in_.view_length = 0;
  image_.fill(Qt::gray);
  curves = DrawOverview(*canvas_, in_, 0);
  EXPECT_EQ(DrawDetail(*canvas_, in_, curves, 1, true), 607);
  EXPECT_EQ(At(19, 600), kQtGray);
  // An empty signal.
  in_.signal = {};
  DrawOverview(*canvas_, in_, 1);
}

TEST_F(BandsTest, InputsFromTheWorkspace) {
  auto ws = std::make_unique<Workspace>();
  const std::vector<int16_t> sine = Sine(kRate * 30, kN, 1000);
  std::copy(sine.begin(), sine.end(), ws->SignalBuffer.begin());
  ws->SampleCount = static_cast<int32_t>(sine.size());
  ws->ViewStart = 5 * kRate;
  UpdateViewLength(*ws);
  ws->SelStart = ws->ViewStart;
  ws->DetailStep = DetailStepFor(kRate, 100);
  ws->HintsOn = 0;
  ws->PitchCurve.fill(PitchNotComputed);
  ws->PitchCurve[500] = 100.0f;  // the first column of the view: 5 s at 100 columns per second
  const BandInputs in = BandInputsFromWorkspace(*ws);
  EXPECT_EQ(in.signal.size(), sine.size());
  EXPECT_EQ(in.view_length, 1240 * kRate / 100);
  EXPECT_EQ(in.detail_step, 11);
  EXPECT_FALSE(in.hints_on);
  ASSERT_FALSE(in.pitch_line.empty());
  EXPECT_EQ(in.pitch_line[0], 100.0f);
  const BandCurves curves = DrawOverview(*canvas_, in, 1);
  EXPECT_NEAR(curves.amplitude_peak, 637, 1);
  EXPECT_EQ(DrawDetail(*canvas_, in, curves, DetailDivisor(curves.amplitude_peak), true), ws->DetailBaseline);
}

TEST_F(BandsTest, BevelledBoxes) {
  image_.fill(Qt::white);
  DrawBevelBox(*canvas_, 10, 10, 60);  // (10, 10)–(60, 31)
  EXPECT_EQ(At(10, 10), kBlack);
  EXPECT_EQ(At(59, 30), kBlack);
  EXPECT_EQ(At(60, 20), kWhite);
  EXPECT_EQ(At(11, 20), kLightEdge);
  EXPECT_EQ(At(30, 11), kLightEdge);
  EXPECT_EQ(At(30, 29), kDarkEdge);
  EXPECT_EQ(At(58, 20), kDarkEdge);
  EXPECT_EQ(At(30, 20), kBevelGrey);
  DrawCaptionBox(*canvas_, 100, 10, 200, "基频");  // (100, 10)–(201, 36)
  EXPECT_EQ(At(100, 10), kBlack);
  EXPECT_EQ(At(200, 35), kBlack);
  EXPECT_EQ(At(190, 20), kCaptionGrey);
  EXPECT_EQ(Count(101, 11, 200, 35, kWhite), 0);
  EXPECT_GT(Count(110, 14, 150, 32, kBlack), 10);  // the text
}

}  // namespace
}  // namespace voxtrel
