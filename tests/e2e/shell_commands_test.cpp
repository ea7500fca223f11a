// The shell's own commands and the script mode: hints, help, About, refused commands, script errors.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <gtest/gtest.h>

#include <QJsonArray>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "voxtrel_script.h"
#include "workspace/command_codes.h"

namespace voxtrel::testing {
namespace {

TEST(ShellCommands, HintToggleRemovesAndRestoresTheBandHints) {
  Session s;
  ScriptResult r = s.Run("open " + DemoPath() + "\nsave-image main on.png\ncommand 40021\ndump off.json\n" +
                         "save-image main off.png\ncommand 40021\ndump on.json\nsave-image main again.png\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QImage on = s.Image("on.png");
  const QImage off = s.Image("off.png");
  // The detail-band hint at (50, DetailTop + 25) and the mark hint at (150, ClientHeight − 20), the
  // top-band hint at (30, 15), the pitch panel's hints at (150, 138) and (100 and 450, MiddleHeight + 115).
  // The waveform and the pitch curve of the demo leave these rows free; the blue end line of the detail
  // band's stretch crosses the top band at x = 142.
  const struct {
    int l, t, r, b;
  } hints[] = {{50, 420, 620, 436}, {150, 780, 440, 796}, {30, 15, 140, 31}, {145, 15, 600, 31}, {150, 138, 740, 154}, {100, 375, 790, 391}};
  for (const auto& h : hints) {
    EXPECT_GT(NonWhite(on, h.l, h.t, h.r, h.b), 100) << h.t;
    EXPECT_EQ(NonWhite(off, h.l, h.t, h.r, h.b), 0) << h.t;
  }
  EXPECT_EQ(Int(s.Dump("off.json"), "HintsOn"), 0);
  EXPECT_TRUE(Ints(s.Dump("off.json"), "checked").empty());
  EXPECT_EQ(Ints(s.Dump("on.json"), "checked"), (std::vector<int>{kHintToggle}));
  EXPECT_GT(NonWhite(s.Image("again.png"), 50, 420, 620, 436), 100);
}

TEST(ShellCommands, HelpOpensTheContentsOrSaysItCannot) {
  Session s;
  ScriptResult ok = s.Run("command 270\ndump d.json\nsave-image tool help.png\n");
  ASSERT_EQ(ok.exit_code, 0) << ok.err;
  const QJsonObject d = s.Dump("d.json");
  EXPECT_TRUE(d.value("messages").toArray().isEmpty());
  EXPECT_EQ(d.value("toolWindow").toString(), QStringLiteral("Voxtrel 帮助"));
  EXPECT_FALSE(s.Image("help.png").isNull());

  // A data directory without help pages: command 270 and F1 both say so.
  const std::string data = s.Path("data");
  std::filesystem::create_directories(data + "/menu");
  std::filesystem::copy_file(std::string(VOXTREL_SOURCE_DIR) + "/resources/menu/voxtrel.menu", data + "/menu/voxtrel.menu");
  ScriptResult missing = s.Run("command 270\nkey F1\ndump e.json\n", {}, {{"VOXTREL_DATA_DIR", data}});
  ASSERT_EQ(missing.exit_code, 0) << missing.err;
  const QJsonArray messages = s.Dump("e.json").value("messages").toArray();
  ASSERT_EQ(messages.size(), 2);
  for (const QJsonValue& v : messages) {
    EXPECT_EQ(v.toObject().value("caption").toString(), QString());
    EXPECT_EQ(v.toObject().value("text").toString(), QStringLiteral("不能调入帮助"));
    EXPECT_EQ(v.toObject().value("icon").toString(), QStringLiteral("error"));
  }
}

TEST(ShellCommands, AboutShowsItsDialog) {
  Session s;
  ScriptResult r = s.Run("command 40008\ndump d.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(s.Dump("d.json").value("dialogs").toArray().first().toString(), QStringLiteral("关于"));
}

TEST(ScriptMode, GrayedCommandsAreRefusedAndNotRun) {
  Session s;
  ScriptResult r = s.Run("command 120\ncommand 40021\ncommand 220\ncommand 9\ndump d.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("line 1: command 120 refused: grayed"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("line 2: command 40021 refused: grayed"), std::string::npos);
  EXPECT_NE(r.out.find("line 3: command 220 refused: grayed"), std::string::npos);
  EXPECT_NE(r.out.find("line 4: command 9 refused: no such command"), std::string::npos);
  const QJsonObject d = s.Dump("d.json");
  EXPECT_EQ(Int(d, "HintsOn"), 1);  // 40021 did not run
  EXPECT_TRUE(d.value("dialogs").toArray().isEmpty());
}

TEST(ScriptMode, ABadLineAnywhereRunsNothingAndNamesTheLine) {
  Session s;
  WriteWav(s.Path("take.wav"), 11025, 1, Tone(11025, 0.5));
  const std::vector<uint8_t> before = ReadBytes(s.Path("take.wav"));
  // Lines 1-4 would open, save over the file and dump; line 5 is a typo.
  ScriptResult r = s.Run("open take.wav\nanswer-file saved.wav\ncommand 130\ndump d.json\nfrobnicate 3\n");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("line 5"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(s.Path("saved.wav")));
  EXPECT_FALSE(std::filesystem::exists(s.Path("d.json")));
  EXPECT_EQ(ReadBytes(s.Path("take.wav")), before);
  EXPECT_EQ(r.out, "");  // not even the start's messages: nothing ran
  // Malformed arguments count as well.
  EXPECT_EQ(s.Run("mouse middle 3 4\n").exit_code, 2);
  EXPECT_EQ(s.Run("quit\n").exit_code, 0);
  // Command 140 ends the program: the rest of the script does not run.
  EXPECT_EQ(s.Run("command 140\ndump f.json\n").exit_code, 0);
  EXPECT_FALSE(std::filesystem::exists(s.Path("f.json")));
}

TEST(ScriptMode, AnOutputThatCannotBeWrittenEndsTheScriptWithTheReason) {
  Session s;
  const ScriptResult r = s.Run("dump no-such-folder/d.json\ndump after.json\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("line 1: cannot write no-such-folder/d.json: No such file or directory"), std::string::npos)
      << r.err;
  EXPECT_FALSE(std::filesystem::exists(s.Path("after.json")));
}

TEST(ScriptMode, ScriptsThatAreNotRegularFilesOrTooLongAreRefusedUnread) {
  Session s;
  // The session runs its script.txt: here a link to what the script would be.
  for (const std::string& target : {std::string("/dev/zero"), s.Path("folder")}) {
    SCOPED_TRACE(target);
    std::filesystem::create_directories(s.Path("folder"));
    std::filesystem::remove(s.Path("script.txt"));
    std::filesystem::create_symlink(target, s.Path("script.txt"));
    const ScriptResult r = s.Run("");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("not a readable regular file"), std::string::npos) << r.err;
  }
  std::filesystem::remove(s.Path("script.txt"));
  std::string long_script;
  const std::string line = "# a comment that only makes the script long\n";
  while (long_script.size() <= (size_t{4} << 20)) long_script += line;
  const ScriptResult r = s.Run(long_script + "dump d.json\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("longer than"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(s.Path("d.json")));
}

// NaN and infinities have no JSON form, and file names need not be UTF-8: a dump stays valid JSON with
// null for the numbers and U+FFFD for the bytes that are not UTF-8.
TEST(ScriptMode, DumpIsValidJsonForHostileGainsPitchTrailersAndFileNames) {
  Session s;
  // A Thrsh.dat with a NaN gain is refused at start: the default gain stays.
  WriteBytes(s.Path("Thrsh.dat"), {0x00, 0x00, 0xC0, 0x7F, 120, 0});
  // A file named in GBK ("声.wav") whose pitch trailer holds NaN and infinity.
  const std::string gbk_name = "\xC9\xF9.wav";
  WriteWav(s.Path(gbk_name), 11025, 1, Tone(11025, 0.5));
  std::vector<uint8_t> bytes = ReadBytes(s.Path(gbk_name));
  // The trailer covers the whole view (0.5 s: 50 columns and the two closing zeros), so it is shown as read.
  const int count = 52;
  const uint8_t head[] = {'P', 'C', 'H', 0, uint8_t(count), 0};
  bytes.insert(bytes.end(), std::begin(head), std::end(head));
  for (int i = 0; i < count; ++i) {
    const uint32_t bits = i == 0 ? 0x7FC00000u : i == 1 ? 0x7F800000u : i < count - 2 ? 0x42480000u : 0u;
    for (int k = 0; k < 4; ++k) bytes.push_back(uint8_t(bits >> (8 * k)));
  }
  WriteBytes(s.Path(gbk_name), bytes);
  ASSERT_EQ(s.Run("open " + gbk_name + "\ndump d.json\n").exit_code, 0);
  const std::string text = [&] {
    std::ifstream f(s.Path("d.json"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }();
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << text.substr(0, 400);
  const QJsonObject d = doc.object();
  EXPECT_DOUBLE_EQ(d.value("RecGain").toDouble(), 2.0);  // the default
  EXPECT_TRUE(d.value("CurrentFileName").toString().endsWith(QStringLiteral("\uFFFD\uFFFD.wav")))
      << d.value("CurrentFileName").toString().toStdString();
  const QJsonArray pitch = d.value("PitchCurve").toArray();
  ASSERT_GE(pitch.size(), 3);
  EXPECT_TRUE(pitch[0].isNull());
  EXPECT_TRUE(pitch[1].isNull());
  EXPECT_DOUBLE_EQ(pitch[2].toDouble(), 50.0);
}

TEST(ScriptMode, DumpCarriesEveryWorkspaceScalar) {
  Session s;
  ASSERT_EQ(s.Run("dump d.json\n").exit_code, 0);
  const QJsonObject d = s.Dump("d.json");
  for (const char* key : {"SampleCount", "SampleRate", "ViewStart", "ViewLength", "SelStart", "SelEnd", "LeftMark",
                          "RightMark", "RangeStart", "RangeEnd", "AnalysisMode", "ClientWidth", "ClientHeight",
                          "MiddleHeight", "DetailTop", "DetailStep", "AmplitudePeak", "CurveKind", "HintsOn", "RecGain",
                          "RecThreshold", "PitchLoaded", "TwoChannelLoaded", "title", "enabled", "checked", "messages",
                          "PitchCurve"}) {
    EXPECT_TRUE(d.contains(QString::fromUtf8(key))) << key;
  }
  EXPECT_EQ(d.value("RecGain").toDouble(), 2.0);
  EXPECT_EQ(Int(d, "RecThreshold"), 120);
  EXPECT_EQ(Int(d, "CurveKind"), 2);
}

TEST(ScriptMode, CurveKindCyclesAndRedrawsTheTopBand) {
  Session s;
  ScriptResult r = s.Run("open " + DemoPath() + "\ncommand 40041\ndump d.json\nsave-image main a.png\ncommand 40041\n" +
                         "command 40041\ndump e.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(Int(s.Dump("d.json"), "CurveKind"), 0);
  EXPECT_EQ(Int(s.Dump("e.json"), "CurveKind"), 2);
  // Kind 0 draws the amplitude curve in RGB(64, 0, 0) on the baseline y = 104.
  const QImage a = s.Image("a.png");
  int curve = 0;
  for (int x = 20; x < 400; ++x) {
    for (int y = 11; y < 104; ++y) curve += (a.pixel(x, y) & 0xffffff) == (qRgb(64, 0, 0) & 0xffffff);
  }
  EXPECT_GT(curve, 100);
}

}  // namespace
}  // namespace voxtrel::testing
