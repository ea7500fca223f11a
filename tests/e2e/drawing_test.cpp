// Pictures as the user sees them: texts that must not stand on lines or on each other, traces that must
// stay in their frames, and areas that must be painted. Each test reads the pixels of a saved picture.
#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "voxtrel_script.h"

namespace voxtrel::testing {
namespace {

constexpr int kRate = 11025;
const QRgb kGreen = qRgb(0, 128, 0);
const QRgb kFrameBlack = qRgb(0, 0, 0);

int CountIf(const QImage& image, int l, int t, int r, int b, const std::function<bool(QRgb)>& test) {
  int n = 0;
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) n += test(image.pixel(x, y) | 0xff000000u);
  return n;
}
bool Dark(QRgb c) { return qGray(c) < 128; }

const std::string kDemoMarked = "open " + DemoPath() + "\nmouse left 40 50\nmouse right 240 50\n";

TEST(Drawing, TopBandUnitHintsAndRaisedSelection) {
  Session s;
  const ScriptResult r = s.Run(kDemoMarked + "save-image main m.png\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QImage m = s.Image("m.png");
  // "T(秒)" at the right end: no 12-second tick (x = 1220) runs into it, and the frame's right edge
  // (x = ClientWidth = 1260) is whole beside it.
  EXPECT_EQ(CountIf(m, 1220, 101, 1221, 104, Dark), 0);
  EXPECT_EQ(CountIf(m, 1260, 80, 1261, 104, [](QRgb c) { return c == kFrameBlack; }), 24);
  EXPECT_GT(CountIf(m, 1200, 85, 1260, 101, Dark), 30);  // the unit is there
  // The selection 40 … 240 is raised by 4 pixels, the hint at (30, 15) is not: nothing of its (black)
  // glyphs shows in the rows between the band's top line and the text, and the text is there.
  EXPECT_EQ(CountIf(m, 42, 11, 238, 15, [](QRgb c) { return c == kFrameBlack; }), 0);
  // The blue line at the end of the detail stretch (x = 162) still runs through the hint's rows.
  EXPECT_EQ(CountIf(m, 162, 11, 163, 31, [](QRgb c) { return c == qRgb(0, 0, 255); }), 20);
  EXPECT_GT(CountIf(m, 42, 15, 238, 31, Dark), 200);
  EXPECT_EQ(CountIf(m, 42, 6, 238, 7, Dark), 238 - 42);  // the raised top line (blue where the detail stretch ends)
}

TEST(Drawing, PitchPanelLabelsAndReadoutStayClear) {
  Session s;
  // The amplitude curve (its "0" label in the top band's margin), the semitone axis (key D), and the readout
  // of a point of the pitch panel.
  const ScriptResult r = s.Run("open " + DemoPath() + "\ncommand 40041\nkey D\nmove 200 250\n" +
                               "save-image main m.png\ndump d.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ASSERT_EQ(Int(s.Dump("d.json"), "CurveKind"), 0);
  const QImage m = s.Image("m.png");
  // The margin labels end left of the frames' left edge (x = 19): no black glyph pixel right of it, and the
  // edge itself whole.
  const auto black = [](QRgb c) { return c == kFrameBlack; };
  EXPECT_EQ(CountIf(m, 20, 11, 27, 104, black), 0);
  EXPECT_EQ(CountIf(m, 20, 136, 27, 394, black), 0);
  EXPECT_EQ(CountIf(m, 19, 10, 20, 105, black), 95);
  EXPECT_EQ(CountIf(m, 19, 135, 20, 395, black), 260);
  // The lowest grid line of the panel is the 0-semitone (64 Hz) line, labelled "  0" at (2, y − 8); the key
  // name "C调" stands above the line right of that label, not on it.
  int line = 0;
  for (int y = 390; y > 140 && line == 0; --y) {
    if (m.pixel(600, y) == qRgb(128, 0, 0)) line = y;
  }
  ASSERT_GT(line, 0);
  EXPECT_EQ(CountIf(m, 20, line - 16, 27, line - 8, Dark), 0);
  EXPECT_GT(CountIf(m, 27, line - 16, 70, line, Dark), 30);
  // The readout "音强=…db" / "音高=…Hz" ends inside the panel: its frame's right edge (x = 1260) is whole.
  EXPECT_EQ(CountIf(m, 1260, 345, 1261, 394, [](QRgb c) { return c == kFrameBlack; }), 394 - 345);
  EXPECT_GT(CountIf(m, 1150, 355, 1260, 394, Dark), 100);
}

TEST(Drawing, SpectrumWindowStripStaysInItsFrame) {
  Session s;
  // Clicks far above a quiet tone: the mean amplitude (and so the strip's scale) stays small.
  std::vector<int16_t> x(3 * kRate);
  for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<int16_t>(i % 1100 == 0 ? 30000 : 800 * std::sin(i * 0.085));
  WriteWav(s.Path("clicks.wav"), kRate, 1, x);
  const ScriptResult r = s.Run("open " + s.Path("clicks.wav") + "\nmouse left 40 50\nmouse right 240 50\n" +
                               "answer no\ncommand 170\nsave-image tool w.png\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QImage w = s.Image("w.png");
  const auto green = [](QRgb c) { return c == kGreen; };
  // The strip's frame runs from y = 300 to the bottom − 21; nothing green above or below it.
  EXPECT_GT(CountIf(w, 20, 301, w.width() - 20, w.height() - 21, green), 1000);
  EXPECT_EQ(CountIf(w, 0, 280, w.width(), 300, green), 0);
  EXPECT_EQ(CountIf(w, 0, w.height() - 20, w.width(), w.height(), green), 0);
}

TEST(Drawing, WaterfallCaptionLeavesNothingOfTheGreyOneBefore) {
  Session s;
  // A grey spectrogram in the left half, then a waterfall in the same half.
  const ScriptResult r = s.Run(kDemoMarked + "answer yes\nanswer yes\ncommand 170\nanswer-text 286 ok\ncommand 215\n" +
                               "mouse left 40 50\nmouse right 240 50\nanswer yes\ncommand 170\nsave-image tool w.png\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QImage w = s.Image("w.png");
  // "采样频率=11025　语谱显示: 立体图" ends near x = 290; the grey caption's "移动鼠标显示指向点频率" stood
  // beyond it.
  EXPECT_GT(CountIf(w, 30, 281, 290, 297, Dark), 100);
  EXPECT_EQ(CountIf(w, 300, 281, 505, 297, Dark), 0);
}

TEST(Drawing, ScrollBarInFrequencyPitchModeAndWhiteBelowTheBands) {
  Session s;
  const ScriptResult r = s.Run("open " + DemoPath() + "\nanswer no\ncommand 40005\nsave-image main m.png\n" +
                               "dump d.json\nsave-image window win.png\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ASSERT_EQ(Int(s.Dump("d.json"), "AnalysisMode"), 16);
  // The scroll strip below the top band: the bevelled grey boxes of the scroll bar.
  const QImage m = s.Image("m.png");
  EXPECT_GT(CountIf(m, 20, 105, 1260, 125, [](QRgb c) { return c == qRgb(192, 192, 192); }), 1000);
  // The window is the screen's height, the drawing area 800 rows: what lies below it is white as well.
  const QImage win = s.Image("win.png");
  ASSERT_GT(win.height(), 900);
  EXPECT_EQ(NonWhite(win, 0, win.height() - 100, win.width(), win.height()), 0);
}

}  // namespace
}  // namespace voxtrel::testing
