// Files from outside the open dialog, as a user brings them: dropped on the window, named on the command
// line, chosen from the recent files of the file menu (which a second run of the program still shows),
// and the pitch curve and the label tiers taken to Praat and back through the file menu's Praat items.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "labels/label_file.h"
#include "labels/textgrid_file.h"
#include "voxtrel_script.h"
#include "workspace/command_codes.h"

namespace voxtrel::testing {
namespace {

constexpr char kUnsaved[] = "当前语音尚未保存，是否保存？";
constexpr char kRecentMenu[] = "最近打开的文件[&R]";

std::vector<std::string> Texts(const QJsonObject& dump) {
  std::vector<std::string> out;
  for (const QJsonValue& m : dump.value("messages").toArray()) out.push_back(m.toObject().value("text").toString().toStdString());
  return out;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

struct ShownItem {
  std::string text;
  int code = 0;
  bool enabled = false;
};

// The items of the recent-files submenu the menu bar shows, top to bottom.
std::vector<ShownItem> RecentItems(const QJsonObject& dump) {
  std::vector<ShownItem> items;
  for (const QJsonValue& v : dump.value("menu").toArray()) {
    const QJsonObject item = v.toObject();
    if (item.value("submenu").toString().toStdString() != kRecentMenu) continue;
    items.push_back({item.value("text").toString().toStdString(), item.value("code").toInt(),
                     item.value("enabled").toBool()});
  }
  return items;
}

// "&1 PATH" for each path, in order, every one enabled.
void ExpectRecent(const QJsonObject& dump, const std::vector<std::string>& paths) {
  const std::vector<ShownItem> items = RecentItems(dump);
  ASSERT_EQ(items.size(), paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    EXPECT_EQ(items[i].text, "&" + std::to_string(i + 1) + " " + paths[i]);
    EXPECT_EQ(items[i].code, kRecentFile1 + static_cast<int>(i));
    EXPECT_TRUE(items[i].enabled) << items[i].text;
  }
}

std::string Title(const std::string& path) { return "Voxtrel(沃克斯特) -- " + path; }

class DesktopFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) WriteWav(s_.Path(name), 11025, 1, Tone(11025, 1.0));
  }
  Session s_;
};

TEST_F(DesktopFiles, ADroppedWavOpensAndUnsavedWorkIsAskedAboutFirst) {
  WriteBytes(s_.Path("notes.txt"), {'h', 'i'});
  const ScriptResult r = s_.Run("drop a.wav\ndump dropped.json\n"
                                "command 40026\ncommand 40006\n"  // the whole signal amplified: unsaved
                                "answer cancel\ndrop b.wav\ndump kept.json\n"
                                "drop notes.txt\n"
                                "answer no\ndrop b.wav\ndump replaced.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QJsonObject dropped = s_.Dump("dropped.json");
  EXPECT_EQ(dropped.value("title").toString().toStdString(), Title(s_.Path("a.wav")));
  EXPECT_EQ(Int(dropped, "SampleCount"), 11025);
  EXPECT_EQ(Int(dropped, "AnalysisMode"), 1);

  const QJsonObject kept = s_.Dump("kept.json");
  EXPECT_TRUE(Has(Texts(kept), kUnsaved));
  EXPECT_EQ(kept.value("title").toString().toStdString(), Title(s_.Path("a.wav")));  // Cancel: nothing opens
  EXPECT_NE(r.out.find("drop refused: not a WAV file"), std::string::npos) << r.out;

  const QJsonObject replaced = s_.Dump("replaced.json");
  EXPECT_EQ(replaced.value("title").toString().toStdString(), Title(s_.Path("b.wav")));
  ExpectRecent(replaced, {s_.Path("b.wav"), s_.Path("a.wav")});
}

TEST_F(DesktopFiles, ADropWhileRecordingIsRefusedAsTheOpenIs) {
  WriteWav(s_.Path("mic.wav"), 11025, 1, std::vector<int16_t>(11025 * 4, 0));
  const ScriptResult r = s_.Run("command 40022\ndrop a.wav\ncommand 274\ndump d.json\n", {},
                                {{"VOXTREL_AUDIO", "virtual"}, {"VOXTREL_AUDIO_IN", s_.Path("mic.wav")},
                                 {"VOXTREL_AUDIO_OUT", s_.Path("out.wav")}});
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("drop refused: no open in this state"), std::string::npos) << r.out;
  EXPECT_NE(s_.Dump("d.json").value("title").toString().toStdString(), Title(s_.Path("a.wav")));
}

