// Pitch data files and duration statistics as the user drives them in script mode (1280 × 1024 screen,
// 11,025 Hz: a top-band column is 110 samples from x = 20, a detail-band column 11 samples).
#include <gtest/gtest.h>

#include <QJsonArray>
#include <algorithm>
#include <regex>

#include "stats/duration_stats.h"
#include "stats/pitch_data.h"
#include "text/gbk.h"
#include "voxtrel_script.h"
#include "workspace/command_codes.h"

namespace voxtrel::testing {
namespace {

// Marks stretches of a generated 200 Hz tone, saves their pitch or duration to data files and
// checks three results: the file read back through the stats readers, the text report and the
// messages shown. Answers are put in the script before the command that asks for them, and the
// messages list then proves which questions came up. The marks follow from the rate: a left click
// at x = 120 in the top band starts the detail band at 1 s, and the detail marks count from there.
constexpr int kRate = 11025;

bool Has(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Keeps the order in which the messages appeared. The list grows over the whole script, so a later
// dump repeats the earlier messages; a dump without the list gives an empty result.
std::vector<std::string> Texts(const QJsonObject& dump) {
  std::vector<std::string> texts;
  for (const auto& m : dump.value("messages").toArray()) texts.push_back(m.toObject().value("text").toString().toStdString());
  return texts;
}

// The reports are written in GBK while the literals here are UTF-8, so a search in the raw bytes
// would miss the Chinese text.
std::string Utf8Of(const std::vector<uint8_t>& gbk) { return GbkToUtf8(std::string(gbk.begin(), gbk.end())).text; }

TEST(PitchData, TwoSavedStretchesAreReportedAndABadRecordEndsTheReport) {
  Session s;
  WriteWav(s.Path("tone.wav"), kRate, 1, Tone(kRate, 5.0));
  const std::string pdt = s.Path("p.pdt");
  // 1 s … 3 s of the top band, saved anew and then appended.
  const ScriptResult r = s.Run("open " + s.Path("tone.wav") + "\nmouse left 120 50\nmouse right 320 50\n" +
                               "dump marked.json\nanswer-file " + pdt + "\nanswer yes\ncommand 40050\n" +
                               "answer-file " + pdt + "\nanswer no\ncommand 40050\n" +
                               "answer-file " + pdt + "\ncommand 40051\ndump shown.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  EXPECT_TRUE(Has(Ints(s.Dump("marked.json"), "enabled"), kSavePitchData));
  // One question for each save: yes started the file afresh, no appended to it. Showing the report
  // asked nothing more.
  const std::vector<std::string> asked(2, "从头开始（Yes)?在已有数据中添加（No)？");
  EXPECT_EQ(Texts(s.Dump("shown.json")), asked);

  const stats::PdtContents contents = stats::ReadPdt(ReadBytes(pdt));
  ASSERT_EQ(contents.records.size(), 2u);
  EXPECT_FALSE(contents.bad_record);
  EXPECT_EQ(contents.records[0].start_sample, kRate);
  // Both end columns count: 300 − 100 + 1 = 201.
  EXPECT_EQ(contents.records[0].periods.size(), 201u);  // columns 100 … 300
  // The 200 Hz tone: 55 samples a period in the middle of the stretch.
  EXPECT_NEAR(contents.records[0].periods[100], kRate / 200.0, 1.0);

  const std::string report = Utf8Of(ReadBytes(s.Path("Pitch.txt")));
  EXPECT_NE(report.find("第1段：T=1.00秒--3.00秒"), std::string::npos) << report.substr(0, 200);
  EXPECT_NE(report.find("第2段：T=1.00秒--3.00秒"), std::string::npos);
  // F0 of the 200 Hz tone and its semitones above 64 Hz.
  EXPECT_TRUE(std::regex_search(report, std::regex("2\\.00     (199|200|201)      19\\.[67]"))) << report.substr(0, 400);

  // A record that is not one: the report ends there, and the user is told after it was written.
  std::vector<uint8_t> bytes = ReadBytes(pdt);
  bytes.insert(bytes.end(), {'J', 'U', 'N', 'K', 0, 0, 0, 0});
  WriteBytes(pdt, bytes);
  const ScriptResult bad = s.Run("open " + s.Path("tone.wav") + "\nanswer-file " + pdt + "\ncommand 40051\ndump bad.json\n");
  ASSERT_EQ(bad.exit_code, 0) << bad.err << bad.out;
  EXPECT_EQ(Texts(s.Dump("bad.json")), std::vector<std::string>{"基频数据文件错误！"});
  const std::string cut = Utf8Of(ReadBytes(s.Path("Pitch.txt")));
  // The second record lies before the bad one, so it must still be in the report.
  EXPECT_NE(cut.find("第2段"), std::string::npos);
}

TEST(PitchData, ASelectionReachingPastThePitchCurveIsRefused) {
  Session s;
  WriteWav(s.Path("tone.wav"), kRate, 1, Tone(kRate, 3.0));
  const ScriptResult r = s.Run("open " + s.Path("tone.wav") + "\nmouse left 120 50\nmouse right 320 50\n" +
                               "answer-file " + s.Path("p.pdt") + "\nanswer yes\ncommand 40050\ndump d.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  // The right mark falls on column 300, the very end of a 3 s tone. The refusal is the only
  // message, so the question about starting afresh was not reached and the yes stays unused. The
  // first test takes a 5 s tone, which leaves room after the same marks.
  EXPECT_EQ(Texts(s.Dump("d.json")), std::vector<std::string>{"所选段不在显示的范围内，不能保存基频！"});
  EXPECT_TRUE(ReadBytes(s.Path("p.pdt")).empty());
}

TEST(PitchData, AShortSelectionSavesNothing) {
  Session s;
  WriteWav(s.Path("tone.wav"), kRate, 1, Tone(kRate, 3.0));
  // The marks are one column apart, about 110 samples or 10 ms. A grayed command is refused
  // without failing the script, so the exit code is still 0.
  const ScriptResult r = s.Run("open " + s.Path("tone.wav") + "\nmouse left 120 50\nmouse right 121 50\n" +
                               "answer-file " + s.Path("p.pdt") + "\nanswer yes\ncommand 40050\ndump d.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  // Grayed below the top band's shortest range, and nothing written.
  EXPECT_FALSE(Has(Ints(s.Dump("d.json"), "enabled"), kSavePitchData));
  EXPECT_TRUE(ReadBytes(s.Path("p.pdt")).empty());
}

TEST(Durations, TwoAdditionsToOneGroupAreReportedAndCharted) {
  Session s;
  WriteWav(s.Path("tone.wav"), kRate, 1, Tone(kRate, 3.0));
  const std::string lgs = s.Path("d.lgs");
  // Marks 1100 and then 2200 samples apart in the detail band: 99.7 ms and 199.5 ms.
  const ScriptResult r = s.Run(
      "open " + s.Path("tone.wav") + "\nmouse left 120 50\nmouse right 620 50\nmouse left 120 600\n" +
      "mouse right 220 600\ndump marked.json\n" +
      "answer-file " + lgs + "\nanswer yes\nanswer-text 元音\ncommand 40074\n" +
      "mouse right 320 600\nanswer yes\ncommand 40074\ndump added.json\n" +
      "answer-file " + lgs + "\ncommand 40076\nsave-image tool chart.png\ndump shown.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  EXPECT_TRUE(Has(Ints(s.Dump("marked.json"), "enabled"), kAddDuration));
  EXPECT_EQ(Texts(s.Dump("added.json")),
            (std::vector<std::string>{"使用正音长（Yes)?负音长（No)？", "加入现在的统计组（Yes)?加入到别的组（No)？"}));
  EXPECT_EQ(Texts(s.Dump("shown.json")).size(), 2u);

  const std::optional<stats::LgsFile> file = stats::ReadLgs(ReadBytes(lgs));
  ASSERT_TRUE(file);
  ASSERT_EQ(file->groups.size(), 1u);
  // Values are whole tenths of a millisecond, cut and not rounded: 1,100 samples are 99.77 ms,
  // stored as 997, and 2,200 are 199.55 ms, stored as 1995.
  EXPECT_EQ(file->groups[0].values, (std::vector<uint16_t>{997, 1995}));
  EXPECT_FALSE(file->groups[0].negative);
  EXPECT_EQ(GbkToUtf8(file->groups[0].name).text, "元音");

  // The mean comes from the stored values: (99.7 + 199.5) / 2 = 149.6. The uncut durations would
  // give 149.7.
  const std::string report = Utf8Of(ReadBytes(s.Path("WvLength.txt")));
  for (const char* part : {"第1组：组名：元音", "   99.7  199.5", "平均值=  149.6ms"})
    EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
  // The bar of the group, hatched in green, from the base line up.
  const QImage chart = s.Image("chart.png");
  // The mask drops the alpha byte that QImage puts above the colour. Hatching leaves gaps, so the
  // count asks for enough green and not for a filled bar.
  int green = 0;
  for (int y = 0; y < chart.height(); ++y)
    for (int x = 40; x <= 64; ++x) green += (chart.pixel(x, y) & 0xffffff) == 0x008000;
  EXPECT_GT(green, 100);
}

TEST(Durations, AnInconsistentFileIsRefusedAndLeftAsItWas) {
  Session s;
  WriteWav(s.Path("tone.wav"), kRate, 1, Tone(kRate, 3.0));
  const std::vector<uint8_t> bad{3, 0, 1, 2, 3};
  WriteBytes(s.Path("bad.lgs"), bad);
  const ScriptResult r = s.Run("open " + s.Path("tone.wav") + "\nmouse left 120 50\nmouse right 620 50\n" +
                               "mouse left 120 600\nmouse right 220 600\nanswer-file " + s.Path("bad.lgs") +
                               "\ncommand 40074\nanswer-file " + s.Path("bad.lgs") + "\ncommand 40076\ndump d.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  // One message for the addition and one for the report. No question stands between them, so the
  // file is refused before a sign or group is asked for.
  EXPECT_EQ(Texts(s.Dump("d.json")), std::vector<std::string>(2, stats::kLgsBadMessage));
  EXPECT_EQ(ReadBytes(s.Path("bad.lgs")), bad);
}

}  // namespace
}  // namespace voxtrel::testing
