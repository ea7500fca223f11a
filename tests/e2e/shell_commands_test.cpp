// The shell's own commands and the script mode: hints, help, About, refused commands, script errors.
#include <QJsonArray>
#include <gtest/gtest.h>

#include <filesystem>

#include "voxtrel_script.h"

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
  EXPECT_EQ(Ints(s.Dump("on.json"), "checked"), (std::vector<int>{40021}));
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

TEST(ScriptMode, AnUnknownActionStopsWithCodeTwoAfterTheLinesBeforeIt) {
  Session s;
  ScriptResult r = s.Run("# a comment\n\ndump d.json\nfrobnicate 3\ndump e.json\n");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("line 4"), std::string::npos) << r.err;
  EXPECT_TRUE(std::filesystem::exists(s.Path("d.json")));
  EXPECT_FALSE(std::filesystem::exists(s.Path("e.json")));
  // Malformed arguments count as well.
  EXPECT_EQ(s.Run("mouse middle 3 4\n").exit_code, 2);
  EXPECT_EQ(s.Run("quit\n").exit_code, 0);
  // Command 140 ends the program: the rest of the script does not run.
  EXPECT_EQ(s.Run("command 140\ndump f.json\n").exit_code, 0);
  EXPECT_FALSE(std::filesystem::exists(s.Path("f.json")));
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