TEST_F(DesktopFiles, TheRecentFilesSurviveARestartAndOpenFromTheMenu) {
  ASSERT_EQ(s_.Run("open a.wav\nopen b.wav\nanswer-file saved\ncommand 130\n").exit_code, 0);
  // A second run of the program with the same config folder.
  const ScriptResult r = s_.Run("dump start.json\ncommand 60003\ndump opened.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QJsonObject start = s_.Dump("start.json");
  ExpectRecent(start, {s_.Path("saved.wav"), s_.Path("b.wav"), s_.Path("a.wav")});
  EXPECT_EQ(Int(start, "SampleCount"), 0);
  const QJsonObject opened = s_.Dump("opened.json");
  EXPECT_EQ(opened.value("title").toString().toStdString(), Title(s_.Path("a.wav")));
  ExpectRecent(opened, {s_.Path("a.wav"), s_.Path("saved.wav"), s_.Path("b.wav")});
  // The list is a plain text file, one path per line.
  const std::vector<uint8_t> bytes = ReadBytes(s_.Path("config/voxtrel/recent-files"));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            s_.Path("a.wav") + "\n" + s_.Path("saved.wav") + "\n" + s_.Path("b.wav") + "\n");
}

TEST_F(DesktopFiles, AMissingRecentFileIsToldAndLeavesTheList) {
  ASSERT_EQ(s_.Run("open a.wav\nopen b.wav\n").exit_code, 0);
  std::filesystem::remove(s_.Path("a.wav"));
  const ScriptResult r = s_.Run("command 60002\ndump d.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QJsonObject d = s_.Dump("d.json");
  EXPECT_TRUE(Has(Texts(d), "找不到文件“" + s_.Path("a.wav") + "”，已把它从“最近打开的文件”中删去。")) << r.out;
  EXPECT_EQ(Int(d, "SampleCount"), 0);
  ExpectRecent(d, {s_.Path("b.wav")});
  const std::vector<int> enabled = Ints(d, "enabled");
  EXPECT_EQ(std::count(enabled.begin(), enabled.end(), kRecentFile2), 0);  // the emptied slot is gone
}

TEST_F(DesktopFiles, TheListKeepsTheLastEightFiles) {
  std::string script;
  for (int i = 0; i < 10; ++i) {
    const std::string name = "f" + std::to_string(i) + ".wav";
    WriteWav(s_.Path(name), 11025, 1, Tone(11025, 0.5));
    script += "open " + name + "\n";
  }
  ASSERT_EQ(s_.Run(script + "open f3.wav\ndump d.json\n").exit_code, 0);
  ExpectRecent(s_.Dump("d.json"), {s_.Path("f3.wav"), s_.Path("f9.wav"), s_.Path("f8.wav"), s_.Path("f7.wav"),
                                   s_.Path("f6.wav"), s_.Path("f5.wav"), s_.Path("f4.wav"), s_.Path("f2.wav")});
}

TEST_F(DesktopFiles, NamedFilesOpenTheFirstAndPutTheOthersOnTheList) {
  const ScriptResult r = s_.Run("dump d.json\n", {s_.Path("a.wav"), s_.Path("b.wav"), "c.wav", "gone.wav"});
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QJsonObject d = s_.Dump("d.json");
  EXPECT_EQ(d.value("title").toString().toStdString(), Title(s_.Path("a.wav")));
  ExpectRecent(d, {s_.Path("a.wav"), s_.Path("b.wav"), s_.Path("c.wav")});
  EXPECT_NE(r.err.find("gone.wav: no such file"), std::string::npos) << r.err;
}

TEST_F(DesktopFiles, ThePitchCurveGoesToPraatAndComesBack) {
  // The curve of a 200-Hz tone exported, then imported into a 120-Hz tone of the same length.
  std::vector<int16_t> low(11025);
  for (size_t i = 0; i < low.size(); ++i) low[i] = static_cast<int16_t>(6000 * std::sin(2 * M_PI * 120.0 * i / 11025));
  WriteWav(s_.Path("low.wav"), 11025, 1, low);
  const ScriptResult r = s_.Run("dump start.json\nopen a.wav\ndump opened.json\n"
                                "answer-file ma\ncommand 60101\n"
                                "open low.wav\ndump low.json\n"
                                "answer-file ma.PitchTier\ncommand 60102\ndump imported.json\n"
                                "answer cancel\nopen b.wav\ndump asked.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const std::vector<int> at_start = Ints(s_.Dump("start.json"), "enabled");
  EXPECT_EQ(std::count(at_start.begin(), at_start.end(), kExportPitchTier), 0);
  EXPECT_EQ(std::count(at_start.begin(), at_start.end(), kImportPraatPitch), 0);

  const QJsonObject opened = s_.Dump("opened.json");
  const QJsonArray before = opened.value("PitchCurve").toArray();
  ASSERT_EQ(before.size(), 100);
  ASSERT_TRUE(std::filesystem::exists(s_.Path("ma.PitchTier")));
  const std::vector<uint8_t> tier = ReadBytes(s_.Path("ma.PitchTier"));
  EXPECT_EQ(std::string(tier.begin(), tier.begin() + 40).rfind("File type = \"ooTextFile\"", 0), 0u);

  // The other tone's own curve differs everywhere it is voiced.
  const QJsonArray own = s_.Dump("low.json").value("PitchCurve").toArray();
  ASSERT_EQ(own.size(), before.size());
  EXPECT_GT(own[50].toDouble(), 1.5 * before[50].toDouble());

  const QJsonObject imported = s_.Dump("imported.json");
  const QJsonArray after = imported.value("PitchCurve").toArray();
  ASSERT_EQ(after.size(), before.size());
  int voiced = 0;
  for (int c = 0; c < before.size(); ++c) {
    const double p = before[c].toDouble();
    if (p > 0) ++voiced;
    EXPECT_NEAR(after[c].toDouble(), p, 1e-3 * std::max(1.0, p)) << "column " << c;
  }
  EXPECT_GT(voiced, 80);
  // The imported curve is the signal's until it is saved: replacing the signal asks first.
  EXPECT_TRUE(Has(Texts(s_.Dump("asked.json")), kUnsaved));
}

TEST_F(DesktopFiles, TheLabelTiersGoToATextGridAndComeBackIntoAnotherFile) {
  labels::LabelSet set;
  set.tiers[0].markers = {2000, 6000};
  set.tiers[0].labels = {{2000, 6000, "ma"}};
  set.tiers[2].markers = {8000};
  set.tiers[2].labels = {{8000, 8000, "t3"}};
  ASSERT_TRUE(labels::SaveLabels(s_.Path("a.lbl"), set));
  labels::LabelSet other;
  other.tiers[1].markers = {500};
  ASSERT_TRUE(labels::SaveLabels(s_.Path("c.lbl"), other));
  const std::vector<uint8_t> c_before = ReadBytes(s_.Path("c.lbl"));

  const ScriptResult r = s_.Run("dump start.json\nopen a.wav\nanswer-file a\ncommand 60103\n"
                                "open b.wav\nanswer-file a.TextGrid\ncommand 60104\ndump imported.json\n"
                                "open c.wav\nanswer no\nanswer-file a.TextGrid\ncommand 60104\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const std::vector<int> at_start = Ints(s_.Dump("start.json"), "enabled");
  EXPECT_EQ(std::count(at_start.begin(), at_start.end(), kExportTextGrid), 0);

  // What Praat would read: the tiers of the grid, as our own reader takes them back.
  const std::vector<uint8_t> grid = ReadBytes(s_.Path("a.TextGrid"));
  const labels::TextGridRead read =
      labels::LabelsFromTextGrid(std::string(grid.begin(), grid.end()), 11025, 11025);
  ASSERT_TRUE(read.labels) << read.message;
  EXPECT_EQ(*read.labels, set);

  // The import went into b's label file, beside it, and the user is told so.
  const labels::LabelFileRead b = labels::ReadLabelFile(ReadBytes(s_.Path("b.lbl")));
  ASSERT_TRUE(b.ok);
  EXPECT_EQ(b.set, set);
  const std::vector<std::string> told = Texts(s_.Dump("imported.json"));
  EXPECT_TRUE(std::any_of(told.begin(), told.end(), [](const std::string& t) { return t.find("b.lbl") != t.npos; }));
  // c had markers of its own: declining the question leaves its label file as it was.
  EXPECT_EQ(ReadBytes(s_.Path("c.lbl")), c_before);
}

}  // namespace
}  // namespace voxtrel::testing
