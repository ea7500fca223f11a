#include "workspace/command_table.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "shipped_menu_table.h"
#include "workspace/command_codes.h"
#include "workspace/menu_state.h"

namespace voxtrel {
namespace {

TEST(CommandTable, ShippedTableHasElevenMenusAndEveryCommand) {
  CommandTable table = ShippedTable();
  ASSERT_EQ(table.menus.size(), 11u);
  const std::vector<CommandCode> codes = table.AllCodes();
  EXPECT_EQ(std::count_if(codes.begin(), codes.end(), [](CommandCode c) { return !IsOwnCommand(c); }), 104);
  EXPECT_EQ(table.menus[0].text, "文件(&F)");
  EXPECT_EQ(table.menus[10].text, "帮助[&H]");
  // The system's items of each menu come first; our own follow them, in the file menu only.
  const std::vector<size_t> sizes{10, 8, 19, 14, 14, 15, 14, 2, 4, 2, 2};
  const std::vector<size_t> own_sizes{12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (size_t i = 0; i < sizes.size(); ++i) {
    const std::vector<CommandEntry>& items = table.menus[i].items;
    ASSERT_EQ(items.size(), sizes[i] + own_sizes[i]) << i;
    for (size_t k = 0; k < items.size(); ++k) EXPECT_EQ(IsOwnCommand(items[k].code), k >= sizes[i]) << items[k].code;
  }
  // The recent files are a submenu set off by a line; the Praat items follow under a line of their own.
  const std::vector<CommandEntry>& file = table.menus[0].items;
  for (size_t k = 10; k < 18; ++k) EXPECT_EQ(file[k].submenu, "最近打开的文件[&R]") << k;
  EXPECT_TRUE(file[10].separator_before);
  EXPECT_EQ(file[18].code, kExportPitchTier);
  EXPECT_TRUE(file[18].submenu.empty());
  EXPECT_TRUE(file[18].separator_before);
  EXPECT_FALSE(file[19].separator_before);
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
      {"submenu\tS\n", "line 1: submenu before the first menu"},
      {"menu\tA\nsubmenu\tS\nend\n", "line 3: empty submenu"},
      {"menu\tA\nsubmenu\tS\nmenu\tB\n", "line 3: empty submenu"},
      {"menu\tA\nsubmenu\tS\n", "line 2: empty submenu"},
      {"menu\tA\n110\ton\tX\nend\n", "line 3: end without a submenu"},
      {"menu\tA\nsubmenu\tS\n1\ton\tX\nend\nsubmenu\tS\n2\ton\tY\n", "line 5: submenu S again in its menu"},
      {"menu\tA\nseparator\tX\n", "line 2: a separator line takes nothing else"},
  };
  for (const auto& c : cases) {
    CommandTableResult result = ParseCommandTable(c.text);
    EXPECT_FALSE(result.table) << c.text;
    EXPECT_EQ(result.error, c.error);
  }
  CommandTableResult ok = ParseCommandTable("# c\r\n\r\nmenu\tA\r\n7\tgray,checked\tB\r\n");
  ASSERT_TRUE(ok.table);
  EXPECT_EQ(ok.table->menus[0].items[0].text, "B");
  EXPECT_TRUE(ok.table->menus[0].items[0].checked);
  // A submenu ends at "end" or at the next menu; a separator goes with the item after it.
  CommandTableResult grouped = ParseCommandTable(
      "menu\tA\n1\ton\tX\nseparator\nsubmenu\tS\n2\ton\tY\n3\ton\tZ\nend\n4\ton\tW\n"
      "submenu\tT\n5\ton\tV\nmenu\tB\n6\ton\tU\n");
  ASSERT_TRUE(grouped.table) << grouped.error;
  const std::vector<CommandEntry>& a = grouped.table->menus[0].items;
  ASSERT_EQ(a.size(), 5u);
  const std::vector<std::string> submenus{"", "S", "S", "", "T"};
  for (size_t k = 0; k < a.size(); ++k) EXPECT_EQ(a[k].submenu, submenus[k]) << k;
  for (size_t k = 0; k < a.size(); ++k) EXPECT_EQ(a[k].separator_before, k == 1) << k;
  EXPECT_TRUE(grouped.table->menus[1].items[0].submenu.empty());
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
