/*
 * Checks the menu table the program ships, the parser for such tables, and the enabled and checked
 * state kept for the commands. ShippedTable supplies the parsed table, a MenuState is built from
 * it, and the Apply functions then switch commands on or off for a given situation. Commands are
 * addressed by code throughout, which is why the parser has to refuse duplicate codes.
 */
#include "workspace/command_table.h"

#include <gtest/gtest.h>

#include "shipped_menu_table.h"
#include "workspace/command_codes.h"
#include "workspace/menu_state.h"

namespace voxtrel {
namespace {

TEST(CommandTable, ShippedTableHasElevenMenusAndEveryCommand) {
  CommandTable table = ShippedTable();
  ASSERT_EQ(table.menus.size(), 11u);
  EXPECT_EQ(table.AllCodes().size(), 104u);
  EXPECT_EQ(table.menus[0].text, "文件(&F)");
  EXPECT_EQ(table.menus[10].text, "帮助[&H]");
  // The sizes add up to 104, the number of codes expected above, so a command moved between menus
  // fails here even though the total still holds.
  const std::vector<size_t> sizes{10, 8, 19, 14, 14, 15, 14, 2, 4, 2, 2};
  for (size_t i = 0; i < sizes.size(); ++i) EXPECT_EQ(table.menus[i].items.size(), sizes[i]) << i;
  ASSERT_NE(table.Find(130), nullptr);
  EXPECT_EQ(table.Find(130)->text, "声音文件另存为(&A]");
  EXPECT_EQ(table.Find(kAddVowelPointByHand)->text, "人工在元音图中加入一点[J]");
  EXPECT_TRUE(table.Find(kHintToggle)->checked);
}

TEST(CommandTable, StartStateEnablesOnlyTheStartCommands) {
  CommandTable table = ShippedTable();
  MenuState state(table);
  EXPECT_EQ(state.EnabledCodes(), (std::vector<CommandCode>{kOpenSound, kExit, kHelp, kAbout}));
  ApplyCreateHandlerState(table, state);
  // The comparison includes the order, and this is not menu order: kAbout is the last menu item,
  // yet two codes follow it.
  EXPECT_EQ(state.EnabledCodes(), (std::vector<CommandCode>{kOpenSound, kExit, kHelp, kStartAutoStop, kAbout,
                                                            kStartManualStop, kOpenIpaFile}));
  EXPECT_EQ(state.CheckedCodes(), (std::vector<CommandCode>{kHintToggle}));
}

TEST(CommandTable, RefusesMalformedLines) {
  // Each text breaks one rule, and the error counts lines from 1 with the menu line included. A
  // code must be a whole number within range, so 0, 70000 and 12a all fail.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"110\ton\tX\n", "line 1: command before the first menu"},
      {"menu\tA\n110\ton\tX\n110\tgray\tY\n", "line 3: duplicate command code 110"},
      {"menu\tA\n0\ton\tX\n", "line 2: bad command code"},
      {"menu\tA\n70000\ton\tX\n", "line 2: bad command code"},
      {"menu\tA\n12a\ton\tX\n", "line 2: bad command code"},
      {"menu\tA\n110\tmaybe\tX\n", "line 2: unknown start state"},
      {"menu\tA\n110\ton\n", "line 2: a command line needs code, start and text"},
  };
  for (const auto& c : cases) {
    CommandTableResult result = ParseCommandTable(c.text);
    EXPECT_FALSE(result.table) << c.text;
    EXPECT_EQ(result.error, c.error);
  }
  // Comments, blank lines and Windows line ends are accepted. The text must come out as B without
  // the carriage return, and a comma joins the start state and the check mark.
  CommandTableResult ok = ParseCommandTable("# c\r\n\r\nmenu\tA\r\n7\tgray,checked\tB\r\n");
  ASSERT_TRUE(ok.table);
  EXPECT_EQ(ok.table->menus[0].items[0].text, "B");
  EXPECT_TRUE(ok.table->menus[0].items[0].checked);
}

TEST(MenuState, LoadedSignalStateFollowsRateAndLength) {
  CommandTable table = ShippedTable();
  struct Case {
    int rate, count;
    bool clip;
    bool expect_212, expect_40013, expect_40003, expect_120;
  } cases[] = {
      {11025, 11025 * 3, false, true, false, false, true},
      {44100, 44100 * 7, true, false, true, true, true},
      {22050, 1572864, false, true, true, false, false},  // a full store cannot be saved over
  };
  for (const Case& c : cases) {
    // A new state for each case keeps one signal's settings from leaking into the next.
    MenuState state(table);
    // 1572864 is the capacity of the store. The third case fills it completely, which turns saving
    // off, and it has no clip, which turns pasting off.
    ApplyLoadedSignalState({c.rate, c.count, 1572864, c.clip, false, true}, state);
    EXPECT_EQ(state.IsEnabled(kFrameParameters), c.expect_212) << c.rate;
    EXPECT_EQ(state.IsEnabled(kAddVowelPoint), c.expect_212) << c.rate;
    EXPECT_EQ(state.IsEnabled(kForwardToMark), c.expect_40013) << c.rate;
    EXPECT_EQ(state.IsEnabled(kPaste), c.expect_40003) << c.rate;
    EXPECT_EQ(state.IsEnabled(kSaveSound), c.expect_120) << c.rate;
    EXPECT_TRUE(state.IsEnabled(kFastPitch));
    EXPECT_FALSE(state.IsEnabled(kPlayRange));
    // 11025 and 22050 lie below this limit and 44100 above it.
    EXPECT_EQ(state.IsEnabled(kEnterPitchStatistics), c.rate < 22100);
  }
}

}  // namespace
}  // namespace voxtrel
