// A spectrum window beside the main window is repainted whenever it is moved or uncovered. Each case opens
// one, brings the main window into a mode that waits for something (a recording, the whole signal playing,
// an area being chosen or chosen, the frequency-domain pitch), repaints the tool window (saving it as a
// picture paints it) and checks that the main window is still in that mode and still reacts as it should.
#include <gtest/gtest.h>

#include <cmath>

#include "voxtrel_script.h"

namespace voxtrel::testing {
namespace {

constexpr int kRate = 11025;
constexpr int kBlock = 2200;

// A marked stretch of the demo and a wide-band spectrogram of it in the single window.
const std::string kSpectrumWindowOpen =
    "open " + DemoPath() + "\nmouse left 40 50\nmouse right 240 50\nanswer no\ncommand 170\n";

TEST(ToolWindowModes, RepaintingASpectrumWindowKeepsTheMainWindowsMode) {
  const struct {
    const char* what;
    std::string enter;  // script lines that bring the main window into the mode
    int mode;
  } cases[] = {
      {"manual recording", "command 40022\nwait 100\n", 5},
      {"whole playback", "command 40023\nwait 50\n", 6},
      {"choosing an area", "command 40010\n", 7},
      {"area chosen", "command 40010\nmouse left 100 450\nmouse-up 300 600\n", 8},
      {"frequency-domain pitch", "answer no\ncommand 40005\n", 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    // A microphone that speaks on and on, and a slow device, so that recording and playback last.
    std::vector<int16_t> mic(60 * kBlock);
    for (size_t i = 0; i < mic.size(); ++i) mic[i] = static_cast<int16_t>(3000 * std::sin(2 * M_PI * 200 * i / kRate));
    WriteWav(s.Path("mic.wav"), kRate, 1, mic);
    WriteWav(s.Path("other.wav"), kRate, 1, Tone(kRate, 1.0));
    const std::map<std::string, std::string> audio{{"VOXTREL_AUDIO", "virtual"},
                                                   {"VOXTREL_AUDIO_IN", s.Path("mic.wav")},
                                                   {"VOXTREL_AUDIO_OUT", s.Path("out.wav")},
                                                   {"VOXTREL_AUDIO_SPEED", "1"}};
    const ScriptResult r = s.Run(kSpectrumWindowOpen + c.enter + "dump before.json\nsave-image tool w1.png\n" +
                                     "save-image tool w2.png\ndump after.json\n",
                                 {}, audio);
    ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
    ASSERT_EQ(Int(s.Dump("before.json"), "AnalysisMode"), c.mode);
    EXPECT_EQ(Int(s.Dump("after.json"), "AnalysisMode"), c.mode);
    // The repainted window still shows its spectrogram.
    EXPECT_GT(NonWhite(s.Image("w2.png"), 20, 20, 996, 276), 50000);
  }
}

// Opening a spectrogram leaves the main window in the mode it was in: the frequency-domain pitch view and
// a chosen area stay what they are, and a waveform view stays one.
TEST(ToolWindowModes, ASpectrogramCommandKeepsTheMainWindowsMode) {
  const struct {
    std::string enter;
    int mode;
  } cases[] = {{"", 1}, {"answer no\ncommand 40005\n", 16}, {"command 40010\nmouse left 100 450\nmouse-up 300 600\n", 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    Session s;
    const ScriptResult r = s.Run("open " + DemoPath() + "\nmouse left 40 50\nmouse right 240 50\n" + c.enter +
                                 "answer no\ncommand 170\nsave-image tool w.png\ndump d.json\n");
    ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
    const QJsonObject d = s.Dump("d.json");
    EXPECT_EQ(Int(d, "AnalysisMode"), c.mode);
    EXPECT_FALSE(d.value("toolWindow").toString().isEmpty());
  }
}

// As a user met it: the spectrum window moved during a manual recording. T still ends the take,
// and a file chosen meanwhile is not opened behind the recording's back.
TEST(ToolWindowModes, ARecordingSurvivesARepaintedSpectrumWindow) {
  Session s;
  std::vector<int16_t> mic(60 * kBlock);
  for (size_t i = 0; i < mic.size(); ++i) mic[i] = static_cast<int16_t>(3000 * std::sin(2 * M_PI * 200 * i / kRate));
  WriteWav(s.Path("mic.wav"), kRate, 1, mic);
  WriteWav(s.Path("other.wav"), kRate, 1, Tone(kRate, 1.0));
  const std::map<std::string, std::string> audio{{"VOXTREL_AUDIO", "virtual"},
                                                 {"VOXTREL_AUDIO_IN", s.Path("mic.wav")},
                                                 {"VOXTREL_AUDIO_SPEED", "10"}};
  const ScriptResult r = s.Run(kSpectrumWindowOpen + "command 40022\nwait 200\nsave-image tool w.png\n" +
                                   "open " + s.Path("other.wav") + "\ndump during.json\nkey T\n" +
                                   "wait-mode 1 10000\ndump after.json\nwait 500\ndump later.json\n",
                               {}, audio);
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("command 110 refused: not taken in this mode"), std::string::npos) << r.out;
  const QJsonObject during = s.Dump("during.json");
  EXPECT_EQ(Int(during, "AnalysisMode"), 5);
  EXPECT_EQ(during.value("CurrentFileName").toString().toStdString(), DemoPath());
  const QJsonObject after = s.Dump("after.json");
  EXPECT_EQ(Int(after, "AnalysisMode"), 1);
  EXPECT_EQ(after.value("title").toString(), QStringLiteral("Voxtrel(沃克斯特) -- 新录的语音"));
  // Nothing records on after the stop.
  EXPECT_EQ(Int(s.Dump("later.json"), "SampleCount"), Int(after, "SampleCount"));
}

}  // namespace
}  // namespace voxtrel::testing
