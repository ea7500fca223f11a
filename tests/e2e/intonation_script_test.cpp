// "选定语音段的语调分析" (40106) through the real window in script mode: the menu bar's item, the refusal of
// a selection that is too short, and the intonation window opened on a sentence of five syllables.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <algorithm>

#include "../dsp/pitch_signals.h"
#include "voxtrel_script.h"

namespace voxtrel::testing {
namespace {

constexpr int kRate = 11025;
constexpr int kIntonation = 40106;

std::vector<int16_t> FiveSyllables() {
  const double f0[][2] = {{220, 200}, {150, 150}, {240, 140}, {120, 160}, {170, 130}};
  std::vector<int16_t> s = Silence(kRate / 2);
  for (int k = 0; k < 5; ++k) {
    if (k > 0) Append(s, Silence(kRate * 12 / 100));
    Append(s, VoicedSignal(kRate, 0.3, f0[k][0], f0[k][1]));
  }
  Append(s, Silence(kRate / 2));
  return s;
}

bool Has(const std::vector<int>& codes, int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

std::vector<std::string> MessageTexts(const QJsonObject& dump) {
  std::vector<std::string> texts;
  for (const QJsonValue& m : dump.value("messages").toArray()) texts.push_back(m.toObject().value("text").toString().toStdString());
  return texts;
}

TEST(IntonationScript, TheMenuItemOpensTheWindowOnASentenceOfTwoSecondsOrMore) {
  Session s;
  WriteWav(s.Path("sentence.wav"), kRate, 1, FiveSyllables());
  // 1.99 s is refused; 0 ... 2.9 s (columns 20 ... 310 of the top band) opens the window.
  const ScriptResult r = s.Run("dump start.json\nopen " + s.Path("sentence.wav") +
                               "\nmouse left 20 50\nmouse right 219 50\ncommand 40106\ndump short.json\n"
                               "mouse right 310 50\nanswer yes\nanswer-text 0\nanswer no\ncommand 40106\n"
                               "save-image tool window.png\ndump open.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  EXPECT_FALSE(Has(Ints(s.Dump("start.json"), "enabled"), kIntonation));
  const QJsonObject short_dump = s.Dump("short.json");
  EXPECT_TRUE(Has(Ints(short_dump, "enabled"), kIntonation));
  EXPECT_EQ(MessageTexts(short_dump), std::vector<std::string>{"语音段太短或太长，请重新选定！"});

  const QJsonObject open = s.Dump("open.json");
  EXPECT_EQ(open.value("toolWindow").toString().toStdString(), "语句的语调分析");
  const std::vector<std::string> texts = MessageTexts(open);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[1], "必须将基频曲线修正并正确切分音节后才能进行，继续吗？");
  EXPECT_EQ(texts[2], "有训练调域数据要调入吗？");
  // The window's pitch panel holds the sentence's curve.
  const QImage window = s.Image("window.png");
  int red = 0;
  for (int y = 11; y < 269; ++y)
    for (int x = 20; x < 400; ++x) red += window.pixel(x, y) == qRgb(200, 0, 0);
  EXPECT_GT(red, 300);
}

}  // namespace
}  // namespace voxtrel::testing
