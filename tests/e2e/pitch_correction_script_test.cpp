// The pitch-correction views in the real window (script mode): the strokes of the mouse that rewrite the
// pitch curve, the Z key that takes a pair back, the Up key that changes the harmonic the rows stand for,
// and the menu that offers both views once there is a signal.
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "voxtrel_script.h"
#include "workspace/command_codes.h"

namespace voxtrel::testing {
namespace {

constexpr int kRate = 11025;  // decimation 1: row r of harmonic n is a period of n·1024/r samples

bool Has(const std::vector<int>& codes, int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

std::vector<double> Curve(const QJsonObject& dump) {
  std::vector<double> v;
  for (const auto& x : dump["PitchCurve"].toArray()) v.push_back(x.toDouble());
  return v;
}

TEST(PitchCorrectionScript, StrokesRewriteThePitchCurveAndZTakesThemBack) {
  Session s;
  const std::string wav = s.Path("tone.wav");
  WriteWav(wav, kRate, 1, Tone(kRate, 2.0));
  // Columns 20 … 60 (x 40 … 80) from row 128 (y 310) to row 160 (y 278) with harmonic 5: 40 → 32 samples.
  const ScriptResult r = s.Run("dump none.json\nopen " + wav + "\ndump open.json\ncommand 40042\n" +
                               "save-image main view.png\nmouse left 40 310\nmouse left 80 278\n" +
                               "save-image main drawn.png\ndump drawn.json\nkey Z\ndump undone.json\n" +
                               "key Up\nmouse left 100 310\nmouse left 120 310\nmouse right 130 310\n" +
                               "mouse left 140 310\ndump sixth.json\ncommand 40108\ndump cepstrum.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;

  for (int code : {kCorrectPitchNarrowBand, kCorrectPitchCepstrum}) {
    EXPECT_FALSE(Has(Ints(s.Dump("none.json"), "enabled"), code)) << code;
    EXPECT_TRUE(Has(Ints(s.Dump("open.json"), "enabled"), code)) << code;
  }

  const std::vector<double> before = Curve(s.Dump("open.json"));
  const QJsonObject drawn_dump = s.Dump("drawn.json");
  EXPECT_EQ(Int(drawn_dump, "AnalysisMode"), 10);
  const std::vector<double> drawn = Curve(drawn_dump);
  ASSERT_GT(drawn.size(), 130u);
  ASSERT_NEAR(before[40], kRate / 200.0, 1.5);  // the tone's own period before the stroke
  EXPECT_NEAR(drawn[20], 40.0, 0.01);
  EXPECT_NEAR(drawn[40], 5 * 1024 / 144.0, 0.01);
  EXPECT_NEAR(drawn[60], 32.0, 0.01);
  EXPECT_EQ(drawn[19], before[19]);
  EXPECT_EQ(drawn[61], before[61]);
  // The track line over the reference changed where the stroke went.
  EXPECT_NE(s.Image("view.png").copy(40, 189, 41, 250), s.Image("drawn.png").copy(40, 189, 41, 250));

  // Z clears the pair's columns (unvoiced) and nothing else.
  const std::vector<double> undone = Curve(s.Dump("undone.json"));
  for (int c = 20; c <= 60; ++c) EXPECT_EQ(undone[c], 0.0) << c;
  EXPECT_EQ(undone[19], before[19]);
  EXPECT_EQ(undone[61], before[61]);

  // With harmonic 6 row 128 is 48 samples; the right button ended the stroke, so the click after it only
  // starts a new one.
  const std::vector<double> sixth = Curve(s.Dump("sixth.json"));
  for (int c = 80; c <= 100; ++c) EXPECT_NEAR(sixth[c], 6 * 1024 / 128.0, 0.01) << c;
  for (int c = 101; c <= 125; ++c) EXPECT_EQ(sixth[c], before[c]) << c;

  EXPECT_EQ(Int(s.Dump("cepstrum.json"), "AnalysisMode"), 28);
}

// A corrected track is the file's pitch once saved: reopened, the file brings the corrected columns back.
TEST(PitchCorrectionScript, ACorrectedTrackSurvivesASaveAndReopen) {
  Session s;
  const std::string wav = s.Path("tone.wav");
  WriteWav(wav, kRate, 1, Tone(kRate, 2.0));
  const ScriptResult r = s.Run("open " + wav + "\ncommand 40042\nmouse left 40 310\nmouse left 80 278\n" +
                               "dump drawn.json\nanswer yes\ncommand 120\nopen " + wav + "\ndump reopened.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const std::vector<double> drawn = Curve(s.Dump("drawn.json"));
  const QJsonObject reopened_dump = s.Dump("reopened.json");
  EXPECT_EQ(Int(reopened_dump, "PitchLoaded"), 1);
  const std::vector<double> reopened = Curve(reopened_dump);
  ASSERT_GT(reopened.size(), 61u);
  for (int c = 20; c <= 60; ++c) EXPECT_NEAR(reopened[c], drawn[c], 1e-3) << c;
  EXPECT_NEAR(reopened[40], 5 * 1024 / 144.0, 0.01);
}

}  // namespace
}  // namespace voxtrel::testing
