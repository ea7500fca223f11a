// The vowel charts as the user sees them in the real window (script mode): the point chart of mode 26 and
// its click, undo, the full chart, manual points, chart files, the mean vowels, the statistics groups and
// their plot, the formant files, the segment chart window and the menu items of the vowel menu.
#include <QImage>
#include <QJsonArray>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "../dsp/test_signals.h"
#include "voxtrel_script.h"

namespace voxtrel::testing {
namespace {

constexpr int kRate = 11025;
// Darker than the cursor line's qRgb(255, 0, 0), so counting marker pixels does not pick up the
// cursor.
const QRgb kPointRed = qRgb(200, 0, 0);

// Two seconds of an /a/ (F1 700, F2 1220, F3 2600 Hz) at 11025 Hz.
std::string VowelWav(const Session& s, int rate = kRate) {
  // The name is fixed, so a second call in the same session overwrites the first file.
  const std::string path = s.Path("a.wav");
  WriteWav(path, rate, 1, Vowel(2 * rate, rate, rate / 120.0, {{700, 60}, {1220, 90}, {2600, 120}}, 14000));
  return path;
}

// Counts the pixels that pass the test. The right and bottom edges are excluded, so the box x - 3
// to x + 4 covers seven columns centred on x.
int Count(const QImage& image, int l, int t, int r, int b, const std::function<bool(QRgb)>& test) {
  int n = 0;
  // The alpha byte is forced to opaque before the test, because qRgb() sets it to 0xff and the
  // tests compare whole QRgb values.
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) n += test(image.pixel(x, y) | 0xff000000u);
  return n;
}
// An exact match: a pixel blended with its background does not count.
bool IsRed(QRgb c) { return c == kPointRed; }

// Message texts in the order of the dump's list, so back() is the latest one. A dump without the
// list gives an empty vector.
std::vector<std::string> Texts(const QJsonObject& dump) {
  std::vector<std::string> texts;
  for (const auto& m : dump["messages"].toArray()) texts.push_back(m.toObject()["text"].toString().toStdString());
  return texts;
}
// Compares the whole text; a message that merely contains the wanted words does not match.
bool Shown(const QJsonObject& dump, const std::string& text) {
  for (const std::string& t : Texts(dump))
    if (t == text) return true;
  return false;
}
// Command codes of the enabled menu items, as a set for quick membership checks. A dump without
// the list gives an empty set.
std::set<int> Enabled(const QJsonObject& dump) {
  const std::vector<int> codes = Ints(dump, "enabled");
  return {codes.begin(), codes.end()};
}

// The answer stands before the command because the question comes up while the command runs;
// "answer no" in its place leads to Bark coordinates.
const std::string kHertzChart = "answer yes\ncommand 40057\n";  // the coordinates question: hertz

// Follows one point through its life: chart opened empty, point clicked in, point undone. Menu
// state, dumped values and pixels are compared at these stages.
TEST(VowelChartScript, ClickAddsAPointWhereItsFormantsSayAndUndoRemovesIt) {
  Session s;
  const ScriptResult r = s.Run("open " + VowelWav(s) + "\n" + kHertzChart + "dump start.json\nmouse left 120 100\n" +
                               "save-image main one.png\ndump one.json\nanswer yes\ncommand 40059\n" +
                               "save-image main none.png\ndump none.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QJsonObject start = s.Dump("start.json");
  EXPECT_EQ(Int(start, "AnalysisMode"), 26);
  const QJsonObject notice = start["messages"].toArray()[0].toObject();
  EXPECT_EQ(notice["caption"].toString().toStdString(), "音位图插入");
  EXPECT_EQ(notice["text"].toString().toStdString(), "在幅度/能量图中单击某点，在元音音位图中插入该点数据");
  // Undo (40059) and saving the chart (40072) need a point, and the chart is still empty here.
  EXPECT_FALSE(Enabled(start).count(40059));
  EXPECT_FALSE(Enabled(start).count(40072));

  const QJsonObject one = s.Dump("one.json");
  // An assertion rather than an expectation: the [0] lookups below need an entry in the lists.
  ASSERT_EQ(Int(one, "PointCount"), 1);
  EXPECT_EQ(Int(one, "SelStart"), kRate);  // x = 120 is 1 s into the view
  const int f1 = Ints(one, "VowelF1")[0], f2 = Ints(one, "VowelF2")[0];
  // Both tolerances are 5% of the synthesized formant: 35 of 700 Hz and 61 of 1220 Hz.
  EXPECT_NEAR(f1, 700, 35);
  EXPECT_NEAR(f2, 1220, 61);
  // The hertz mapping of the measured formants, and the red marker drawn there on the screen.
  const int x = Ints(one, "VowelX")[0], y = Ints(one, "VowelY")[0];
  // F2 runs leftwards on a log scale, 100 pixels per octave with 500 Hz at x = 300. For 1220 Hz,
  // log2(2.44) is about 1.287, which gives x = 171.
  EXPECT_NEAR(x, static_cast<int>(300 - 100 * std::log2(f2 / 500.0)), 1);  // F2 dumped truncated
  // F1 runs downwards at 4 Hz per pixel with 200 Hz at y = 220, so 700 Hz gives 220 + 500 / 4 =
  // 345.
  EXPECT_EQ(y, 220 + (f1 - 200) / 4);
  // These check the place against the nominal vowel, with the 5% formant tolerance turned into
  // pixels: 100 * log2(1.05) is about 7 in x, and 35 / 4 is about 9 in y.
  EXPECT_NEAR(x, 171, 7);
  EXPECT_NEAR(y, 345, 9);
  const QImage shot = s.Image("one.png");
  // A 7 by 7 box centred on the dumped position; the threshold asks for a visible marker without
  // fixing its exact shape.
  EXPECT_GT(Count(shot, x - 3, y - 3, x + 4, y + 4, IsRed), 6);
  EXPECT_TRUE(Enabled(one).count(40059));
  EXPECT_TRUE(Enabled(one).count(40072));
  // The red cursor line at the click.
  EXPECT_EQ(Count(shot, 120, 30, 121, 155, [](QRgb c) { return c == qRgb(255, 0, 0); }), 125);

  // The undo command was answered "yes", which deletes the point.
  const QJsonObject none = s.Dump("none.json");
  EXPECT_EQ(Int(none, "PointCount"), 0);
  EXPECT_TRUE(Shown(none, "删除(Yes)?修改(No)？"));
  // With the last point gone, undo and save are disabled again, as at the start.
  EXPECT_FALSE(Enabled(none).count(40059));
  EXPECT_FALSE(Enabled(none).count(40072));
  // Looks at the place where the marker stood, so this shows that the undo also repaints the
  // chart.
  EXPECT_EQ(Count(s.Image("none.png"), x - 3, y - 3, x + 4, y + 4, IsRed), 0);
}

// Answering "no" to the undo question changes the point instead of deleting it; the second queued
// answer accepts the split.
TEST(VowelChartScript, RemeasuredPointTakesTheCorrection) {
  Session s;
  // Undo → "No" (re-measure) → split F1: F1 0.9·F1, F2 1.4·F1.
  const ScriptResult r = s.Run("open " + VowelWav(s) + "\n" + kHertzChart + "mouse left 120 100\ndump a.json\n" +
                               "answer no\nanswer yes\ncommand 40059\ndump b.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The expected values are built from the F1 measured before the correction, not from the nominal
  // 700 Hz, so the measuring error does not enter.
  const int f1 = Ints(s.Dump("a.json"), "VowelF1")[0];
  const QJsonObject b = s.Dump("b.json");
  // The corrected point replaces the old one; the count stays at one.
  ASSERT_EQ(Int(b, "PointCount"), 1);
  // With F1 at 700 the split gives 630 and 980 Hz. The dumps hold whole numbers, and a fraction
  // lost from F1 grows by 1.4 in F2, hence the tolerance of 2.
  EXPECT_NEAR(Ints(b, "VowelF1")[0], 0.9 * f1, 2);
  EXPECT_NEAR(Ints(b, "VowelF2")[0], 1.4 * f1, 2);
  EXPECT_TRUE(Shown(b, "分解F1为两个(yes)?"));
}

// Fills the chart to its limit of 199 points and then tries to add another in two ways, by a click
// and by typed values.
TEST(VowelChartScript, TheTwoHundredthPointIsRefused) {
  Session s;
  std::string script = "open " + VowelWav(s) + "\n" + kHertzChart;
  // F1 runs from 300 to 498 Hz, so the points differ. A fresh answer is queued before each
  // command, since the command asks for the values.
  for (int i = 0; i < 199; ++i) script += "answer-text " + std::to_string(300 + i) + " 2300\ncommand 40062\n";
  script += "dump full.json\nmouse left 120 100\nanswer-text 500 1500\ncommand 40062\ndump after.json\n";
  const ScriptResult r = s.Run(script);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Shows that the 199 points were taken, so the refusals below come from the limit and not from
  // bad input.
  EXPECT_EQ(Int(s.Dump("full.json"), "PointCount"), 199);
  const QJsonObject after = s.Dump("after.json");
  // Neither attempt changed the chart.
  EXPECT_EQ(Int(after, "PointCount"), 199);
  int refusals = 0;
  for (const auto& m : after["messages"].toArray()) {
    const QJsonObject o = m.toObject();
    if (o["text"].toString().toStdString() == "点数已满，不能再加入!") {
      ++refusals;
      EXPECT_EQ(o["icon"].toString().toStdString(), "error");
    }
  }
  EXPECT_EQ(refusals, 2);  // the click and the manual point
}

// Tries the manual entry once outside the chart and three times inside it, where just the last
// entry is valid.
TEST(VowelChartScript, ManualPointsAreCheckedAndOnlyTakenInTheChart) {
  Session s;
  const ScriptResult r = s.Run("open " + VowelWav(s) + "\nanswer-text 300 2300\ncommand 40062\ndump outside.json\n" +
                               kHertzChart + "answer-text 900 800\ncommand 40062\nanswer-text abc 2300\ncommand 40062\n" +
                               "answer-text 300 2300\ncommand 40062\nsave-image main m.png\ndump in.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(Shown(s.Dump("outside.json"), "只能在画单点的元音图时使用！"));
  const QJsonObject in = s.Dump("in.json");
  // Two entries are refused with the same text: 900 800, where F1 is above F2, and abc 2300, which
  // is not a number.
  int bad = 0;
  for (const std::string& t : Texts(in)) bad += t == "输入的 F1,F2 值错误";
  EXPECT_EQ(bad, 2);
  // The refused entries left no point behind, so index 0 below is the valid one.
  ASSERT_EQ(Int(in, "PointCount"), 1);
  // F1 300, F2 2300 Hz: x = 79, y = 245.
  EXPECT_EQ(Ints(in, "VowelX")[0], 79);
  // By the hertz mapping, y = 220 + (300 - 200) / 4 = 245, and x = 300 - 100 * log2(4.6) is about
  // 79.8, cut to 79.
  EXPECT_EQ(Ints(in, "VowelY")[0], 245);
  // Three pixels to either side of the marker's centre at (79, 245).
  EXPECT_GT(Count(s.Image("m.png"), 76, 242, 83, 249, IsRed), 6);
}

// Saves three points, clears the chart and loads them back, first in hertz and then in Bark, and
// ends with a file that does not exist.
TEST(VowelChartScript, ChartFilesRoundTripInBothCoordinates) {
  Session s;
  // Used in both halves, so the two files hold the same three typed points.
  const std::string points = "answer-text 300 2300\ncommand 40062\nanswer-text 700 1200\ncommand 40062\n"
                             "answer-text 500 1800\ncommand 40062\n";
  // The chart is cleared between saving and loading; otherwise the points found afterwards could
  // be the ones that were never removed.
  const ScriptResult r = s.Run(
      "open " + VowelWav(s) + "\n" + kHertzChart + points + "dump saved.json\nanswer-file " + s.Path("h.vch") +
      "\ncommand 40072\ncommand 40058\ndump cleared.json\nanswer-file " + s.Path("h.vch") +
      "\ncommand 40073\nsave-image main h.png\ndump loaded.json\n"
      // Bark: the reference pitch asked once (DIALOGP), the file keeps it.
      "answer no\nanswer-text 200\ncommand 40057\ncommand 40058\n" + points + "answer-file " + s.Path("b.vch") +
      "\ncommand 40072\ncommand 40058\nanswer-file " + s.Path("b.vch") + "\ncommand 40073\ndump bark.json\n" +
      "answer-file " + s.Path("missing.vch") + "\ncommand 40073\ndump missing.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ReadBytes(s.Path("h.vch")).size(), 56u);
  // Six bytes ahead of the points and 12 for each of the three: 6 + 36 = 42. The one-point Bark
  // file below follows the same sum.
  EXPECT_EQ(ReadBytes(s.Path("b.vch")).size(), 42u);
  const QJsonObject saved = s.Dump("saved.json");
  // Proves that 40058 emptied the chart, so what loaded.json shows came from the file.
  EXPECT_EQ(Int(s.Dump("cleared.json"), "PointCount"), 0);
  EXPECT_FALSE(Enabled(s.Dump("cleared.json")).count(40059));
  const QJsonObject loaded = s.Dump("loaded.json");
  EXPECT_EQ(Int(loaded, "AnalysisMode"), 26);
  // Equal screen positions mean that the values and the coordinate type both survived the file.
  EXPECT_EQ(Ints(loaded, "VowelX"), Ints(saved, "VowelX"));
  EXPECT_EQ(Ints(loaded, "VowelY"), Ints(saved, "VowelY"));
  // Loading points enables undo and save just as adding them by hand does.
  EXPECT_TRUE(Enabled(loaded).count(40059));
  EXPECT_TRUE(Enabled(loaded).count(40072));
  const QImage h = s.Image("h.png");
  EXPECT_GT(Count(h, 76, 242, 83, 249, IsRed), 6);  // (300, 2300) drawn again at (79, 245)

  const QJsonObject bark = s.Dump("bark.json");
  // Three and not six: the hertz points were cleared before the Bark ones were typed in.
  EXPECT_EQ(Int(bark, "PointCount"), 3);
  EXPECT_EQ(Int(bark, "VowelCoordinates"), 1);
  EXPECT_EQ(Int(bark, "ReferenceF0"), 200);
  EXPECT_TRUE(Shown(s.Dump("missing.json"), "无此元音图数据文件！"));
  // A failed load leaves the chart's current points alone.
  EXPECT_EQ(Int(s.Dump("missing.json"), "PointCount"), 3);
}

// The point has to be clicked, because a typed one has no measured F3 to lose; the report test
// below shows it as 0.0.
TEST(VowelChartScript, ABarkSaveSaysItDropsTheMeasuredF3) {
  Session s;
  // A point measured in hertz (with its F3), then the chart switched to Bark and saved.
  const ScriptResult r = s.Run("open " + VowelWav(s) + "\n" + kHertzChart + "mouse left 120 100\n" +
                               "answer no\nanswer-text 200\ncommand 40057\nanswer-file " + s.Path("b.vch") +
                               "\ncommand 40072\ndump d.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Checked as the last message, so the warning comes with the save and not with the switch to
  // Bark.
  EXPECT_EQ(Texts(s.Dump("d.json")).back(), "Bark相对坐标的元音图文件只保存F1、F2，各点的F3不保存！");
  // Six bytes ahead of the points plus one 12-byte point, 18 in all.
  EXPECT_EQ(ReadBytes(s.Path("b.vch")).size(), 4u + 2 + 12);
}

// The chart is cleared before the report is asked for, so the report has to be built from the
// saved file.
TEST(VowelChartScript, ChartDataReportListsThePoints) {
  Session s;
  const ScriptResult r = s.Run("open " + VowelWav(s) + "\n" + kHertzChart +
                               "answer-text 300 2300\ncommand 40062\nanswer-file " + s.Path("h.vch") +
                               "\ncommand 40072\ncommand 40058\nanswer-file " + s.Path("h.vch") +
                               "\ncommand 40082\ndump d.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The report command also puts the file's point into the chart, which 40058 had emptied.
  EXPECT_EQ(Int(s.Dump("d.json"), "PointCount"), 1);
  // The report's name is not given in the script; it is found here because Run makes the session's
  // folder the working directory.
  const std::vector<uint8_t> report = ReadBytes(s.Path("VchDt.txt"));
  const std::string text(report.begin(), report.end());
  // One row holds the point's number, F1, F2 and F3, with a Windows line end. F3 is 0.0 because
  // the point was typed, not measured.
  EXPECT_NE(text.find("   1        300.0       2300.0          0.0\r\n"), std::string::npos) << text;
}

// Collects group "i" twice and plots it, then adds group "a" and plots again. The first plot must
// be refused for lack of data and the second must show both groups.
TEST(VowelChartScript, GroupsAreCollectedAndPlotted) {
  Session s;
  const std::string vls = s.Path("g.vls");
  const ScriptResult r = s.Run(
      "open " + VowelWav(s) + "\n" + kHertzChart + "answer-text 300 2300\ncommand 40062\n" +
      "answer-file " + vls + "\nanswer-text i\ncommand 40063\n" +
      // the same group again with one question
      "answer-text 320 2250\ncommand 40062\nanswer yes\ncommand 40063\n" +
      "answer-file " + vls + "\nanswer yes\ncommand 40064\nsave-image main one.png\ndump one.json\n" +
      // a second group far from the first
      "answer-text 750 1150\ncommand 40062\nanswer no\nanswer-file " + vls + "\nanswer yes\nanswer-text a\n" +
      "command 40063\nanswer-file " + vls + "\nanswer yes\ncommand 40064\nsave-image main two.png\ndump two.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QJsonObject one = s.Dump("one.json");
  const QJsonArray messages = one["messages"].toArray();
  const QJsonObject last = messages[messages.size() - 1].toObject();
  // One group is not enough for the plot, even after two collections.
  EXPECT_EQ(last["text"].toString().toStdString(), "数据太少，不能作图");
  EXPECT_EQ(last["caption"].toString().toStdString(), "数据不充分");
  // The box reaches about ten pixels beyond the frame, so a diamond sitting on its edge would be
  // noticed too.
  EXPECT_EQ(Count(s.Image("one.png"), 691, 311, 910, 530, IsRed), 0);
  // The frame is drawn: the yellow square.
  EXPECT_EQ(Count(s.Image("one.png"), 700, 320, 701, 521, [](QRgb c) { return c == qRgb(255, 255, 0); }), 201);

  // Two bytes ahead and 198 per group. Three collections gave two records, so the second one for
  // "i" went into the existing record.
  EXPECT_EQ(ReadBytes(vls).size(), 2u + 2 * 198u);
  const QImage two = s.Image("two.png");
  // Group "i" (low F1, high F2) near (700, 320), group "a" near (900, 520): red diamonds.
  EXPECT_GT(Count(two, 696, 316, 705, 325, IsRed), 4);
  // The groups land in opposite corners of the frame, since F1 grows downwards and F2 leftwards.
  EXPECT_GT(Count(two, 895, 515, 904, 524, IsRed), 4);
  const std::vector<uint8_t> report = ReadBytes(s.Path("VwlPoints.txt"));
  const std::string text(report.begin(), report.end());
  EXPECT_NE(text.find("V1"), std::string::npos);
  EXPECT_NE(Texts(s.Dump("two.json")).back(), "数据太少，不能作图");  // the second plot said nothing
}

// Without the chart open, collecting, plotting and drawing the mean vowels are refused, each with
// its own text.
TEST(VowelChartScript, StatisticsNeedThePointChart) {
  Session s;
  const ScriptResult r = s.Run("open " + VowelWav(s) + "\ncommand 40063\ncommand 40064\ncommand 40085\ndump d.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QJsonObject d = s.Dump("d.json");
  EXPECT_TRUE(Shown(d, "必须在向元音图加入单个元音点的状态下使用"));
  EXPECT_TRUE(Shown(d, "请在逐点加入元音图的情况下使用！"));
  EXPECT_TRUE(Shown(d, "不在元音图状态，不能调入！"));
}

// Compares pictures taken before and after the command, so that what the chart already shows can
// be told from what the mean vowels add.
TEST(VowelChartScript, MeanVowelsAreDrawnWithTheirIpaLabels) {
  Session s;
  // Mandarin, child (control 1012).
  const ScriptResult r = s.Run("open " + VowelWav(s) + "\n" + kHertzChart + "save-image main before.png\n" +
                               "answer-text 1012\ncommand 40085\nsave-image main after.png\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QImage before = s.Image("before.png"), after = s.Image("after.png");
  // A grey threshold instead of an exact colour, so that smoothed edges of the letters count as
  // well.
  const auto dark = [](QRgb c) { return qGray(c) < 128; };
  // ɤ (0xAAA6: 876, 1037 Hz) at x = 194, y = 389: its cross, and its label at (191, 392) below the cross's
  // horizontal line.
  const struct { int f1, f2; } ipa[] = {{876, 1037}, {441, 1734}, {410, 2443}};  // ɤ ɿ ʅ
  // Positions come from the hertz mapping. For 876 and 1037 Hz, x = 300 - 105.2, cut to 194, and y
  // = 220 + 676 / 4 = 389.
  for (const auto& v : ipa) {
    const int x = static_cast<int>(300 - 100 * std::log2(v.f2 / 500.0));
    const int y = 220 + (v.f1 - 200) / 4;
    SCOPED_TRACE(::testing::Message() << x << "," << y);
    EXPECT_EQ(Count(after, x, y - 3, x + 1, y + 2, dark), 5);  // the vertical of the cross
    // Dark pixels that the chart already had in the box are subtracted, so grid lines or scale
    // texts cannot pass for a label.
    const int label = Count(after, x - 3, y + 5, x + 12, y + 22, dark) - Count(before, x - 3, y + 5, x + 12, y + 22, dark);
    EXPECT_GT(label, 8);
  }
}

// Runs once with a capital and once with a small letter; both keys must draw the same kind of
// marks.
TEST(VowelChartScript, KeysLAndMJoinTheF3Marks) {
  for (const char* key : {"L", "m"}) {
    SCOPED_TRACE(key);
    Session s;
    const ScriptResult r = s.Run("open " + VowelWav(s) + "\n" + kHertzChart + "mouse left 120 100\n" +
                                 "save-image main before.png\nkey " + key + "\nsave-image main m.png\ndump d.json\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const QJsonObject d = s.Dump("d.json");
    ASSERT_EQ(Int(d, "PointCount"), 1);
    // The marks need a measured F3, which the clicked point has.
    ASSERT_GT(Ints(d, "VowelF3")[0], Ints(d, "VowelF2")[0]);
    const int y = Ints(d, "VowelY")[0];
    const auto green = [](QRgb c) { return c == qRgb(0, 200, 0); };
    // The chart has no pixel of this green before the key, so what is counted afterwards was drawn
    // by it.
    EXPECT_EQ(Count(s.Image("before.png"), 0, 0, 1280, 800, green), 0);
    // Searches the full width but just 17 rows from the point's height downwards, where the F3
    // marks belong.
    EXPECT_GT(Count(s.Image("m.png"), 0, y, 1280, y + 17, green), 100);
  }
}

// Saves the same marked range twice into one file, then turns the file into a text report.
TEST(VowelChartScript, FormantFilesAreSavedAndReported) {
  Session s;
  const std::string fmt = s.Path("f.fmt");
  // 0.5 s marked from 0.2 s; saved anew, then appended.
  const ScriptResult r = s.Run("open " + VowelWav(s) + "\nmouse left 40 50\nmouse right 90 50\ndump m.json\n" +
                               "answer-file " + fmt + "\nanswer yes\ncommand 40068\nanswer-file " + fmt +
                               "\nanswer no\ncommand 40068\nanswer-file " + fmt + "\ncommand 40069\ndump d.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QJsonObject m = s.Dump("m.json");
  // Frames of 10 ms, taken as 110 samples because 11025 / 100 is cut. Half a second is about 5512
  // samples, so n = 50.
  const int n = (Int(m, "SelEnd") - Int(m, "SelStart")) / (kRate / 100);
  // Each saved segment takes 12 bytes and 48 per frame. With n = 50 that is 2412 bytes, and the
  // appended copy doubles it to 4824.
  EXPECT_EQ(ReadBytes(fmt).size(), 2u * (12 + 48 * n));
  const std::vector<uint8_t> report = ReadBytes(s.Path("Formant.txt"));
  const std::string text(report.begin(), report.end());
  // The segment's start time: the left mark at x = 40 lies 0.2 s into the signal.
  EXPECT_NE(text.find("T=0.20"), std::string::npos);
  // Two segment headers (the report is GBK: count the ASCII part of "第%d段：T=").
  size_t headers = 0;
  for (size_t at = text.find("T="); at != std::string::npos; at = text.find("T=", at + 1)) ++headers;
  EXPECT_EQ(headers, 2u);
  EXPECT_EQ(s.Dump("d.json")["messages"].toArray().size(), 2);  // the two start-anew questions only
}

TEST(VowelChartScript, SegmentChartOpensItsWindow) {
  Session s;
  const ScriptResult r = s.Run("open " + VowelWav(s) + "\nmouse left 40 50\nmouse right 90 50\nanswer yes\n" +
                               "command 40056\nsave-image tool seg.png\ndump d.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QJsonObject d = s.Dump("d.json");
  // The segment chart has its own window; the main window stays in mode 1 and does not enter the
  // point chart's mode 26.
  EXPECT_EQ(Int(d, "AnalysisMode"), 1);
  EXPECT_EQ(d["toolWindow"].toString().toStdString(), "一段元音的元音图");
  const QImage seg = s.Image("seg.png");
  // A steady /a/: every 10-ms frame lands at the segment chart's place of F1 700, F2 1220 Hz, (201, 175),
  // in the colours from red to blue.
  const auto coloured = [](QRgb c) { return qGreen(c) == 0 && qRed(c) + qBlue(c) >= 200; };
  // A 17 by 17 box around (201, 175). The colour test takes mixes of red and blue without green,
  // since the colour changes along the segment.
  EXPECT_GT(Count(seg, 193, 167, 210, 184, coloured), 5);
  // No frame strayed to the left part of the chart.
  EXPECT_EQ(Count(seg, 0, 30, 150, 380, coloured), 0);
}

// Opens files at 11025, 44100 and 22050 Hz one after another and checks which vowel commands are
// enabled, and that the chart itself refuses the middle rate.
TEST(VowelChartScript, MenuFollowsTheRateThePointsAndTheRange) {
  Session s;
  const std::string low = VowelWav(s);
  const std::string high = s.Path("high.wav"), mid = s.Path("mid.wav");
  WriteWav(high, 44100, 1, Tone(44100, 1.0));
  WriteWav(mid, 22050, 1, Tone(22050, 1.0));
  const ScriptResult r = s.Run("open " + low + "\ndump open.json\nmouse left 40 50\nmouse right 90 50\n" +
                               "dump range.json\nopen " + high + "\ndump high.json\nopen " + mid +
                               "\ncommand 40057\ndump mid.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::set<int> open = Enabled(s.Dump("open.json"));
  for (int code : {40057, 40069, 40070, 40058, 40085, 40073, 40082, 40062, 40063, 40064}) {
    EXPECT_TRUE(open.count(code)) << code;
  }
  // Undo and saving wait for a point in the chart; the segment chart and the formant file wait for
  // a marked range.
  for (int code : {40059, 40072, 40056, 40068}) EXPECT_FALSE(open.count(code)) << code;
  const std::set<int> range = Enabled(s.Dump("range.json"));
  // Marking the range is enough to enable these two; no point is needed.
  EXPECT_TRUE(range.count(40056));
  EXPECT_TRUE(range.count(40068));
  const std::set<int> high_rate = Enabled(s.Dump("high.json"));
  // At 44100 Hz the items are disabled in the menu itself, so the command is not tried there.
  for (int code : {40057, 40070, 40058, 40085, 40073, 40082, 40064, 40056}) {
    EXPECT_FALSE(high_rate.count(code)) << code;
  }
  // 22050 Hz keeps the items but the chart refuses the rate.
  const QJsonObject mid_dump = s.Dump("mid.json");
  const QJsonArray messages = mid_dump["messages"].toArray();
  // The refusal has to be the latest message, as notices from the earlier files are in the same
  // list.
  const QJsonObject last = messages[messages.size() - 1].toObject();
  EXPECT_EQ(last["text"].toString().toStdString(), "本功能采样频率不能超过16000Hz！");
  EXPECT_EQ(last["caption"].toString().toStdString(), "频率太高");
  // The refused command leaves the main window out of the chart's mode.
  EXPECT_NE(Int(mid_dump, "AnalysisMode"), 26);
}

}  // namespace
}  // namespace voxtrel::testing
