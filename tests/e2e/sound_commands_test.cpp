// Recording, the gain test, playback and the settings dialog, driven through the script mode on the
// virtual sound device: a WAV file is the microphone (delivered many times faster than real time) and
// everything played is written to another WAV file.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <thread>

#include "../platform/private_pulse_server.h"
#include "../platform/pulse_server_lock.h"
#include "voxtrel_script.h"
#include "workspace/command_codes.h"

namespace voxtrel::testing {
namespace {

constexpr int kRate = 11025;
constexpr int kBlock = 2200;

// Blocks of the microphone: quiet ones stay far below the start threshold (120 after the gain of 2), loud
// ones far above it.
enum Level { Q, L };

std::vector<int16_t> Microphone(std::initializer_list<Level> blocks) {
  std::vector<int16_t> s;
  for (Level level : blocks) {
    for (int i = 0; i < kBlock; ++i) {
      const double wave = std::sin(2 * M_PI * 200 * i / kRate);
      s.push_back(static_cast<int16_t>(level == L ? 3000 * wave : 15 * wave));
    }
  }
  return s;
}

std::map<std::string, std::string> Virtual(const Session& s, int speed, const std::string& mic = "mic.wav") {
  return {{"VOXTREL_AUDIO", "virtual"},
          {"VOXTREL_AUDIO_IN", s.Path(mic)},
          {"VOXTREL_AUDIO_OUT", s.Path("out.wav")},
          {"VOXTREL_AUDIO_SPEED", std::to_string(speed)}};
}

bool Has(const std::vector<int>& codes, int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

std::vector<std::string> Texts(const QJsonObject& dump) {
  std::vector<std::string> out;
  for (const QJsonValue& m : dump.value("messages").toArray()) out.push_back(m.toObject().value("text").toString().toStdString());
  return out;
}

// The 16-bit samples of a WAV file this project wrote (44-byte header).
std::vector<int16_t> WavSamples(const std::string& path) {
  const std::vector<uint8_t> b = ReadBytes(path);
  std::vector<int16_t> s;
  for (size_t i = 44; i + 1 < b.size(); i += 2) s.push_back(static_cast<int16_t>(b[i] | (b[i + 1] << 8)));
  return s;
}

int MaxAbs(const std::vector<int16_t>& s, size_t from, size_t to) {
  int m = 0;
  for (size_t i = from; i < to && i < s.size(); ++i) m = std::max(m, std::abs(int{s[i]}));
  return m;
}

TEST(Recording, TwoLoudBlocksStartTheTakeWithTheQuietBlockBeforeAndSilenceEndsItHalfASecondShort) {
  Session s;
  WriteWav(s.Path("mic.wav"), kRate, 1, Microphone({Q, Q, L, L, Q, Q, Q, Q, Q, Q, Q, Q}));
  ScriptResult r = s.Run("command 272\nwait-mode 1 10000\ndump d.json\nanswer-file " + s.Path("take") +
                             "\ncommand 120\n",
                         {}, Virtual(s, 40));
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QJsonObject d = s.Dump("d.json");
  EXPECT_EQ(Int(d, "AnalysisMode"), 1);
  // Stored: the quiet block 1, the loud blocks 2 and 3, then quiet blocks until the fifth in a row stops
  // the take: 7 blocks, less the 5500-sample tail.
  EXPECT_EQ(Int(d, "SampleCount"), 7 * kBlock - 5500);
  EXPECT_EQ(Int(d, "SampleRate"), kRate);
  EXPECT_EQ(Int(d, "ViewLength"), 7 * kBlock - 5500);
  EXPECT_EQ(d.value("title").toString(), QStringLiteral("Voxtrel(沃克斯特) -- 新录的语音"));
  EXPECT_TRUE(Texts(d).empty());
  const std::vector<int> enabled = Ints(d, "enabled");
  for (int code : {kStartAutoStop, kStartManualStop, kPlayAll, kSettings, kGainTest, kSaveSound})
    EXPECT_TRUE(Has(enabled, code)) << code;
  for (int code : {kStopRecording, kPlayRange, kPlayReverse, kStopPlaying})
    EXPECT_FALSE(Has(enabled, code)) << code;
  EXPECT_FALSE(d.value("PitchCurve").toArray().isEmpty());

  const std::vector<int16_t> take = WavSamples(s.Path("take.wav"));
  ASSERT_EQ(take.size(), size_t(7 * kBlock - 5500));
  EXPECT_LT(MaxAbs(take, 0, kBlock), 100);              // the quiet block before speech
  EXPECT_GT(MaxAbs(take, kBlock, kBlock + 100), 5000);  // speech from the first loud block on, gain 2
  EXPECT_LT(MaxAbs(take, 3 * kBlock, take.size()), 100);
}

// Two channels: blocks of 1100 frames, a silence of channels × SampleRate / 1900 = 11 blocks, and a take of
// both channels (the virtual microphone feeds a mono file to both).
TEST(Recording, TwoChannelTakeKeepsBothChannels) {
  Session s;
  WriteWav(s.Path("mic.wav"), kRate, 1, Microphone({Q, L, L, L, Q, Q, Q, Q, Q, Q, Q}));
  ScriptResult r = s.Run("command 40112\nwait-mode 1 10000\ndump d.json\nanswer-file " + s.Path("take") + "\ncommand 120\n",
                         {}, Virtual(s, 40));
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QJsonObject d = s.Dump("d.json");
  EXPECT_EQ(Int(d, "TwoChannelLoaded"), 1);
  // Frames: the quiet block before the loud ones, 6 loud blocks, 10 quiet ones stored, less 5500.
  EXPECT_EQ(Int(d, "SampleCount"), (1 + 6 + 10) * 1100 - 5500);
  const std::vector<uint8_t> header = ReadBytes(s.Path("take.wav"));
  ASSERT_GT(header.size(), 44u);
  EXPECT_EQ(header[22], 2);  // two channels
  const std::vector<int16_t> take = WavSamples(s.Path("take.wav"));
  ASSERT_EQ(take.size(), size_t(2 * Int(d, "SampleCount")));
  for (size_t i = 0; i < take.size(); i += 2) ASSERT_EQ(take[i], take[i + 1]) << i;
  EXPECT_LT(MaxAbs(take, 0, 2 * 1100), 100);
  EXPECT_GT(MaxAbs(take, 2 * 1100, 2 * 1100 + 200), 5000);
}

// One loud block never starts a take; the recorder keeps waiting, and T ends the session without
// touching the signal that was loaded before.
TEST(Recording, OneLoudBlockNeverStartsATakeAndTheLoadedSignalSurvivesTheStop) {
  Session s;
  WriteWav(s.Path("mic.wav"), kRate, 1, Microphone({Q, Q, L, Q, L, Q, Q, L, Q, Q, Q, Q, Q, Q, Q, Q}));
  ScriptResult r = s.Run("open " + DemoPath() + "\ndump before.json\ncommand 272\nwait 800\ndump waiting.json\n" +
                             "key T\ndump after.json\nsave-image main after.png\n",
                         {}, Virtual(s, 40));
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QJsonObject before = s.Dump("before.json");
  const QJsonObject waiting = s.Dump("waiting.json");
  const QJsonObject after = s.Dump("after.json");
  EXPECT_EQ(Int(waiting, "AnalysisMode"), 5);
  EXPECT_TRUE(Has(Ints(waiting, "enabled"), kStopRecording));
  EXPECT_FALSE(Has(Ints(waiting, "enabled"), kPlayAll));
  for (const char* key : {"SampleCount", "SampleRate", "ViewStart", "ViewLength", "AmplitudePeak"}) {
    EXPECT_EQ(Int(after, key), Int(before, key)) << key;
  }
  EXPECT_EQ(Int(after, "AnalysisMode"), 1);
  EXPECT_EQ(after.value("title"), before.value("title"));
  EXPECT_EQ(Ints(after, "enabled"), Ints(before, "enabled"));
  EXPECT_TRUE(Texts(after).empty());
  EXPECT_GT(NonWhite(s.Image("after.png"), 20, 440, 1260, 780), 1000);  // the waveform is drawn again
}

TEST(Recording, ManualStopKeepsRecordingThroughSilenceUntilT) {
  Session s;
  WriteWav(s.Path("mic.wav"), kRate, 1, Microphone({Q, L, L, L, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q}));
  ScriptResult r = s.Run("command 40022\nwait 400\ndump running.json\nsave-image main running.png\nwait 300\n"
                         "key T\ndump d.json\n",
                         {}, Virtual(s, 10));
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  EXPECT_EQ(Int(s.Dump("running.json"), "AnalysisMode"), 5);
  const QJsonObject d = s.Dump("d.json");
  EXPECT_EQ(Int(d, "AnalysisMode"), 1);
  // Whole blocks, nothing cut, and more than the ten silent blocks that would have stopped an automatic take.
  EXPECT_EQ(Int(d, "SampleCount") % kBlock, 0);
  EXPECT_GE(Int(d, "SampleCount"), 13 * kBlock);
  // The strip chart: its frame, zero line and columns, and the running length.
  const QImage m = s.Image("running.png");
  EXPECT_EQ(m.pixel(600, 270), qRgb(0, 0, 0));
  EXPECT_EQ(m.pixel(600, 335) & 0xffffff, qRgb(0, 128, 0) & 0xffffff);
  EXPECT_GT(NonWhite(m, 40, 290, 100, 380), 1000);  // the loud blocks 1 … 3: columns 20 … 79
  EXPECT_LT(NonWhite(m, 21, 290, 39, 330), 5);      // the quiet block 0 before them
  EXPECT_GT(NonWhite(m, 200, 275, 290, 292), 20);  // "L=… Sec"
}

TEST(Recording, TheStoreEndsAManualTakeWhenTheNextBlockWouldNotFit) {
  Session s;
  std::vector<int16_t> mic = Microphone({Q, L, L});
  const std::vector<int16_t> loud = Microphone({L});
  while (mic.size() < 1'600'000) mic.insert(mic.end(), loud.begin(), loud.end());
  WriteWav(s.Path("mic.wav"), kRate, 1, mic);
  ScriptResult r = s.Run("command 40022\nwait-mode 1 60000\ndump d.json\n", {}, Virtual(s, 5000));
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QJsonObject d = s.Dump("d.json");
  EXPECT_EQ(Int(d, "AnalysisMode"), 1);
  EXPECT_EQ(Int(d, "SampleCount"), 1'572'864 / kBlock * kBlock);
}

TEST(GainTest, MeasuredNoiseSetsGainAndThresholdOrSaysTheGainIsOutOfReach) {
  const struct {
    int16_t amplitude;  // a square wave: after the gain of 2 each half-block measures 2 × amplitude
    float gain;
    int threshold;
    const char* message;  // empty: the values are taken and written
  } cases[] = {
      {60, 1.0f, 240, ""},
      {10, 2.4494898f, 97, ""},  // a quiet input (mean 40) gets more gain, not a refusal
      {0, 2.0f, 120, "录音增益太低，必须手工调高！"},
      {300, 2.0f, 120, "录音增益太高，必须手工调低！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amplitude);
    Session s;
    std::vector<int16_t> noise(30 * kBlock);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<int16_t>(i % 2 ? -c.amplitude : c.amplitude);
    WriteWav(s.Path("mic.wav"), kRate, 1, noise);
    // A loaded 44.1-kHz signal keeps its rate: the test itself measures at 11,025 Hz.
    WriteWav(s.Path("high.wav"), 44100, 1, Tone(44100, 0.5));
    ScriptResult r = s.Run("open " + s.Path("high.wav") + "\ndump before.json\ncommand 40104\nwait-mode -1 10000\ndump d.json\n" +
                               "save-image main m.png\n",
                           {}, Virtual(s, 40));
    ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
    const QJsonObject before = s.Dump("before.json");
    const QJsonObject d = s.Dump("d.json");
    EXPECT_EQ(Int(d, "SampleRate"), 44100);
    EXPECT_EQ(Int(d, "SampleCount"), Int(before, "SampleCount"));
    EXPECT_EQ(Int(d, "ViewLength"), Int(before, "ViewLength"));
    EXPECT_EQ(Int(d, "AnalysisMode"), -1);
    EXPECT_FLOAT_EQ(static_cast<float>(d.value("RecGain").toDouble()), c.gain);
    EXPECT_EQ(Int(d, "RecThreshold"), c.threshold);
    const std::vector<std::string> texts = Texts(d);
    const std::vector<std::string> before_texts = Texts(before);
    ASSERT_GE(texts.size(), before_texts.size());
    if (std::strlen(c.message) == 0) {
      EXPECT_EQ(texts.size(), before_texts.size());
      const std::vector<uint8_t> file = ReadBytes(s.Path("Thrsh.dat"));
      ASSERT_EQ(file.size(), 6u);
      float gain = 0;
      std::memcpy(&gain, file.data(), 4);
      EXPECT_FLOAT_EQ(gain, c.gain);
      EXPECT_EQ(file[4] | (file[5] << 8), c.threshold);
      const QImage m = s.Image("m.png");
      const int text_top = m.height() / 2 - 85;
      EXPECT_GT(NonWhite(m, 100, text_top, 240, text_top + 18), 50);  // "Gain, Thr=…, …"
      // and nothing of "Testing finished,      OK!" is left beside it
      EXPECT_EQ(NonWhite(m, 260, text_top, 395, text_top + 20), 0);
    } else {
      ASSERT_EQ(texts.size(), before_texts.size() + 1);
      EXPECT_EQ(texts.back(), c.message);
      EXPECT_FALSE(std::filesystem::exists(s.Path("Thrsh.dat")));
    }
    EXPECT_TRUE(Has(Ints(d, "enabled"), kPlayAll));  // the loaded signal can still be played
  }
}

// A test cut short by T measured nothing: the levels in use before it stay, and so does Thrsh.dat.
TEST(GainTest, StoppedTestKeepsTheLevelsItFound) {
  Session s;
  const std::vector<uint8_t> stored{0x00, 0x00, 0x40, 0x3f, 0xc8, 0x00};  // 0.75, 200
  WriteBytes(s.Path("Thrsh.dat"), stored);
  WriteWav(s.Path("mic.wav"), kRate, 1, Microphone({Q, Q, Q, Q, Q, Q, Q, Q, Q, Q}));
  ScriptResult r = s.Run("command 40104\nkey T\ndump d.json\n", {}, Virtual(s, 1));
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QJsonObject d = s.Dump("d.json");
  EXPECT_NE(Int(d, "AnalysisMode"), 5);
  EXPECT_FLOAT_EQ(static_cast<float>(d.value("RecGain").toDouble()), 0.75f);
  EXPECT_EQ(Int(d, "RecThreshold"), 200);
  EXPECT_EQ(ReadBytes(s.Path("Thrsh.dat")), stored);
  EXPECT_TRUE(Has(Ints(d, "enabled"), kStartAutoStop));
}

TEST(Playback, WholeSignalPlaysToTheEndAndTOrTheStopItemStopsItEarly) {
  Session s;
  std::vector<int16_t> ramp(3 * kRate);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(3000 * std::sin(i * 0.07) + (i % 97));
  WriteWav(s.Path("ramp.wav"), kRate, 1, ramp);
  ScriptResult r = s.Run("open " + s.Path("ramp.wav") + "\ncommand 40023\ndump playing.json\nwait 100\n" +
                             "save-image main playing.png\nwait-mode 1 10000\ndump done.json\n",
                         {}, Virtual(s, 10));
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QJsonObject playing = s.Dump("playing.json");
  EXPECT_EQ(Int(playing, "AnalysisMode"), 6);
  EXPECT_TRUE(Has(Ints(playing, "ruleEnabled"), kStopPlaying));
  for (int code : {kPlayAll, kPlayRange, kPlayReverse, kStartAutoStop, kStartManualStop, kStopRecording})
    EXPECT_FALSE(Has(Ints(playing, "enabled"), code)) << code;
  // The moving view of the played sound in the left half of the detail band.
  EXPECT_GT(NonWhite(s.Image("playing.png"), 21, 440, 600, 780), 100);
  const QJsonObject done = s.Dump("done.json");
  EXPECT_EQ(Int(done, "AnalysisMode"), 1);
  EXPECT_TRUE(Has(Ints(done, "enabled"), kPlayAll));
  EXPECT_FALSE(Has(Ints(done, "enabled"), kStopPlaying));
  std::vector<int16_t> expected = ramp;
  std::fill_n(expected.begin(), 100, 0);  // the open clears the first samples
  EXPECT_EQ(WavSamples(s.Path("out.wav")), expected);

  // The key T and the stop item, which is enabled while the whole signal plays, both stop it.
  for (const char* stop : {"key T", "command 40025"}) {
    SCOPED_TRACE(stop);
    Session t;
    WriteWav(t.Path("ramp.wav"), kRate, 1, ramp);
    ScriptResult stopped = t.Run("open " + t.Path("ramp.wav") + "\ncommand 40023\nwait 50\n" + stop +
                                     "\ndump d.json\nwait 400\ndump later.json\n",
                                 {}, Virtual(t, 10));
    ASSERT_EQ(stopped.exit_code, 0) << stopped.err;
    EXPECT_EQ(stopped.out.find("refused"), std::string::npos) << stopped.out;
    const QJsonObject d = t.Dump("d.json");
    EXPECT_EQ(Int(d, "AnalysisMode"), 1);
    EXPECT_TRUE(Has(Ints(d, "enabled"), kPlayAll));
    EXPECT_FALSE(Has(Ints(d, "ruleEnabled"), kStopPlaying));
    const std::vector<int16_t> played = WavSamples(t.Path("out.wav"));
    EXPECT_GT(played.size(), 0u);
    EXPECT_LT(played.size(), ramp.size() / 2);
    EXPECT_EQ(Ints(t.Dump("later.json"), "enabled"), Ints(d, "enabled"));  // no completion after the stop
  }
}

// The range is marked in the detail band; DetailStep 5 (one X from 11) places a mark every 5 samples.
std::string MarkRange(int left_x, int right_x, bool zoom) {
  std::string script = zoom ? "key X\n" : "";
  return script + "mouse left " + std::to_string(left_x) + " 600\nmouse-up " + std::to_string(left_x) +
         " 600\nmouse right " + std::to_string(right_x) + " 600\ndump marks.json\n";
}

bool MarksTaken(const Session& s, int start, int end) {
  const QJsonObject m = s.Dump("marks.json");
  return Int(m, "RangeStart") == start && Int(m, "RangeEnd") == end;
}

TEST(Playback, ReversePlaysTheLastSampleOfTheRangeFirst) {
  Session s;
  std::vector<int16_t> ramp(kRate);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i < 2000 ? 1000 + i : 3000 * std::sin(i * 0.07));
  WriteWav(s.Path("ramp.wav"), kRate, 1, ramp);
  ScriptResult r = s.Run("open " + s.Path("ramp.wav") + "\n" + MarkRange(40, 60, true) + "command 40024\nwait 300\n" +
                             "dump d.json\n",
                         {}, Virtual(s, 10));
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  ASSERT_TRUE(MarksTaken(s, 100, 200));
  std::vector<int16_t> expected;
  for (int i = 199; i >= 100; --i) expected.push_back(static_cast<int16_t>(1000 + i));
  EXPECT_EQ(WavSamples(s.Path("out.wav")), expected);
  EXPECT_EQ(Int(s.Dump("d.json"), "AnalysisMode"), 1);
}

TEST(Playback, TheEndOfPlaybackOffersTheRangeFromElevenSamplesOn) {
  const struct {
    int left_x, right_x;
    bool zoom;
    int start, end;
    bool offered;
  } cases[] = {
      {30, 31, false, 110, 121, true},  // DetailStep 11: one column is 11 samples
      {40, 42, true, 100, 110, false},  // DetailStep 5: two columns are 10 samples
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.end - c.start);
    Session s;
    WriteWav(s.Path("tone.wav"), kRate, 1, Tone(kRate, 0.5));
    ScriptResult r = s.Run("open " + s.Path("tone.wav") + "\n" + MarkRange(c.left_x, c.right_x, c.zoom) +
                               "command 40023\nwait-mode 1 10000\ndump d.json\n",
                           {}, Virtual(s, 20));
    ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
    ASSERT_TRUE(MarksTaken(s, c.start, c.end));
    const QJsonObject d = s.Dump("d.json");
    EXPECT_EQ(Int(d, "AnalysisMode"), 1);
    EXPECT_EQ(Has(Ints(d, "enabled"), kPlayRange), c.offered);
    EXPECT_EQ(Has(Ints(d, "enabled"), kPlayReverse), c.offered);
  }
}

TEST(Playback, PartialPlaybackGraysPlayAllAndShowsTheMovingView) {
  Session s;
  WriteWav(s.Path("tone.wav"), kRate, 1, Tone(kRate, 2.0));
  ScriptResult r = s.Run("open " + s.Path("tone.wav") + "\n" + MarkRange(30, 1200, false) +
                             "command 160\ndump playing.json\nwait 150\nsave-image main playing.png\nwait 1500\n"
                             "dump d.json\n",
                         {}, Virtual(s, 4));
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  ASSERT_TRUE(MarksTaken(s, 110, 110 + 1170 * 11));
  const QJsonObject playing = s.Dump("playing.json");
  EXPECT_FALSE(Has(Ints(playing, "enabled"), kPlayAll));
  EXPECT_TRUE(Has(Ints(playing, "enabled"), kStopPlaying));
  EXPECT_GT(NonWhite(s.Image("playing.png"), 21, 560, 600, 650), 100);
  EXPECT_EQ(WavSamples(s.Path("out.wav")).size(), size_t(1170 * 11));
  EXPECT_TRUE(Has(Ints(s.Dump("d.json"), "enabled"), kPlayAll));

  // Outside mode 6 "停止放音" is carried out: the range stops early and no completion follows.
  Session u;
  WriteWav(u.Path("tone.wav"), kRate, 1, Tone(kRate, 2.0));
  ScriptResult stopped = u.Run("open " + u.Path("tone.wav") + "\n" + MarkRange(30, 1200, false) +
                                   "command 160\nwait 50\ncommand 40025\ndump d.json\nwait 500\ndump later.json\n",
                               {}, Virtual(u, 4));
  ASSERT_EQ(stopped.exit_code, 0) << stopped.err << stopped.out;
  EXPECT_EQ(stopped.out.find("refused"), std::string::npos) << stopped.out;
  const QJsonObject d = u.Dump("d.json");
  EXPECT_EQ(Int(d, "AnalysisMode"), 1);
  EXPECT_TRUE(Has(Ints(d, "enabled"), kPlayAll));
  EXPECT_TRUE(Has(Ints(d, "enabled"), kPlayRange));
  EXPECT_FALSE(Has(Ints(d, "enabled"), kStopPlaying));
  EXPECT_LT(WavSamples(u.Path("out.wav")).size(), size_t(1170 * 11 / 2));
  EXPECT_EQ(Ints(u.Dump("later.json"), "enabled"), Ints(d, "enabled"));

  // A range far shorter than the moving view (55 samples against 310) plays whole and ends like any other.
  Session t;
  WriteWav(t.Path("tone.wav"), kRate, 1, Tone(kRate, 2.0));
  ScriptResult shortest = t.Run("open " + t.Path("tone.wav") + "\n" + MarkRange(30, 35, false) +
                                    "command 160\nwait 300\ndump d.json\n",
                                {}, Virtual(t, 4));
  ASSERT_EQ(shortest.exit_code, 0) << shortest.err << shortest.out;
  ASSERT_TRUE(MarksTaken(t, 110, 165));
  const std::vector<int16_t> tone = Tone(kRate, 2.0);
  EXPECT_EQ(WavSamples(t.Path("out.wav")), std::vector<int16_t>(tone.begin() + 110, tone.begin() + 165));
  EXPECT_EQ(Int(t.Dump("d.json"), "AnalysisMode"), 1);
  EXPECT_TRUE(Has(Ints(t.Dump("d.json"), "enabled"), 160));
}

// Without a sound server both directions say so, nothing waits for the device, and the window stays usable.
TEST(SoundDevices, WithoutAServerEachCommandSaysSoAndTheWindowStaysUsable) {
  Session s;
  ScriptResult r = s.Run("open " + DemoPath() + "\ncommand 272\ndump rec.json\ncommand 40023\ndump play.json\n"
                         "command 220\n",
                         {}, {{"PULSE_SERVER", "unix:" + s.Path("no-such-server")}, {"VOXTREL_AUDIO", ""}});
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QJsonObject rec = s.Dump("rec.json");
  EXPECT_EQ(Int(rec, "AnalysisMode"), 1);
  ASSERT_EQ(Texts(rec).size(), 1u);
  EXPECT_EQ(Texts(rec)[0], " Error Getting Wave_In_Dev_Caps!");
  EXPECT_EQ(rec.value("messages").toArray()[0].toObject().value("caption").toString(), QStringLiteral("Error"));
  EXPECT_TRUE(Has(Ints(rec, "enabled"), kStartAutoStop));
  EXPECT_TRUE(Has(Ints(rec, "enabled"), kPlayAll));
  const QJsonObject play = s.Dump("play.json");
  ASSERT_EQ(Texts(play).size(), 2u);
  EXPECT_EQ(Texts(play)[1].rfind("无法连接声音服务器", 0), 0u) << Texts(play)[1];
  EXPECT_EQ(Int(play, "AnalysisMode"), 1);
  EXPECT_TRUE(Has(Ints(play, "enabled"), kPlayAll));
  EXPECT_FALSE(Has(Ints(play, "enabled"), kStopPlaying));
}

// The window over the sound server that scripts/test.sh starts: the microphone is the monitor of a silent
// sink, so a manual take waits for speech, and T ends it; the whole signal starts playing and T stops it.
TEST(SoundDevices, TheWindowRecordsAndPlaysOnTheSoundServer) {
  if (!std::getenv("VOXTREL_TEST_PULSE")) GTEST_SKIP() << "no private sound server (run scripts/test.sh)";
  const PulseServerLock server_lock;
  Session s;
  ScriptResult r = s.Run("open " + DemoPath() + "\ncommand 40022\nwait 700\ndump rec.json\nkey T\ndump d.json\n"
                         "command 40023\nwait 300\ndump play.json\nkey T\ndump e.json\n",
                         {}, {{"VOXTREL_AUDIO", ""}});
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QJsonObject rec = s.Dump("rec.json");
  EXPECT_EQ(Int(rec, "AnalysisMode"), 5);
  EXPECT_TRUE(Texts(rec).empty()) << Texts(rec)[0];
  EXPECT_EQ(Int(s.Dump("d.json"), "AnalysisMode"), 1);
  EXPECT_EQ(Int(s.Dump("play.json"), "AnalysisMode"), 6);
  const QJsonObject e = s.Dump("e.json");
  EXPECT_EQ(Int(e, "AnalysisMode"), 1);
  EXPECT_TRUE(Texts(e).empty());
  EXPECT_EQ(Int(e, "SampleCount"), Int(rec, "SampleCount"));
}

// The sound server dies in the middle of a take: the window ends it as T would, shows what was recorded and
// says that the device was lost, instead of staying in mode 5 for ever. The server is one of the test's own.
TEST(SoundDevices, AServerKilledDuringATakeEndsItWithTheSamplesAndTheMessage) {
  PrivatePulseServer server;
  if (!server.ready()) GTEST_SKIP() << "no private PulseAudio server could be started";
  Session s;
  {
    std::vector<uint8_t> raw;
    for (int i = 0; i < 20 * kRate; ++i) {
      const auto v = static_cast<int16_t>(6000 * std::sin(2 * M_PI * 200 * i / kRate));
      raw.push_back(uint8_t(v));
      raw.push_back(uint8_t(uint16_t(v) >> 8));
    }
    WriteBytes(s.Path("tone.raw"), raw);
  }
  // What the sink plays, its monitor (the microphone) hears: a tone from a second client while the window
  // records, then the server is killed.
  std::thread killer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const std::string play = "PULSE_SERVER=" + server.server() +
                             " pacat --rate=11025 --channels=1 --format=s16le " + s.Path("tone.raw") +
                             " >/dev/null 2>&1 &";
    std::system(play.c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(5000));
    server.Kill();
  });
  ScriptResult r = s.Run("command 40022\nwait 500\ndump rec.json\nwait-mode 1 30000\ndump d.json\n", {},
                         {{"VOXTREL_AUDIO", ""}, {"PULSE_SERVER", server.server()}});
  killer.join();
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  EXPECT_EQ(Int(s.Dump("rec.json"), "AnalysisMode"), 5);
  const QJsonObject d = s.Dump("d.json");
  EXPECT_EQ(Int(d, "AnalysisMode"), 1);
  EXPECT_GE(Int(d, "SampleCount"), 4 * kBlock);
  EXPECT_EQ(Texts(d), std::vector<std::string>{"录音设备已断开，录音已停止，断开前录下的声音已保留"});
  EXPECT_NE(r.out.find("录音设备已断开"), std::string::npos) << r.out;
  EXPECT_TRUE(d.value("title").toString().endsWith(QStringLiteral("新录的语音")));
  EXPECT_GT(Int(d, "AmplitudePeak"), 0);
}

