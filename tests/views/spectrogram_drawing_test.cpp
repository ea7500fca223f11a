/*
 * Draws spectrograms of synthetic tones and vowels into an in-memory image and checks pixels,
 * colour counts and the returned grey levels. The usual path is to fill a SpectrogramDrawInput,
 * build window_ for the same frame length and call DrawSpectrogram. RecordOf then joins input and
 * result into the record that reshading and formant overlay work from, so those calls must follow
 * a drawing. The fixture's image, signal and window are shared between its helpers and the test
 * body. Smaller tests exercise the frequency readout, the crosshair and the curve plotter without
 * drawing a spectrogram.
 */
#include "views/spectrogram_drawing.h"

#include <cmath>
#include <memory>
#include <vector>

#include <QImage>
#include <gtest/gtest.h>

#include "../platform/gui_fixture.h"
#include "../dsp/test_signals.h"
#include "dsp/fft.h"

namespace voxtrel {
namespace {

constexpr double kTestPi = 3.14159265358979323846;
constexpr int kWidth = 1016;  // the single window's client area
constexpr int kHeight = 420;
constexpr Rgb kRed{255, 0, 0};

// The phase starts at zero and samples are rounded, not truncated. The amplitude must stay within
// 32767, since the cast to int16_t does no clamping.
std::vector<int16_t> Tone(int count, double hz, int rate, double amplitude) {
  std::vector<int16_t> s(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    s[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * kTestPi * hz * i / rate)));
  }
  return s;
}

class SpectrogramDrawingTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    // The spectral tables are set up before the test body runs, so tests can draw without
    // preparing them.
    InitSpectralTables();
    image_ = QImage(kWidth, kHeight, QImage::Format_RGB32);
    // White is the untouched state: tests that look for restored or undrawn pixels compare against
    // it.
    image_.fill(Qt::white);
    canvas_ = std::make_unique<Canvas>(&image_);
  }

  // A wide-band spectrogram of a tone at 16000 Hz, as command 170 sets it up.
  SpectrogramDrawInput ToneInput(int rate = 16000, double hz = 2000) {
    // Replaces signal_, and window_ further down, so a second call changes the data an earlier
    // input was set up with. The signal lasts two seconds and the view covers it whole.
    signal_ = Tone(rate * 2, hz, rate, 8000);
    SpectrogramDrawInput in;
    in.signal = signal_;
    in.sample_rate = rate;
    in.view_length = static_cast<int32_t>(signal_.size());
    in.amplitude_peak = 5090;
    in.sel_start = 1000;
    in.sel_end = 1000 + rate / 2;
    in.mode = spectrogram_mode::kWideBand;
    // Integer division: 16000 Hz gives 45 samples and 22050 Hz gives 62, while rates up to 12000
    // Hz use 32.
    in.frame_length = rate <= 12000 ? 32 : rate / 352;
    in.gain = 4.7;
    // The window has to match in.frame_length; a test that sets another length must build window_
    // again before drawing.
    BuildWindow(in.frame_length, kSineWindow, window_);
    return in;
  }

  Rgb At(int x, int y) const { return canvas_->GetPixel(x, y); }
  // Scans whole rows from top up to but not including bottom, so neighbouring ranges don't count a
  // row twice.
  int CountColour(Rgb colour, int top = 0, int bottom = kHeight) const {
    int n = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = 0; x < kWidth; ++x) n += At(x, y) == colour;
    }
    return n;
  }

  // Declared before canvas_, which holds a pointer to it: members are destroyed in reverse order,
  // so the canvas goes first.
  QImage image_;
  std::unique_ptr<Canvas> canvas_;
  std::vector<int16_t> signal_;
  AnalysisWindow window_{};
};

