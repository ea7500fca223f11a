// The frame window as the user sees it in the real window (script mode): the frame parameters at the
// cursor and how they follow it, the two-frame comparison at the marks, the long-term average spectrum and
// its save button, and the refusals of each.
#include <QImage>
#include <QJsonArray>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../dsp/test_signals.h"
#include "voxtrel_script.h"

namespace voxtrel::testing {
namespace {

// Drives the real window with short command scripts and judges each run by what it leaves behind:
// JSON dumps, saved pictures and data files. The helpers synthesise a tone, a vowel or noise, and
// the WAV must be written before Session::Run because the script opens it by path. Run finishes
// the whole script before the checks start, so a state to be compared has to be dumped under its
// own name at the right point in the script. In the waveform clicks at row 50, column 20 is time
// zero and 100 columns make a second, so column 120 is 1.00 s.
constexpr int kRate = 11025;
// The windows opened by commands 212, 40089 and 40090 all report this title, so it proves that a
// window is open but not which one; the pixel checks have to tell them apart.
const char kTitle[] = "帧参数（LTA 谱）/波形";

// Counts exact matches only, so blended edge pixels are left out. Setting the alpha bits makes a
// pixel comparable with qRgb, whose alpha is always 0xff. A null image counts as 0.
int CountColor(const QImage& image, QRgb color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) | 0xff000000u) == color;
  return n;
}

// The whole text must match, not a part of it; the caption is not looked at. A dump without
// messages gives false.
bool Shown(const QJsonObject& dump, const std::string& text) {
  for (const auto& m : dump["messages"].toArray())
    if (m.toObject()["text"].toString().toStdString() == text) return true;
  return false;
}

// The file name is fixed, so a second call in one session writes to the same path: an earlier Run
// must be over before the next tone is made.
std::string ToneWav(const Session& s, double seconds) {
  const std::string path = s.Path("tone.wav");
  WriteWav(path, kRate, 1, Tone(kRate, seconds));
  return path;
}

// One second of white noise at 16000 Hz (an /s/ of sorts).
std::vector<int16_t> Hiss(int rate) {
  std::vector<int16_t> samples;
  // Clamping comes before the cast because a value outside the int16_t range would not survive it:
  // a noise value of 6 gives 36000 and is held at 32000.
  for (double v : WhiteNoise(rate, 7)) samples.push_back(static_cast<int16_t>(std::clamp(v * 6000, -32000.0, 32000.0)));
  return samples;
}

// An /a/ at 120 Hz: a spectrum with formants for the frames to show.
std::string VowelWav(const Session& s, double seconds) {
  const std::string path = s.Path("a.wav");
  const int n = static_cast<int>(seconds * kRate);
  // The period is a floating-point 91.875 samples; integer division would cut it to 91 and raise
  // the pitch to about 121 Hz.
  WriteWav(path, kRate, 1, Vowel(n, kRate, kRate / 120.0, {{700, 60}, {1220, 90}, {2600, 120}}, 14000));
  return path;
}

