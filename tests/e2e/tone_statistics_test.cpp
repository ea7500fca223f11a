// The tone statistics as the user drives them: a run per Mandarin tone picked with the mouse from a
// synthetic recording, the group file it builds, the tone-pattern chart as drawn, undoing an item, a full
// group, and the menu bar along the way.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <algorithm>
#include <cmath>
#include <functional>

#include "stats/tone_stats.h"
#include "text/gbk.h"
#include "voxtrel_script.h"
#include "workspace/command_codes.h"

namespace voxtrel::testing {
namespace {

constexpr int kRate = 11025;
constexpr double kLeadSeconds = 0.2;
constexpr double kSyllableSeconds = 0.3;
constexpr double kGapSeconds = 0.2;
constexpr int kPitchPanelY = 300;  // inside the pitch panel (135 … 395 on a 1280 × 1024 screen)

// F0 over a syllable (t from 0 to 1) of the four tones: 55, 35, 214, 51 between 100 and 220 Hz.
const std::function<double(double)> kTones[] = {
    [](double) { return 220.0; },
    [](double t) { return 150.0 + 70.0 * t; },
    [](double t) { return t < 0.5 ? 130.0 - 60.0 * t : 100.0 + 160.0 * (t - 0.5); },
    [](double t) { return 220.0 - 120.0 * t; },
};

// The four syllables one after another, each a glottal-like tone (five harmonics) following its contour.
std::vector<int16_t> FourTones() {
  std::vector<int16_t> s(static_cast<size_t>(kRate * (kLeadSeconds + 4 * (kSyllableSeconds + kGapSeconds))));
  for (int k = 0; k < 4; ++k) {
    const size_t first = static_cast<size_t>(kRate * (kLeadSeconds + k * (kSyllableSeconds + kGapSeconds)));
    const size_t n = static_cast<size_t>(kRate * kSyllableSeconds);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
      phase += 2 * M_PI * kTones[k](double(i) / n) / kRate;
      double v = 0;
      for (int h = 1; h <= 5; ++h) v += std::sin(h * phase) / h;
      s[first + i] = static_cast<int16_t>(6000 * v);
    }
  }
  return s;
}

// The middle of syllable k in the pitch panel (one column per 10 ms from x = 20).
int SyllableX(int k) {
  return 20 + static_cast<int>(100 * (kLeadSeconds + k * (kSyllableSeconds + kGapSeconds) + kSyllableSeconds / 2));
}

// A run of single syllables picking the given syllables into a new group, ended with answers that make
// the group a long tone pattern (the first run also chooses five-degree coordinates).
std::string RunOf(const std::string& pit, const std::vector<int>& syllables, bool first) {
  std::string s = "answer-text 1010 1017\nanswer-file " + pit + "\ncommand 40029\ncommand 40030\n";
  for (int k : syllables) s += "answer-text ok\nmouse left " + std::to_string(SyllableX(k)) + " " +
                               std::to_string(kPitchPanelY) + "\n";
  if (first) s += "answer yes\n";   // five-degree coordinates
  s += "answer yes\nanswer yes\n";  // a tone pattern, a long one
  return s + "command 40031\n";
}

bool Has(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

std::vector<std::string> Texts(const QJsonObject& dump) {
  std::vector<std::string> texts;
  for (const auto& m : dump.value("messages").toArray()) texts.push_back(m.toObject().value("text").toString().toStdString());
  return texts;
}

// The band (1 … 5) of a frequency between the chart's extremes.
int Band(double f, double lo, double hi) {
  const double t = 5 * std::log10(f / lo) / std::log10(hi / lo);
  return std::clamp(static_cast<int>(t) + 1, 1, 5);
}

TEST(ToneStatistics, FourRunsGiveTheFourTonePatternsAndTheChartDrawsThem) {
  Session s;
  WriteWav(s.Path("tones.wav"), kRate, 1, FourTones());
  const std::string pit = s.Path("tones.pit");
  std::string script = "open " + s.Path("tones.wav") + "\n";
  script += "answer-text 1010 1017\nanswer-file " + pit + "\ncommand 40029\ndump started.json\ncommand 40030\n";
  script += "answer-text ok\nmouse left " + std::to_string(SyllableX(0)) + " " + std::to_string(kPitchPanelY) +
            "\ndump picked.json\nanswer yes\nanswer yes\nanswer yes\ncommand 40031\ndump ended.json\n";
  for (int k = 1; k < 4; ++k) script += RunOf(pit, {k}, false);
  script += "command 40034\nsave-image tool chart.png\ndump chart.json\n";
  const ScriptResult r = s.Run(script);
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;

  // The menu bar through the run.
  const std::vector<int> started = Ints(s.Dump("started.json"), "enabled");
  for (int code : {kChooseStatisticsItems, kEndStatistics, kTonePatternPlot, kGroupMeanPlot, kShowStatistics})
    EXPECT_TRUE(Has(started, code)) << code;
  EXPECT_FALSE(Has(started, kEnterPitchStatistics));
  EXPECT_FALSE(Has(started, kUndoStatisticsItem));
  EXPECT_EQ(Int(s.Dump("started.json"), "AnalysisMode"), 30);
  EXPECT_TRUE(Has(Ints(s.Dump("picked.json"), "enabled"), kUndoStatisticsItem));
  EXPECT_EQ(Int(s.Dump("picked.json"), "AnalysisMode"), 3);
  const QJsonObject ended = s.Dump("ended.json");
  EXPECT_TRUE(Has(Ints(ended, "enabled"), kEnterPitchStatistics));
  for (int code : {kChooseStatisticsItems, kEndStatistics, kUndoStatisticsItem})
    EXPECT_FALSE(Has(Ints(ended, "enabled"), code)) << code;
  EXPECT_EQ(Int(ended, "AnalysisMode"), 1);
  // The questions of the four ends, and nothing else told.
  std::vector<std::string> asked{"使用五度坐标（Yes)?St(半音调)坐标（No)？"};
  for (int k = 0; k < 4; ++k) asked.insert(asked.end(), {"将此数据加入声调格局？", "是长音（yes），短音（入声等--no）？"});
  EXPECT_EQ(Texts(s.Dump("chart.json")), asked);

  // The group file: four groups of one syllable, each a long tone pattern with its tone's shape.
  const stats::BinRead bin = stats::ReadBin(ReadBytes(s.Path("tones.bin")));
  ASSERT_TRUE(bin.file);
  ASSERT_EQ(bin.file->groups.size(), 4u);
  ASSERT_EQ(bin.file->pattern_count, 4);
  EXPECT_EQ(bin.file->coords, stats::kFiveDegreeCoords);
  int lo = 1000, hi = 0;
  for (int k = 0; k < 4; ++k) {
    for (int16_t f : bin.file->patterns[k]) {
      if (f > 0) lo = std::min<int>(lo, f), hi = std::max<int>(hi, f);
    }
  }
  const double chart_lo = int(0.98 * lo), chart_hi = int(1.02 * hi);
  const int expected[4][3] = {{5, 5, 5}, {3, 3, 5}, {2, 1, 4}, {5, 1, 1}};  // start, lowest, end
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const stats::Contour& c = bin.file->patterns[k];
    EXPECT_EQ(bin.file->flags[k], stats::kLongSyllable);
    const int lowest = *std::min_element(c.begin(), c.end());
    EXPECT_NEAR(Band(c[0], chart_lo, chart_hi), expected[k][0], 1);
    EXPECT_NEAR(Band(lowest, chart_lo, chart_hi), expected[k][1], 1);
    EXPECT_NEAR(Band(c[8], chart_lo, chart_hi), expected[k][2], 1);
  }
  EXPECT_LT(Band(*std::min_element(bin.file->patterns[2].begin(), bin.file->patterns[2].end()), chart_lo, chart_hi),
            Band(bin.file->patterns[2][8], chart_lo, chart_hi));

  // The chart as drawn: each pattern in its colour, high or low at the panel's two ends as its tone is.
  const QImage chart = s.Image("chart.png");
  auto rows = [&](QRgb colour, int x0, int x1) {
    int top = 10000, bottom = -1;
    for (int y = 0; y < chart.height(); ++y)
      for (int x = x0; x < x1; ++x)
        if ((chart.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) top = std::min(top, y), bottom = std::max(bottom, y);
    return std::pair{top, bottom};
  };
  const QRgb colours[4] = {qRgb(255, 0, 100), qRgb(215, 10, 150), qRgb(175, 20, 200), qRgb(135, 30, 250)};
  const auto start55 = rows(colours[0], 40, 46), end55 = rows(colours[0], 154, 160);
  const auto start35 = rows(colours[1], 40, 46), end35 = rows(colours[1], 154, 160);
  const auto mid214 = rows(colours[2], 90, 110), end214 = rows(colours[2], 154, 160);
  const auto start51 = rows(colours[3], 40, 46), end51 = rows(colours[3], 154, 160);
  for (auto p : {start55, end55, start35, end35, mid214, end214, start51, end51}) ASSERT_GE(p.second, 0);
  EXPECT_LT(start55.second, 30 + 35 + 5);  // in the top band
  EXPECT_LT(end55.second, 30 + 35 + 5);
  EXPECT_GT(start35.first, end35.second);  // rising
  EXPECT_GT(mid214.first, end214.second);  // the dip below its end
  EXPECT_GT(mid214.first, 205 - 35 - 5);   // the dip in the lowest band
  EXPECT_LT(start51.second, end51.first);  // falling
  EXPECT_GT(end51.first, 205 - 35 - 5);
}

// The four runs of the first test as one script.
std::string FourRuns(const Session& s) {
  std::string script = "open " + s.Path("tones.wav") + "\n";
  for (int k = 0; k < 4; ++k) script += RunOf(s.Path("tones.pit"), {k}, k == 0);
  return script;
}

std::string Pick(int k) {
  return "answer-text ok\nmouse left " + std::to_string(SyllableX(k)) + " " + std::to_string(kPitchPanelY) + "\n";
}

TEST(ToneStatistics, UndoRemovesExactlyTheLastItemAndGraysItselfWhenNoneIsLeft) {
  Session s;
  WriteWav(s.Path("tones.wav"), kRate, 1, FourTones());
  const std::string pit = s.Path("t.pit");
  const ScriptResult r = s.Run("open " + s.Path("tones.wav") + "\nanswer-text 1010 1017\nanswer-file " + pit +
                               "\ncommand 40029\ncommand 40030\nsave-image main prompt.png\n" + Pick(0) + Pick(1) +
                               "command 40035\ndump one.json\ncommand 40035\ndump none.json\n"
                               "command 40035\ndump again.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  // The picking prompt replaces the pitch panel's hint line whole: nothing of the longer hint shows after it.
  const QImage prompt = s.Image("prompt.png");
  EXPECT_GT(NonWhite(prompt, 100, 138, 300, 154), 100);
  EXPECT_EQ(NonWhite(prompt, 540, 138, 800, 154), 0);
  // The first undo leaves the first item alone.
  const QJsonObject one = s.Dump("one.json");
  EXPECT_EQ(Texts(one), std::vector<std::string>{"已撤销最近选的语料！"});
  EXPECT_TRUE(Has(Ints(one, "enabled"), kUndoStatisticsItem));
  const QJsonObject none = s.Dump("none.json");
  EXPECT_EQ(Texts(none).size(), 2u);
  EXPECT_FALSE(Has(Ints(none, "enabled"), kUndoStatisticsItem));
  // A grayed item does nothing more.
  EXPECT_EQ(Texts(s.Dump("again.json")).size(), 2u);
  const std::vector<uint8_t> bytes = ReadBytes(pit);
  EXPECT_EQ(bytes.size(), stats::kPitHeaderBytes);
  const std::optional<stats::PitFile> file = stats::ReadPit(bytes);
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->lengths.empty());
}

TEST(ToneStatistics, UndoAfterTwoItemsKeepsTheFirst) {
  Session s;
  WriteWav(s.Path("tones.wav"), kRate, 1, FourTones());
  const std::string pit = s.Path("t.pit");
  const ScriptResult r = s.Run("open " + s.Path("tones.wav") + "\nanswer-text 1010 1017\nanswer-file " + pit +
                               "\ncommand 40029\ncommand 40030\n" + Pick(0) + "dump first.json\n" + Pick(1) +
                               "command 40035\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const std::optional<stats::PitFile> file = stats::ReadPit(ReadBytes(pit));
  ASSERT_TRUE(file);
  ASSERT_EQ(file->lengths.size(), 1u);
  // The kept syllable is the first one picked: about 300 ms of voicing.
  EXPECT_NEAR(file->lengths[0], 30, 4);
}

TEST(ToneStatistics, TheItemBeyondAGroupsRoomIsRefusedWithItsMessage) {
  Session s;
  WriteWav(s.Path("tones.wav"), kRate, 1, FourTones());
  const std::string pit = s.Path("full.pit");
  std::string script = "open " + s.Path("tones.wav") + "\nanswer-text 1010 1017\nanswer-file " + pit +
                       "\ncommand 40029\ncommand 40030\n";
  for (int i = 0; i < stats::kGroupSlots + 1; ++i) script += Pick(i % 4);
  script += "dump full.json\nanswer yes\nanswer no\ncommand 40031\n";
  const ScriptResult r = s.Run(script);
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  EXPECT_EQ(Texts(s.Dump("full.json")), std::vector<std::string>{stats::kGroupFullMessage});
  const std::optional<stats::PitFile> file = stats::ReadPit(ReadBytes(pit));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->lengths.size(), size_t{stats::kGroupSlots});
  // Ending the run keeps all 76.
  const stats::BinRead bin = stats::ReadBin(ReadBytes(s.Path("full.bin")));
  ASSERT_TRUE(bin.file);
  ASSERT_EQ(bin.file->groups.size(), 1u);
  EXPECT_EQ(bin.file->groups[0].count, stats::kGroupSlots);
  EXPECT_EQ(bin.file->pattern_count, 0);
}

TEST(ToneStatistics, ReportCoordinateSwitchAndGroupAverages) {
  Session s;
  WriteWav(s.Path("tones.wav"), kRate, 1, FourTones());
  const ScriptResult r = s.Run(FourRuns(s) +
                               "command 40033\ndump not_chart.json\n"
                               "command 40032\n"
                               "command 40034\nsave-image tool five.png\n"
                               "answer yes\ncommand 40033\nsave-image tool semitone.png\ndump swapped.json\n"
                               "answer-text 2\ncommand 40037\nsave-image tool group2.png\n"
                               "answer no\nanswer-text 4\ncommand 40037\nsave-image tool groups.png\n"
                               "answer-text 9\ncommand 40037\ndump end.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  // The switch needs the chart on the screen.
  EXPECT_EQ(Texts(s.Dump("not_chart.json")).back(), "不是画声调格局图，不能改变！");
  // The report of the group file beside it, in GBK.
  const std::vector<uint8_t> report = ReadBytes(s.Path("tones.txt"));
  const std::string text = GbkToUtf8(std::string(report.begin(), report.end())).text;
  for (const char* part : {"第 1 组（单字组）", "第 4 组（单字组）", "（声调格局 No.4）", "五度值(T值)"})
    EXPECT_NE(text.find(part), std::string::npos) << part;
  // Yes switches the chart to semitones and marks the item.
  const QJsonObject swapped = s.Dump("swapped.json");
  EXPECT_TRUE(Has(Ints(swapped, "checked"), kTonePatternAxes));
  const QImage five = s.Image("five.png"), semitone = s.Image("semitone.png");
  auto grid_row = [](const QImage& im, int y) { return im.pixel(100, y) != qRgb(255, 255, 255); };
  EXPECT_TRUE(grid_row(five, 135));       // five-degree lines every 35 pixels
  EXPECT_FALSE(grid_row(semitone, 135));
  EXPECT_TRUE(grid_row(semitone, 130));   // semitone lines every 25 pixels from 205
  // Group 2 alone, then group 4 continued to its right.
  auto red_columns = [](const QImage& im) {
    int first = 10000, last = -1;
    for (int y = 0; y < im.height(); ++y)
      for (int x = 0; x < im.width(); ++x)
        if ((im.pixel(x, y) & 0xffffff) == 0xff0000) first = std::min(first, x), last = std::max(last, x);
    return std::pair{first, last};
  };
  const auto one = red_columns(s.Image("group2.png")), two = red_columns(s.Image("groups.png"));
  ASSERT_GE(one.second, 0);
  EXPECT_EQ(two.first, one.first);
  EXPECT_GT(two.second, one.second + 40);
  EXPECT_EQ(Texts(s.Dump("end.json")).back(), stats::kNoSuchGroupMessage);
}

int RedPixels(const QImage& im) {
  int n = 0;
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x) n += (im.pixel(x, y) & 0xffffff) == 0xff0000;
  return n;
}

TEST(ToneStatistics, TheSegmentOnTheFiveDegreeScaleFollowsTheSelection) {
  Session s;
  WriteWav(s.Path("tones.wav"), kRate, 1, FourTones());
  WriteWav(s.Path("flat.wav"), kRate, 1, Tone(kRate, 3.0));
  // All four syllables, then only the falling one, then a level tone that has no five degrees.
  const ScriptResult r = s.Run("open " + s.Path("tones.wav") + "\nmouse left 40 50\nmouse right 230 50\n" +
                               "command 40052\nsave-image tool all.png\ndump all.json\n" +
                               "mouse left 190 50\nmouse right 230 50\nsave-image tool fall.png\n" +
                               "open " + s.Path("flat.wav") + "\nmouse left 40 50\nmouse right 230 50\n" +
                               "command 40052\ndump flat.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  EXPECT_TRUE(Texts(s.Dump("all.json")).empty());
  EXPECT_EQ(Int(s.Dump("all.json"), "AnalysisMode"), 1);
  const QImage all = s.Image("all.png"), fall = s.Image("fall.png");
  EXPECT_GT(RedPixels(all), 300);
  EXPECT_GT(RedPixels(fall), 50);
  EXPECT_LT(RedPixels(fall), RedPixels(all) / 2);  // drawn anew for the shorter selection
  // The open display follows the new selection and says why it draws nothing; the command refuses.
  EXPECT_EQ(Texts(s.Dump("flat.json")), (std::vector<std::string>{"所选段最高，最低频率相差太少，不能画五度格局图",
                                                                   "最高，最低频率相差太小，数据不足，不能画五度图！"}));
}

TEST(ToneStatistics, AddingToAGroupChecksItsNumberAndAddsToIt) {
  Session s;
  WriteWav(s.Path("tones.wav"), kRate, 1, FourTones());
  const std::string pit = s.Path("tones.pit");
  const ScriptResult r = s.Run(FourRuns(s) +
                               // group 9 does not exist
                               "answer-text 1010 1018\nanswer-file " + pit + "\nanswer-text 9\ncommand 40029\n"
                               "dump missing.json\n"
                               // a cancelled number: only the displays and the report are offered
                               "answer-text 1010 1018\nanswer-file " + pit + "\nanswer cancel\ncommand 40029\n"
                               "dump nonumber.json\n"
                               // group 1 takes a second high level syllable
                               "answer-text 1010 1018\nanswer-file " + pit + "\nanswer-text 1\ncommand 40029\n"
                               "command 40030\n" + Pick(0) + "command 40031\ndump added.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QJsonArray missing = s.Dump("missing.json").value("messages").toArray();
  ASSERT_FALSE(missing.isEmpty());
  EXPECT_EQ(missing.last().toObject().value("text").toString().toStdString(), stats::kNoSuchGroupMessage);
  EXPECT_EQ(missing.last().toObject().value("caption").toString().toStdString(), "错误");
  EXPECT_FALSE(Has(Ints(s.Dump("missing.json"), "enabled"), kChooseStatisticsItems));
  const std::vector<int> nonumber = Ints(s.Dump("nonumber.json"), "enabled");
  EXPECT_FALSE(Has(nonumber, kChooseStatisticsItems));
  EXPECT_TRUE(Has(nonumber, kTonePatternPlot));
  const stats::BinRead bin = stats::ReadBin(ReadBytes(s.Path("tones.bin")));
  ASSERT_TRUE(bin.file);
  ASSERT_EQ(bin.file->groups.size(), 4u);
  EXPECT_EQ(bin.file->groups[0].count, 2);
  EXPECT_EQ(bin.file->pattern_count, 4);
}

TEST(ToneStatistics, OpeningASoundDuringARunKeepsTheRunsMenu) {
  Session s;
  WriteWav(s.Path("tones.wav"), kRate, 1, FourTones());
  const ScriptResult r = s.Run("open " + s.Path("tones.wav") + "\ndump before.json\nanswer-text 1010 1017\n" +
                               "answer-file " + s.Path("o.pit") + "\ncommand 40029\nopen " + s.Path("tones.wav") +
                               "\ndump during.json\ncommand 40031\ndump after.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  // Before any run the displays and the report wait for a group file.
  const std::vector<int> before = Ints(s.Dump("before.json"), "enabled");
  EXPECT_TRUE(Has(before, kEnterPitchStatistics));
  for (int code : {kTonePatternPlot, kGroupMeanPlot, kShowStatistics, kChooseStatisticsItems}) EXPECT_FALSE(Has(before, code));
  const std::vector<int> during = Ints(s.Dump("during.json"), "enabled");
  EXPECT_FALSE(Has(during, kEnterPitchStatistics));
  EXPECT_TRUE(Has(during, kEndStatistics));
  const std::vector<int> after = Ints(s.Dump("after.json"), "enabled");
  EXPECT_TRUE(Has(after, kEnterPitchStatistics));
  for (int code : {kTonePatternPlot, kGroupMeanPlot, kShowStatistics}) EXPECT_TRUE(Has(after, code));
}

}  // namespace
}  // namespace voxtrel::testing