TEST_F(SpectrogramDrawingTest, ToneDrawsItsDarkestRowAtItsBin) {
  const SpectrogramDrawInput in = ToneInput();
  const SpectrogramDrawResult r = DrawSpectrogram(*canvas_, in, window_);
  EXPECT_EQ(r.plot.plot_left, 20);
  EXPECT_EQ(r.plot.plot_right, kWidth - 20);
  ASSERT_TRUE(r.grey_written);
  // Picture row k lies at y = 275 − k and shows the store's level; the tone's bin is 2000·512/16000 = 64.
  const int j = 300, x = 20 + j;
  for (int k = 0; k < 256; ++k) {
    const Rgb p = At(x, 275 - k);
    // Grey pixels have three equal components, so this skips nothing but the grid colour.
    if (p == kRed) continue;  // a grid line
    EXPECT_EQ(p, (Rgb{static_cast<uint8_t>(r.grey[j * 256 + k]), static_cast<uint8_t>(r.grey[j * 256 + k]),
                      static_cast<uint8_t>(r.grey[j * 256 + k])}))
        << k;
  }
  // The store keeps 256 levels per column, one column after another, so column 300 starts at index
  // 76800.
  const int16_t* col = r.grey.data() + j * 256;
  // Low levels are dark. Several neighbouring rows can share the lowest level and min_element
  // returns the first of them, so the run is followed to its end and its middle compared with the
  // bin.
  const int first = static_cast<int>(std::min_element(col, col + 256) - col);
  int last = first;
  while (last < 255 && col[last + 1] == col[first]) ++last;
  EXPECT_EQ((first + last) / 2, 64);
  // Row 150 is about 4690 Hz, far from the 2000 Hz tone, and must be clearly lighter.
  EXPECT_GT(At(x, 275 - 150).r, At(x, 275 - 64).r + 100);
}