TEST(SoundDevices, AServerKilledDuringPlaybackEndsItWithTheMessage) {
  PrivatePulseServer server;
  if (!server.ready()) GTEST_SKIP() << "no private PulseAudio server could be started";
  Session s;
  WriteWav(s.Path("long.wav"), kRate, 1, Tone(kRate, 20.0));
  std::thread killer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    server.Kill();
  });
  ScriptResult r = s.Run("open " + s.Path("long.wav") + "\ncommand 40023\nwait 300\ndump play.json\nwait-mode 1 30000\n"
                         "dump d.json\n", {}, {{"VOXTREL_AUDIO", ""}, {"PULSE_SERVER", server.server()}});
  killer.join();
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  EXPECT_EQ(Int(s.Dump("play.json"), "AnalysisMode"), 6);
  const QJsonObject d = s.Dump("d.json");
  EXPECT_EQ(Int(d, "AnalysisMode"), 1);
  EXPECT_EQ(Texts(d), std::vector<std::string>{"放音设备已断开，放音已停止"});
  EXPECT_TRUE(Has(Ints(d, "enabled"), 40023));  // playback can be chosen again
}

TEST(SettingsDialog, ConfirmedRateReadsTheStoreAnewAndTheLoudnessGoesToThrshDat) {
  Session s;
  WriteWav(s.Path("tone.wav"), kRate, 1, Tone(kRate, 20.0));
  ScriptResult r = s.Run("open " + s.Path("tone.wav") + "\ndump before.json\nanswer-text 283 1000=400 ok\n"
                         "command 215\ndump d.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("prompt form=DIALOG1"), std::string::npos) << r.out;
  const QJsonObject d = s.Dump("d.json");
  EXPECT_EQ(Int(d, "SampleRate"), 16000);
  EXPECT_EQ(Int(d, "SampleCount"), 20 * kRate);  // the samples are not converted
  EXPECT_EQ(Int(d, "ViewLength"), 1240 * 160);
  EXPECT_EQ(Int(d, "DetailStep"), 16);
  EXPECT_EQ(Int(d, "AnalysisMode"), 1);
  EXPECT_FLOAT_EQ(static_cast<float>(d.value("RecGain").toDouble()), 1.0f);
  EXPECT_EQ(Int(d, "RecThreshold"), 240);
  EXPECT_EQ(ReadBytes(s.Path("Thrsh.dat")), (std::vector<uint8_t>{0x00, 0x00, 0x80, 0x3f, 0xf0, 0x00}));
  EXPECT_TRUE(Has(Ints(d, "ruleEnabled"), kForwardToMark));  // the signal is now longer than a screen
  // The pitch of the new view, one value per 10 ms at the new rate; periods in samples stay those of the
  // 200-Hz tone at 11,025 Hz.
  const QJsonArray pitch = d.value("PitchCurve").toArray();
  ASSERT_EQ(pitch.size(), 1240);
  EXPECT_NEAR(pitch[pitch.size() / 2].toDouble(), 11025.0 / 200, 1);
}

TEST(SettingsDialog, CancelChangesNothing) {
  Session s;
  ScriptResult r = s.Run("open " + DemoPath() + "\ndump before.json\nsave-image main before.png\n"
                         "answer-text 284 1000=900 cancel\ncommand 215\nanswer cancel\ncommand 215\n"
                         "dump d.json\nsave-image main after.png\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QJsonObject before = s.Dump("before.json");
  const QJsonObject d = s.Dump("d.json");
  for (const char* key : {"SampleRate", "SampleCount", "ViewLength", "RecThreshold", "AnalysisMode"}) {
    EXPECT_EQ(Int(d, key), Int(before, key)) << key;
  }
  EXPECT_EQ(d.value("RecGain"), before.value("RecGain"));
  EXPECT_EQ(d.value("PitchCurve"), before.value("PitchCurve"));
  EXPECT_FALSE(std::filesystem::exists(s.Path("Thrsh.dat")));
  EXPECT_EQ(s.Image("after.png"), s.Image("before.png"));
}

TEST(SettingsDialog, ConfirmingTheSameRateLeavesTheSignalAndItsViewAlone) {
  Session s;
  ScriptResult r = s.Run("open " + DemoPath() + "\ndump before.json\nsave-image main before.png\n"
                         "answer-text 282 up ok\ncommand 215\ndump d.json\nsave-image main after.png\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QJsonObject before = s.Dump("before.json");
  const QJsonObject d = s.Dump("d.json");
  for (const char* key : {"SampleRate", "SampleCount", "ViewLength", "AnalysisMode"}) {
    EXPECT_EQ(Int(d, key), Int(before, key)) << key;
  }
  EXPECT_EQ(d.value("PitchCurve"), before.value("PitchCurve"));
  EXPECT_EQ(s.Image("after.png"), s.Image("before.png"));
  EXPECT_EQ(Int(d, "RecThreshold"), 125);  // 110 %: s = √1.1
  EXPECT_EQ(ReadBytes(s.Path("Thrsh.dat")).size(), 6u);
}

// Thrsh.dat of the working folder sets the levels when the program starts.
TEST(SettingsDialog, ThrshDatIsReadAtStart) {
  Session s;
  WriteBytes(s.Path("Thrsh.dat"), {0x00, 0x00, 0x80, 0x3f, 0xf0, 0x00});
  ScriptResult r = s.Run("dump d.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(Int(s.Dump("d.json"), "RecThreshold"), 240);
  EXPECT_FLOAT_EQ(static_cast<float>(s.Dump("d.json").value("RecGain").toDouble()), 1.0f);
}

}  // namespace
}  // namespace voxtrel::testing