TEST(FrameWindowScript, FrameParametersFollowTheCursor) {
  Session s;
  // The window is opened once, at column 120. The second click sends no command, so a changed
  // second picture means the open window followed the cursor by itself.
  const ScriptResult r = s.Run("open " + VowelWav(s, 3.0) + "\nmouse left 120 50\ncommand 212\n" +
                               "save-image tool a.png\ndump a.json\nmouse left 170 50\nsave-image tool b.png\n" +
                               "dump b.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QJsonObject a = s.Dump("a.json");
  EXPECT_EQ(a["toolWindow"].toString().toStdString(), kTitle);
  EXPECT_EQ(Int(a, "AnalysisMode"), 1);
  const QImage one = s.Image("a.png"), two = s.Image("b.png");
  ASSERT_EQ(one.size(), QSize(800, 230));
  EXPECT_GT(CountColor(one, qRgb(200, 0, 0)), 100);  // the narrow-band spectrum
  EXPECT_GT(CountColor(one, qRgb(0, 0, 0)), 100);    // the LPC spectrum and the texts
  // The tone is the same everywhere: only the position written in the window tells that it moved.
  EXPECT_EQ(Int(s.Dump("b.json"), "SelStart"), 150 * kRate / 100);
  EXPECT_NE(one, two);
}

TEST(FrameWindowScript, FrameParametersNeedAWholeFrameAfterTheCursor) {
  Session s;
  // One second: the frame is 220 samples, so the cursor must stay before sample 10805.
  const ScriptResult r = s.Run("open " + ToneWav(s, 1.0) + "\nmouse left 119 50\ncommand 212\ndump late.json\n" +
                               "mouse left 118 50\ncommand 212\ndump last.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QJsonObject late = s.Dump("late.json"), last = s.Dump("last.json");
  ASSERT_GE(Int(late, "SelStart"), kRate - kRate / 50);
  EXPECT_EQ(late["toolWindow"].toString(), "");
  // This refusal is silent: no window opens and no message is told.
  EXPECT_TRUE(late["messages"].toArray().isEmpty());
  ASSERT_LT(Int(last, "SelStart"), kRate - kRate / 50);
  EXPECT_EQ(last["toolWindow"].toString().toStdString(), kTitle);
}

TEST(FrameWindowScript, TwoFramesAreComparedAtTheMarksOnly) {
  Session s;
  const ScriptResult r =
      s.Run("open " + VowelWav(s, 3.0) + "\ncommand 40089\ndump refused.json\nmouse left 120 600\n" +
            "mouse right 220 600\nanswer yes\ncommand 40089\nsave-image tool two.png\ndump two.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QJsonObject refused = s.Dump("refused.json");
  EXPECT_TRUE(Shown(refused, "在波形图中用鼠标左、右键选择要比较的两帧位置"));
  EXPECT_EQ(refused["toolWindow"].toString(), "");
  const QJsonObject two = s.Dump("two.json");
  EXPECT_EQ(two["toolWindow"].toString().toStdString(), kTitle);
  EXPECT_EQ(Int(two, "AnalysisMode"), 1);
  EXPECT_GT(CountColor(s.Image("two.png"), qRgb(0, 220, 0)), 500);  // frame A's area
}

TEST(FrameWindowScript, LtaNeedsTwelveSecondsAndSavesWhatItComputed) {
  Session s;
  {
    const ScriptResult r = s.Run("open " + ToneWav(s, 10.0) + "\ncommand 40026\ncommand 40090\ndump short.json\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const QJsonObject shortish = s.Dump("short.json");
    EXPECT_TRUE(Shown(shortish, "用[编辑/全选]或用鼠标左、右键在波形图中选择处理区间，长度应大于12秒"));
    EXPECT_EQ(shortish["toolWindow"].toString(), "");
  }
  const std::string lta = s.Path("speech.lta");
  // The file answer has to be queued before the click in the tool window, which starts the saving.
  // That click is at row 185, below the 170 rows in which the drawn spectrum is counted.
  const ScriptResult r = s.Run("open " + ToneWav(s, 14.0) + "\ncommand 40026\ncommand 40090\nwait 3000\n" +
                               "save-image tool lta.png\nanswer-file " + lta + "\nmouse tool left 150 185\n" +
                               "dump lta.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(s.Dump("lta.json")["toolWindow"].toString().toStdString(), kTitle);
  EXPECT_GT(NonWhite(s.Image("lta.png"), 0, 0, 800, 170), 500);
  // The size is checked exactly, 2052 bytes, so any change to the saved layout fails here.
  EXPECT_EQ(ReadBytes(lta).size(), 256u * 8 + 4);
}

TEST(FrameWindowScript, GlottalWaveNeedsAVoicedSelection) {
  Session s;
  // A silent second, then a second of /a/.
  std::vector<int16_t> samples(kRate, 0);
  const std::vector<int16_t> a = Vowel(kRate, kRate, kRate / 120.0, {{700, 60}, {1220, 90}, {2600, 120}}, 14000);
  samples.insert(samples.end(), a.begin(), a.end());
  WriteWav(s.Path("sa.wav"), kRate, 1, samples);
  // Columns 40 to 100 select 0.2 to 0.8 s, inside the silence; columns 140 to 200 select 1.2 to
  // 1.8 s, inside the vowel.
  const ScriptResult r = s.Run("open " + s.Path("sa.wav") + "\nmouse left 40 50\nmouse right 100 50\n" +
                               "command 40067\nsave-image main none.png\ndump none.json\nmouse left 140 50\n" +
                               "mouse right 200 50\ncommand 40067\nsave-image main g.png\ndump g.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QJsonObject none = s.Dump("none.json"), g = s.Dump("g.json");
  EXPECT_TRUE(Shown(none, "不是浊音段，无声门波！"));
  // Messages pile up over a run, so equal counts in the two dumps mean that the second command
  // added none.
  EXPECT_EQ(none["messages"].toArray().size() + 0, g["messages"].toArray().size());  // nothing new told
  // The overview alone, then with the wave below it.
  const QImage before = s.Image("none.png"), after = s.Image("g.png");
  EXPECT_LT(NonWhite(before, 20, 420, before.width(), before.height()), 50);
  EXPECT_GT(NonWhite(after, 20, 420, after.width(), after.height()), 200);
}

TEST(FrameWindowScript, ConsonantFrameNeedsItsRatesAndDrawsInMode9) {
  Session s;
  WriteWav(s.Path("low.wav"), kRate, 1, Tone(kRate, 1.0));
  // 16000 Hz is the lowest rate the refusal text allows, so this file also tests that the limit
  // itself is accepted.
  WriteWav(s.Path("s.wav"), 16000, 1, Hiss(16000));
  const ScriptResult r = s.Run("open " + s.Path("low.wav") + "\ncommand 40095\ndump low.json\nopen " +
                               s.Path("s.wav") + "\nmouse left 60 50\ncommand 40095\nsave-image main s.png\n" +
                               "dump s.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QJsonObject low = s.Dump("low.json");
  EXPECT_TRUE(Shown(low, "辅音分析的采样频率必须在 16000Hz--22050Hz 之间！"));
  EXPECT_EQ(Int(low, "AnalysisMode"), 1);
  const QJsonObject high = s.Dump("s.json");
  EXPECT_EQ(Int(high, "AnalysisMode"), 9);
  const QImage picture = s.Image("s.png");
  EXPECT_GT(NonWhite(picture, 20, 400, picture.width(), picture.height()), 200);
}

TEST(FrameWindowScript, ConsonantSegmentIsDrawnAndSavedOnYes) {
  Session s;
  WriteWav(s.Path("s.wav"), 16000, 1, Hiss(16000));
  const std::string con = s.Path("s.con");
  // The first 40096 has no selection and must be refused. Columns 60 to 80 then select 0.2 s. The
  // path is answered twice, once for saving and once for 40109, which reads the file back.
  const ScriptResult r = s.Run("open " + s.Path("s.wav") + "\ncommand 40096\ndump none.json\nmouse left 60 50\n" +
                               "mouse right 80 50\nanswer yes\nanswer-file " + con + "\ncommand 40096\n" +
                               "save-image main seg.png\ndump seg.json\nanswer-file " + con + "\ncommand 40109\n" +
                               "dump shown.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QJsonObject none = s.Dump("none.json");
  EXPECT_EQ(Int(none, "AnalysisMode"), 1);
  EXPECT_EQ(none["messages"].toArray().size(), 1);
  const QJsonObject seg = s.Dump("seg.json");
  EXPECT_EQ(Int(seg, "AnalysisMode"), 9);
  EXPECT_TRUE(Shown(seg, "保存此图的数据吗（Yes/No）？"));
  const QImage picture = s.Image("seg.png");
  EXPECT_GT(NonWhite(picture, 20, 400, picture.width(), picture.height()), 200);
  // 0.2 s in frames of 10 ms: 19 points of two doubles after the count.
  const size_t bytes = ReadBytes(con).size();
  // Only a lower bound of 160 bytes, ten points of 16 bytes; the 19 points expected take 304.
  EXPECT_GT(bytes, 16u * 10);
  EXPECT_FALSE(Shown(s.Dump("shown.json"), "无辅音数据文件！"));
}

}  // namespace
}  // namespace voxtrel::testing