TEST_F(SpectrogramDrawingTest, GridAt22050HzEveryTwoKilohertz) {
  SpectrogramDrawInput in = ToneInput(22050, 3000);
  DrawSpectrogram(*canvas_, in, window_);
  // The offsets are not multiples of one rounded step: four steps of 46 would give 184, but the
  // fourth line lies at 185.
  for (int m : {46, 92, 138, 185, 231}) EXPECT_EQ(At(500, 280 - m), kRed) << m;
  EXPECT_NE(At(500, 280 - 47), kRed);
  // The labels stand left of the plot, in the margin: "2K" at (1, 229), "10" at (1, 44).
  auto inked = [&](int top) {
    for (int y = top; y < top + 16; ++y) {
      for (int x = 1; x < 19; ++x) {
        if (At(x, y) == kBlack) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(inked(275 - 46));
  EXPECT_TRUE(inked(275 - 231));
}

TEST_F(SpectrogramDrawingTest, WaterfallDrawsLinesAndNoGrid) {
  SpectrogramDrawInput in = ToneInput();
  in.style = kWaterfallStyle;
  const SpectrogramDrawResult r = DrawSpectrogram(*canvas_, in, window_);
  // The waterfall has its own column layout, and it leaves the grey store unwritten, as the last
  // check shows.
  EXPECT_EQ(r.span.column_count, 100);
  EXPECT_EQ(r.span.columns_per_second, 300);
  EXPECT_EQ(CountColour(kRed), 0);
  EXPECT_GT(CountColour(kWaterfallGreen, 0, 280), 1000);
  // The first line starts on y = 279 at x = 24; the lines move 2 right and 2 up: nothing lies below the
  // first line's base.
  EXPECT_EQ(At(24, 279 - 1), kWaterfallGreen);
  EXPECT_EQ(CountColour(kWaterfallGreen, 280, 300), 0);
  EXPECT_FALSE(r.grey_written);
}

TEST_F(SpectrogramDrawingTest, WaveformStripDependsOnTheMainWindowHeight) {
  struct Case {
    int client_height;
    bool hints;
    bool strip;
  };
  // At 400 the hints decide: on, they suppress the strip; off, it is drawn. At 800 it is drawn
  // even with hints on.
  for (const Case& c : {Case{800, true, true}, Case{480, false, false}, Case{400, true, false},
                        Case{400, false, true}}) {
    // Without this, green left by the previous case would be counted in a case that expects no
    // strip.
    image_.fill(Qt::white);
    SpectrogramDrawInput in = ToneInput();
    in.client_height = c.client_height;
    in.hints_on = c.hints;
    DrawSpectrogram(*canvas_, in, window_);
    EXPECT_EQ(CountColour(kStripGreen, 300, kHeight) > 100, c.strip) << c.client_height << " " << c.hints;
  }
}

TEST_F(SpectrogramDrawingTest, KeysDAndLReshadeTheStoreAndTheCepstrumIsLeftAlone) {
  SpectrogramDrawInput in = ToneInput();
  SpectrogramDrawResult r = DrawSpectrogram(*canvas_, in, window_);
  const SpectrogramRecord record = RecordOf(in, r);
  // A working copy: shading changes levels in place, and r.grey keeps those of the first drawing.
  std::vector<int16_t> store = r.grey;
  const int before = store[300 * 256 + 100];
  // Starts from a cell that is not already full white, so the darkening is tried on a shaded one.
  ASSERT_LT(before, 255);
  ASSERT_TRUE(ShadeSpectrogram(*canvas_, record, store, ShadeDirection::kDarker));
  EXPECT_EQ(store[300 * 256 + 100], ShadeLevel(before, ShadeDirection::kDarker));
  EXPECT_EQ(At(20 + 300, 275 - 100).r, store[300 * 256 + 100]);

  // Each refused record differs from the accepted one in a single field, so the refusal can be put
  // down to that field. A refusal must leave both store and picture as they were.
  SpectrogramRecord cepstrum = record;
  cepstrum.mode = spectrogram_mode::kCepstrum;
  const QImage copy = image_.copy();
  const std::vector<int16_t> kept = store;
  EXPECT_FALSE(ShadeSpectrogram(*canvas_, cepstrum, store, ShadeDirection::kLighter));
  SpectrogramRecord waterfall = record;
  waterfall.style = kWaterfallStyle;
  EXPECT_FALSE(ShadeSpectrogram(*canvas_, waterfall, store, ShadeDirection::kLighter));
  EXPECT_EQ(store, kept);
  EXPECT_EQ(image_, copy);
}

TEST_F(SpectrogramDrawingTest, FormantOverlayOnlyWhileTheViewIsUnchanged) {
  SpectrogramDrawInput in = ToneInput();
  // The vowel has the same 32000 samples as the tone it replaces, so view_length still fits.
  signal_ = testing::Vowel(32000, 16000, 128, {{1000, 80}, {2500, 120}}, 9000);
  in.signal = signal_;
  const SpectrogramDrawResult r = DrawSpectrogram(*canvas_, in, window_);
  const SpectrogramRecord record = RecordOf(in, r);
  // The stale view comes first, while the picture holds no overlay; after a successful overlay the
  // zero count would prove nothing.
  EXPECT_FALSE(OverlayFormants(*canvas_, record, in.signal, in.amplitude_peak, in.view_length + 1, window_));
  EXPECT_EQ(CountColour(kOverlayGreen), 0);
  ASSERT_TRUE(OverlayFormants(*canvas_, record, in.signal, in.amplitude_peak, in.view_length, window_));
  // The first formant, 1000 Hz, shows at row 32 across the columns.
  auto green_near = [&](int x, int row) {
    // Two rows either way are allowed, because an estimated formant need not fall exactly on the
    // computed row.
    for (int d = -2; d <= 2; ++d) {
      if (At(x, 277 - row - d) == kOverlayGreen) return true;
    }
    return false;
  };
  EXPECT_TRUE(green_near(20 + 500, 32));
  EXPECT_TRUE(green_near(20 + 900, 80));
}

TEST_F(SpectrogramDrawingTest, ShortSelectionOverlayUsesTheWidenedColumns) {
  // 44100 Hz, a 3000-sample selection: the spectrogram covers one second. The overlay must put its points
  // where the columns were drawn, over the whole second, not squeeze them into the first 3000 samples.
  const int rate = 44100;
  signal_ = std::vector<int16_t>(rate * 2, 0);
  const auto vowel = testing::Vowel(rate, rate, 300, {{1000, 80}, {2500, 120}}, 9000);
  std::copy(vowel.begin(), vowel.begin() + rate / 2, signal_.begin() + rate / 2);  // silent first half second
  SpectrogramDrawInput in;
  in.signal = signal_;
  in.sample_rate = rate;
  in.view_length = rate * 2;
  in.amplitude_peak = 2500;
  in.sel_start = 0;
  in.sel_end = 3000;
  in.mode = spectrogram_mode::kWideBand;
  in.frame_length = rate / 352;
  BuildWindow(in.frame_length, kSineWindow, window_);
  const SpectrogramDrawResult r = DrawSpectrogram(*canvas_, in, window_);
  // The selection of 3000 samples is widened to 44100, and RecordOf must carry this span on to the
  // overlay.
  EXPECT_EQ(r.span.sel_end, rate);
  const SpectrogramRecord record = RecordOf(in, r);
  ASSERT_TRUE(OverlayFormants(*canvas_, record, in.signal, in.amplitude_peak, in.view_length, window_));
  // 11.6 is cut to row 11; the search of two rows either way below absorbs the fraction.
  const int row = static_cast<int>(1000.0 * 512 / rate);
  // The vowel starts at column 487; the overlay's frames of 1102 samples reach it from column 462 on.
  int vowel_points = 0, silent_points = 0;
  for (int x = 20; x < kWidth - 20; ++x) {
    for (int d = -2; d <= 2; ++d) {
      // The split is at x = 20 + 487 − 30 = 477, or column 457, just before the first frames that
      // reach the vowel. The conditional yields the counter itself, so the increment lands on one
      // of the two. Points squeezed into 3000 samples would fall in about the first 66 columns and
      // count as silent.
      if (At(x, 277 - row - d) == kOverlayGreen) ++(x < 20 + 974 / 2 - 30 ? silent_points : vowel_points);
    }
  }
  EXPECT_GT(vowel_points, 300);  // the second half of the second
  EXPECT_EQ(silent_points, 0);
}

TEST_F(SpectrogramDrawingTest, FrequencyReadout) {
  // The readout needs just plot, mode and rate here, so the record is filled by hand.
  SpectrogramRecord r;
  r.sample_rate = 16000;
  r.plot = SpectrogramPlot(kWidth, kSinglePlacement);
  struct Case {
    int mode, rate, x, y;
    bool inside;
    int value;
  };
  // In mode 11 the values fit (280 − y)·16000/512 cut to an integer: 256 rows give 8000, 3 rows
  // give 93. In mode 14 they fit the rate divided by 277 − y, halved in the 44100 Hz case:
  // 44100/100/2 = 220. At x = 10 the point is left of the plot.
  for (const Case& c : {Case{11, 16000, 100, 24, true, 8000}, Case{11, 16000, 100, 277, true, 93},
                        Case{11, 16000, 100, 278, false, 0}, Case{11, 16000, 10, 100, false, 0},
                        Case{14, 16000, 100, 260, true, 16000 / 17}, Case{14, 16000, 100, 261, false, 0},
                        Case{14, 44100, 100, 177, true, 44100 / 100 / 2}}) {
    r.mode = c.mode;
    r.sample_rate = c.rate;
    const FrequencyReadout f = ReadFrequency(r, c.x, c.y, false);
    EXPECT_EQ(f.inside, c.inside) << c.mode << " " << c.y;
    // Outside the plot the value is not checked; the zeros in the table are fillers.
    if (c.inside) {
      EXPECT_EQ(f.value, c.value) << c.mode << " " << c.y;
    }
  }
  r.mode = 11;
  r.sample_rate = 16000;
  // With the flag set the text ends in two blanks; 93 is padded to four places.
  EXPECT_EQ(ReadFrequency(r, 100, 24, true).text, "该点频率 = 8000  ");
  EXPECT_EQ(ReadFrequency(r, 100, 277, false).text, "该点频率 =   93");
}

TEST_F(SpectrogramDrawingTest, CrosshairPutsBackWhatItCovered) {
  // Neighbouring pixels get different blues from 1 to 255, so a background put back at the wrong
  // column would show.
  for (int x = 0; x < kWidth; ++x) canvas_->SetPixel(x, 100, Rgb{0, 0, static_cast<uint8_t>(x % 255 + 1)});
  const QImage before = image_.copy();
  Crosshair cross;
  cross.MoveTo(*canvas_, 200, 100);
  EXPECT_EQ(At(210, 100), kCrosshairColour);
  EXPECT_EQ(At(200, 80), kCrosshairColour);
  EXPECT_NE(At(200, 100), kCrosshairColour);  // the centre is left open
  EXPECT_NE(At(200, 79), kCrosshairColour);
  // Each move has to restore the old background before saving the new one. Two moves in a row also
  // show that the saved pixels are renewed.
  cross.MoveTo(*canvas_, 400, 150);
  cross.MoveTo(*canvas_, 600, 200);
  // Only the last cross remains; everything the others covered is back.
  for (int x = 150; x < 450; ++x) EXPECT_EQ(At(x, 100), Rgb(before.pixel(x, 100) >> 16 & 255, before.pixel(x, 100) >> 8 & 255, before.pixel(x, 100) & 255)) << x;
  EXPECT_EQ(At(400, 140), kWhite);
  EXPECT_EQ(At(610, 200), kCrosshairColour);
}

TEST_F(SpectrogramDrawingTest, PalatogramViewReadsNothingPastTheView) {
  // The same picture whether the samples behind the view are silent or not, and the signal is untouched.
  const int rate = 11025, w = 1260;
  std::vector<int16_t> quiet_tail = Tone(rate * 3, 1500, rate, 6000);
  std::vector<int16_t> loud_tail = quiet_tail;
  const int32_t view_length = rate * 2;
  std::fill(quiet_tail.begin() + view_length, quiet_tail.end(), 0);
  QImage pictures[2];
  for (int i = 0; i < 2; ++i) {
    QImage image(w + 20, 800, QImage::Format_RGB32);
    image.fill(Qt::white);
    Canvas canvas(&image);
    SpectrogramDrawInput in;
    in.signal = i == 0 ? quiet_tail : loud_tail;
    in.sample_rate = rate;
    in.view_length = view_length;
    in.amplitude_peak = 3800;
    in.frame_length = 32;
    in.gain = 4.7;
    BuildWindow(32, kSineWindow, window_);
    // Taken before the call, so that any write to the samples during drawing is noticed.
    const auto copy = std::vector<int16_t>(in.signal.begin(), in.signal.end());
    const SpectrogramDrawResult r = DrawPalatogramSpectrogram(canvas, in, w, view_length, window_);
    EXPECT_TRUE(r.energies_written);
    EXPECT_FALSE(r.energy_db.empty());
    // 1040 · 0.238… is 247.6, cut to 247 columns per second.
    EXPECT_EQ(r.span.columns_per_second, static_cast<int>(1040 * 0.23809523809523808));
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(), in.signal.begin()));
    pictures[i] = image;
  }
  // The inputs differ solely behind view_length, so equal pictures mean that the tail had no
  // influence.
  EXPECT_EQ(pictures[0], pictures[1]);
  // The tone shows at its row, 1500·512/11025 = 69, in the picture drawn at (20, 133): y = 388 − 69.
  EXPECT_LT(QColor(pictures[0].pixel(20 + 200, 133 + 255 - 69)).red(), 128);
}

TEST_F(SpectrogramDrawingTest, SpectrumCurvePlotter) {
  std::vector<double> v(256, 30.0);
  v[10] = 500.0;
  // The plotter draws with the pen selected on the canvas, so the caller chooses the colour first.
  canvas_->SelectPen(PenStyle::kSolid, 1, kSpectrumCurveRed);
  PlotSpectrumCurve(*canvas_, 300, 129, v);
  // A value of 30 lies 30 rows above the base line: 129 − 30 = 99. The 500 at index 10 is limited
  // to 120, which gives y = 9.
  EXPECT_EQ(At(350, 99), kSpectrumCurveRed);
  EXPECT_EQ(At(310, 9), kSpectrumCurveRed);  // at most 120 pixels above the base line
  EXPECT_NE(At(310, 8), kSpectrumCurveRed);
  EXPECT_EQ(At(555, 110), kSpectrumCurveRed);  // the closing line down to (555, 129)
  // A second, lower curve is not hidden by the first.
  std::vector<double> low(256, 10.0);
  canvas_->SelectPen(PenStyle::kSolid, 1, kBlack);
  PlotSpectrumCurve(*canvas_, 300, 129, low);
  EXPECT_EQ(At(350, 119), kBlack);
}

}  // namespace
}  // namespace voxtrel
