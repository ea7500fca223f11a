// The live pitch trace of recording, end to end: the window records a synthetic four-tone take from the
// virtual microphone, draws the trace on the strip chart while it records, dumps it as LivePitch, and the
// pitch band of the loaded take is the same track.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <cmath>
#include <numbers>
#include <vector>

#include "../dsp/pitch_signals.h"
#include "voxtrel_script.h"

namespace voxtrel::testing {
namespace {

constexpr int kRate = 11025;
constexpr int kBlock = 2200;
constexpr QRgb kTraceRed = qRgb(200, 0, 0);
constexpr QRgb kModelBlue = qRgb(150, 190, 255);

// 妈麻马骂 after two quiet blocks, 0.3 s apart, then silence that ends an automatic take.
std::vector<int16_t> FourTones() {
  std::vector<int16_t> mic = WhiteNoise(2 * kBlock, 3.0, 11);
  Append(mic, ContourSyllable(kRate, 0.44, [](double) { return 260.0; }));
  Append(mic, WhiteNoise(static_cast<size_t>(0.3 * kRate), 3.0, 5));
  Append(mic, ContourSyllable(kRate, 0.44, [](double t) { return 170.0 + 100.0 * t; }));
  Append(mic, WhiteNoise(static_cast<size_t>(0.3 * kRate), 3.0, 6));
  Append(mic, ContourSyllable(kRate, 0.44, [](double t) { return 170.0 - 200.0 * t + 220.0 * t * t; }));
  Append(mic, WhiteNoise(static_cast<size_t>(0.3 * kRate), 3.0, 7));
  Append(mic, ContourSyllable(kRate, 0.44, [](double t) { return 280.0 - 160.0 * t; }));
  Append(mic, WhiteNoise(static_cast<size_t>(1.6 * kRate), 3.0, 8));
  return mic;
}

std::map<std::string, std::string> Virtual(const Session& s, int speed) {
  return {{"VOXTREL_AUDIO", "virtual"},
          {"VOXTREL_AUDIO_IN", s.Path("mic.wav")},
          {"VOXTREL_AUDIO_OUT", s.Path("out.wav")},
          {"VOXTREL_AUDIO_SPEED", std::to_string(speed)},
          {"XDG_CONFIG_HOME", s.Path("config")}};
}

std::vector<double> Doubles(const QJsonObject& dump, const char* key) {
  std::vector<double> out;
  for (const QJsonValue& v : dump.value(key).toArray()) out.push_back(v.toDouble());
  return out;
}

int Count(const QImage& m, QRgb color, int l, int t, int r, int b) {
  int n = 0;
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) n += (m.pixel(x, y) & 0xffffff) == (color & 0xffffff);
  return n;
}

std::vector<int16_t> WavSamples(const std::string& path) {
  const std::vector<uint8_t> b = ReadBytes(path);
  std::vector<int16_t> s;
  for (size_t i = 44; i + 1 < b.size(); i += 2) s.push_back(static_cast<int16_t>(b[i] | (b[i + 1] << 8)));
  return s;
}

TEST(LivePitchScript, TraceGrowsWhileRecordingAndEqualsThePitchBandOfTheTake) {
  Session s;
  WriteWav(s.Path("mic.wav"), kRate, 1, FourTones());
  ScriptResult r = s.Run("command 272\nwait 250\nsave-image main running.png\ndump running.json\n"
                         "wait-mode 1 20000\ndump d.json\n",
                         {}, Virtual(s, 10));
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QJsonObject running = s.Dump("running.json");
  ASSERT_EQ(Int(running, "AnalysisMode"), 5) << "the take ended before the picture was taken";
  EXPECT_FALSE(Doubles(running, "LivePitch").empty());

  // While recording: the red trace inside the strip chart, the level columns still there, and the axis
  // labels in the margin.
  const QImage m = s.Image("running.png");
  EXPECT_GT(Count(m, kTraceRed, 21, 271, 1259, 399), 60);
  EXPECT_GT(Count(m, qRgb(0, 128, 0), 40, 290, 100, 380), 500);
  EXPECT_GT(NonWhite(m, 0, 262, 19, 385), 30);
  EXPECT_EQ(Count(m, kModelBlue, 21, 271, 1259, 399), 0);  // no model by default

  // After the take: one value per column of the take, equal to the pitch band's, the tones voiced.
  const QJsonObject d = s.Dump("d.json");
  ASSERT_EQ(Int(d, "AnalysisMode"), 1);
  const std::vector<double> live = Doubles(d, "LivePitch"), band = Doubles(d, "PitchCurve");
  ASSERT_EQ(live.size(), static_cast<size_t>(Int(d, "SampleCount") * 100 / kRate));
  ASSERT_EQ(band.size(), live.size());
  int voiced = 0;
  for (size_t c = 0; c < live.size(); ++c) {
    EXPECT_NEAR(live[c], band[c], 1e-3) << "column " << c;
    voiced += live[c] > 1.0;
  }
  EXPECT_GT(voiced, 4 * 35);
}

// The trace only reads what the recorder stored: the same microphone gives the same take with it and
// without it (and with a model drawn behind it).
TEST(LivePitchScript, RecordingStoresTheSameSamplesWithTheTraceOnAndOff) {
  Session s;
  WriteWav(s.Path("mic.wav"), kRate, 1, FourTones());
  WriteWav(s.Path("model.wav"), kRate, 1, FourTones());
  auto take = [&](const std::string& settings, const std::string& name) {
    ScriptResult r = s.Run("answer-text " + settings + "\ncommand 215\ncommand 272\nwait 250\nsave-image main " +
                               name + ".png\nwait-mode 1 20000\ndump " + name + ".json\nanswer-file " +
                               s.Path(name) + "\ncommand 120\n",
                           {}, Virtual(s, 10));
    EXPECT_EQ(r.exit_code, 0) << r.err << r.out;
    return WavSamples(s.Path(name + ".wav"));
  };
  const std::vector<int16_t> on = take("live=on model=" + s.Path("model.wav") + " ok", "on");
  const std::vector<int16_t> off = take("live=off model=off ok", "off");
  ASSERT_GT(on.size(), static_cast<size_t>(10 * kBlock));
  EXPECT_EQ(on, off);
  EXPECT_GT(Count(s.Image("on.png"), kModelBlue, 21, 271, 1259, 399), 100);  // the model behind the trace
  EXPECT_GT(Count(s.Image("on.png"), kTraceRed, 21, 271, 1259, 399), 60);
  EXPECT_EQ(Count(s.Image("off.png"), kTraceRed, 21, 271, 1259, 399), 0);
  EXPECT_TRUE(Doubles(s.Dump("off.json"), "LivePitch").empty());
  // The choice is kept for the next run, in the user's configuration folder.
  const std::vector<uint8_t> conf = ReadBytes(s.Path("config/voxtrel/recording.conf"));
  EXPECT_EQ(std::string(conf.begin(), conf.end()), "live_pitch=off\nmodel_voice=\n");
}

// A model that is no sound file is refused at once with its name, and recording goes on without one.
TEST(LivePitchScript, AnUnreadableModelIsRefusedWhenChosen) {
  Session s;
  WriteBytes(s.Path("model.wav"), {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v'});
  ScriptResult r = s.Run("answer-text model=" + s.Path("model.wav") + " ok\ncommand 215\ndump d.json\n", {},
                         {{"XDG_CONFIG_HOME", s.Path("config")}});
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QJsonArray messages = s.Dump("d.json").value("messages").toArray();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].toObject().value("text").toString().toStdString(),
            "参考语音文件读不出或没有浊音，已不用参考语音：" + s.Path("model.wav"));
}

}  // namespace
}  // namespace voxtrel::testing
