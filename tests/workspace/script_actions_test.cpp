#include "workspace/script_actions.h"

#include <gtest/gtest.h>

namespace voxtrel {
namespace {

using K = ScriptAction::Kind;

TEST(ScriptActions, ParsesEveryActionWithItsArguments) {
  const ScriptParse p = ParseScript(
      "screen 1024 768\r\n# comment\n\n  open /tmp/a b.wav\ncommand 110\nanswer no\nanswer-file /x y\n"
      "answer-text 12 s\nanswer-text\nmouse double 30 40\nmouse-up 1 2\nmove -3 4\nkey F1\nwait 0\nwait-mode -1 500\n"
      "save-image tool /tmp/p q.png\ndump d.json\nquit");
  ASSERT_EQ(p.error_line, 0) << p.error;
  ASSERT_EQ(p.actions.size(), 16u);
  EXPECT_EQ(p.actions[0].kind, K::kScreen);
  EXPECT_EQ(p.actions[0].a, 1024);
  EXPECT_EQ(p.actions[0].b, 768);
  EXPECT_EQ(p.actions[1].text, "/tmp/a b.wav");
  EXPECT_EQ(p.actions[1].line, 4);
  EXPECT_EQ(p.actions[2].a, 110);
  EXPECT_EQ(p.actions[3].word, "no");
  EXPECT_EQ(p.actions[4].text, "/x y");
  EXPECT_EQ(p.actions[5].text, "12 s");
  EXPECT_EQ(p.actions[6].kind, K::kAnswerText);
  EXPECT_EQ(p.actions[6].text, "");
  EXPECT_EQ(p.actions[7].word, "double");
  EXPECT_EQ(p.actions[9].a, -3);
  EXPECT_EQ(p.actions[10].word, "F1");
  EXPECT_EQ(p.actions[12].kind, K::kWaitMode);
  EXPECT_EQ(p.actions[12].a, -1);
  EXPECT_EQ(p.actions[12].b, 500);
  EXPECT_EQ(p.actions[13].word, "tool");
  EXPECT_EQ(p.actions[13].text, "/tmp/p q.png");
  EXPECT_EQ(p.actions[15].kind, K::kQuit);

  const ScriptParse shift = ParseScript("mouse shift-left 5 6\n");
  ASSERT_EQ(shift.error_line, 0) << shift.error;
  EXPECT_EQ(shift.actions[0].word, "shift-left");
  EXPECT_EQ(shift.actions[0].b, 6);

  const ScriptParse drop = ParseScript("drop /tmp/a b.wav\n");
  ASSERT_EQ(drop.error_line, 0) << drop.error;
  EXPECT_EQ(drop.actions[0].kind, K::kDrop);
  EXPECT_EQ(drop.actions[0].text, "/tmp/a b.wav");
}

TEST(ScriptActions, StopsAtTheFirstBadLineKeepingTheLinesBefore) {
  const struct {
    const char* text;
    int line;
  } cases[] = {
      {"quit\nfly 3\nquit\n", 2},     {"mouse middle 1 2\n", 1}, {"mouse left 1\n", 1},
      {"command 0\n", 1},             {"command 70000\n", 1},    {"answer maybe\n", 1},
      {"screen 10x20\n", 1},          {"wait -5\n", 1},          {"save-image both /p\n", 1},
      {"save-image main\n", 1},       {"open\n", 1},             {"dump   \n", 1},
      {"wait-mode 1\n", 1},           {"wait-mode 1 -2\n", 1},  {"drop\n", 1},
  };
  for (const auto& c : cases) {
    const ScriptParse p = ParseScript(c.text);
    EXPECT_EQ(p.error_line, c.line) << c.text;
    EXPECT_FALSE(p.error.empty()) << c.text;
    EXPECT_EQ(p.actions.size(), static_cast<size_t>(c.line - 1)) << c.text;
  }
}

}  // namespace
}  // namespace voxtrel
