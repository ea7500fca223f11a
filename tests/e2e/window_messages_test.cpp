// Messages and texts of the main window that a user meets again and again: the high-rate notice, the
// "open next" item after a recording, and texts written where other texts already stand.
#include <QJsonArray>
#include <gtest/gtest.h>

#include <cmath>

#include "voxtrel_script.h"

namespace voxtrel::testing {
namespace {

constexpr int kRate = 11025;
constexpr int kBlock = 2200;
constexpr char kHighRateStart[] = "\t采样频率太高";

int Count(const QJsonObject& dump, const std::string& prefix) {
  int n = 0;
  for (const QJsonValue& m : dump.value("messages").toArray()) {
    if (m.toObject().value("text").toString().toStdString().rfind(prefix, 0) == 0) ++n;
  }
  return n;
}

bool Has(const std::vector<int>& codes, int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

// Quiet, two loud blocks, then silence: an automatic take of a few blocks.
std::vector<int16_t> Speech() {
  std::vector<int16_t> s;
  for (int b = 0; b < 12; ++b) {
    const bool loud = b == 2 || b == 3;
    for (int i = 0; i < kBlock; ++i) {
      s.push_back(static_cast<int16_t>((loud ? 3000 : 15) * std::sin(2 * M_PI * 200 * i / kRate)));
    }
  }
  return s;
}

TEST(WindowMessages, HighRateNoticeComesOncePerFileNotOnEveryViewMove) {
  Session s;
  WriteWav(s.Path("high.wav"), 44100, 1, Tone(44100, 30.0));
  // Two clicks into the scroll strip page the view on; then the file is opened again.
  const ScriptResult r = s.Run("open " + s.Path("high.wav") + "\ndump opened.json\nmouse left 1000 115\n" +
                               "mouse-up 1000 115\nmouse left 1100 115\nmouse-up 1100 115\ndump moved.json\n" +
                               "open " + s.Path("high.wav") + "\ndump again.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  EXPECT_EQ(Count(s.Dump("opened.json"), kHighRateStart), 1);
  const QJsonObject moved = s.Dump("moved.json");
  ASSERT_GT(Int(moved, "ViewStart"), 0);  // the view did move
  EXPECT_EQ(Count(moved, kHighRateStart), 1);
  EXPECT_EQ(Count(s.Dump("again.json"), kHighRateStart), 2);
}

TEST(WindowMessages, OpenNextAfterARecordingOnlyWithANumberedName) {
  Session s;
  WriteWav(s.Path("mic.wav"), kRate, 1, Speech());
  WriteWav(s.Path("ma3.wav"), kRate, 1, Tone(kRate, 1.0));
  const std::map<std::string, std::string> audio{{"VOXTREL_AUDIO", "virtual"},
                                                 {"VOXTREL_AUDIO_IN", s.Path("mic.wav")},
                                                 {"VOXTREL_AUDIO_SPEED", "40"}};
  // "no": the take is not kept when the file replaces it.
  const ScriptResult r = s.Run("command 272\nwait-mode 1 10000\ndump fresh.json\nanswer no\nopen " + s.Path("ma3.wav") +
                                   "\ncommand 272\nwait 50\nwait-mode 1 10000\ndump after_file.json\n",
                               {}, audio);
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QJsonObject fresh = s.Dump("fresh.json");
  ASSERT_GT(Int(fresh, "SampleCount"), 0);
  EXPECT_FALSE(Has(Ints(fresh, "enabled"), 40093));  // nothing was ever opened: no name to follow
  const QJsonObject after_file = s.Dump("after_file.json");
  ASSERT_EQ(after_file.value("title").toString(), QStringLiteral("Voxtrel(沃克斯特) -- 新录的语音"));
  EXPECT_TRUE(Has(Ints(after_file, "enabled"), 40093));  // ma4.wav follows ma3.wav
}

// A gain test over a loaded signal keeps the view: its end writes nothing on the detail band's hint line.
TEST(WindowMessages, GainTestEndLeavesTheDetailHintWhole) {
  Session s;
  std::vector<int16_t> noise(30 * kBlock);
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<int16_t>(i % 2 ? -60 : 60);
  WriteWav(s.Path("mic.wav"), kRate, 1, noise);
  const std::map<std::string, std::string> audio{{"VOXTREL_AUDIO", "virtual"},
                                                 {"VOXTREL_AUDIO_IN", s.Path("mic.wav")},
                                                 {"VOXTREL_AUDIO_SPEED", "40"}};
  const ScriptResult r = s.Run("open " + DemoPath() + "\nsave-image main before.png\ncommand 40104\n" +
                                   "wait-mode -1 10000\nsave-image main after.png\n",
                               {}, audio);
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QImage before = s.Image("before.png");
  const QImage after = s.Image("after.png");
  // The mark hint "用鼠标左／右键设置欲编辑段的起／终点" at (150, ClientHeight − 20).
  EXPECT_EQ(before.copy(20, 778, 1240, 20), after.copy(20, 778, 1240, 20));
}

}  // namespace
}  // namespace voxtrel::testing
