// The menu bar of the main window mirrors the command table and the menu state.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <map>

#include "../platform/gui_fixture.h"
#include "platform/dialogs.h"
#include "window/main_window.h"
#include "workspace/command_codes.h"
#include "workspace/stats_commands.h"
#include "workspace/workspace.h"

namespace voxtrel {
namespace {

class MainWindowMenu : public GuiTest {};

struct Item {
  QString text;
  bool enabled, checked;
  QMenu* submenu = nullptr;
};

std::vector<std::vector<Item>> Menus(MainWindow& window, std::vector<QString>* titles) {
  std::vector<std::vector<Item>> menus;
  for (QAction* top : window.menuBar()->actions()) {
    titles->push_back(top->text());
    std::vector<Item> items;
    for (QAction* a : top->menu()->actions()) {
      if (!a->isSeparator()) items.push_back({a->text(), a->isEnabled(), a->isChecked(), a->menu()});
    }
    menus.push_back(items);
  }
  return menus;
}

TEST_F(MainWindowMenu, BarFollowsTheTableAndTheState) {
  ScriptedDialogs dialogs;
  StartOptions options;
  options.data_directory = std::string(VOXTREL_SOURCE_DIR) + "/resources";
  MainWindow window(options, &dialogs);
  window.Start(1280, 1024);

  std::vector<QString> titles;
  auto menus = Menus(window, &titles);
  ASSERT_EQ(titles.size(), 11u);
  EXPECT_EQ(titles[0], QStringLiteral("文件(&F)"));
  EXPECT_EQ(titles[3], QStringLiteral("谱图[&T]"));
  size_t items = 0;
  int enabled = 0;
  for (const auto& m : menus) {
    items += m.size();
    for (const Item& i : m) enabled += i.enabled;
  }
  // The system's 104 items, and ours after those of the file menu: the recent-files submenu and the four
  // Praat items.
  EXPECT_EQ(items, 104u + 5u);
  // 110, 140, 270, 40008, the palatogram texts 40083, 40084, recording 272, 40022, 40112, its settings 215
  // and gain test 40104, the two-channel open 40110 and the IPA file open 40078
  EXPECT_EQ(enabled, 13);
  ASSERT_EQ(menus[0].size(), 15u);
  EXPECT_EQ(menus[0][9].text, QStringLiteral("退出[&X]"));
  const Item& recent = menus[0][10];
  EXPECT_EQ(recent.text, QStringLiteral("最近打开的文件[&R]"));
  ASSERT_NE(recent.submenu, nullptr);
  EXPECT_FALSE(recent.enabled);  // nothing opened yet
  ASSERT_EQ(recent.submenu->actions().size(), 8);
  for (QAction* slot : recent.submenu->actions()) EXPECT_FALSE(slot->isVisible());
  EXPECT_EQ(menus[0][11].text, QStringLiteral("导出 PitchTier（Praat）…"));
  EXPECT_FALSE(menus[0][11].enabled);
  EXPECT_EQ(menus[0][12].text, QStringLiteral("导入 Praat 基频…"));
  EXPECT_EQ(menus[0][13].text, QStringLiteral("导出 TextGrid（Praat）…"));
  EXPECT_EQ(menus[0][14].text, QStringLiteral("导入 Praat TextGrid…"));
  EXPECT_FALSE(menus[0][14].enabled);
  EXPECT_EQ(menus[0][0].text, QStringLiteral("打开声音文件[&O]"));
  EXPECT_TRUE(menus[0][0].enabled);
  EXPECT_FALSE(menus[0][1].enabled);  // 120
  const Item& hints = menus[8][1];
  EXPECT_EQ(hints.text, QStringLiteral("显示操作提示[&P]"));
  EXPECT_TRUE(hints.checked);
  EXPECT_FALSE(hints.enabled);

  window.OpenFileAtStart(std::string(VOXTREL_SOURCE_DIR) + "/resources/demo/demo.wav");
  ASSERT_EQ(window.DispatchCommand(kHintToggle), CommandOutcome::kRun);
  titles.clear();
  menus = Menus(window, &titles);
  EXPECT_TRUE(menus[0][1].enabled);   // 120 after a load
  EXPECT_TRUE(menus[0][10].enabled);  // the recent files, with the file just opened on top
  EXPECT_EQ(menus[0][10].submenu->actions()[0]->text(),
            QStringLiteral("&1 ") + QString::fromUtf8(VOXTREL_SOURCE_DIR) + QStringLiteral("/resources/demo/demo.wav"));
  EXPECT_TRUE(menus[0][10].submenu->actions()[0]->isVisible());
  EXPECT_FALSE(menus[0][10].submenu->actions()[1]->isVisible());
  EXPECT_TRUE(menus[0][11].enabled);  // the Praat items with the loaded signal
  EXPECT_TRUE(menus[0][12].enabled);
  EXPECT_TRUE(menus[8][1].enabled);   // the hint toggle
  EXPECT_FALSE(menus[8][1].checked);  // and its check mark follows HintsOn
  EXPECT_TRUE(menus[2][0].enabled);  // 220 with the loaded signal
  EXPECT_FALSE(menus[1][2].enabled);  // 274: nothing is recording
  EXPECT_EQ(window.DispatchCommand(kStopRecording), CommandOutcome::kGrayed);
}

// The statistics items on the bar: the run's entry after a load, its other items grayed, and the
// coordinate switch taking a check mark that the table does not give it.
TEST_F(MainWindowMenu, StatisticsItemsAndTheCoordinateSwitchsMark) {
  ScriptedDialogs dialogs;
  StartOptions options;
  options.data_directory = std::string(VOXTREL_SOURCE_DIR) + "/resources";
  MainWindow window(options, &dialogs);
  window.Start(1280, 1024);
  window.OpenFileAtStart(std::string(VOXTREL_SOURCE_DIR) + "/resources/demo/demo.wav");
  std::map<QString, QAction*> by_text;
  for (QAction* top : window.menuBar()->actions())
    for (QAction* a : top->menu()->actions()) by_text[a->text()] = a;
  QAction* enter = by_text.at(QStringLiteral("进入某基频统计[&J]"));
  QAction* choose = by_text.at(QStringLiteral("选择统计语料[&S]"));
  QAction* axes = by_text.at(QStringLiteral("改变格局图的显示坐标[&C]"));
  EXPECT_TRUE(enter->isEnabled());
  EXPECT_FALSE(choose->isEnabled());
  EXPECT_TRUE(axes->isEnabled());
  EXPECT_FALSE(axes->isChecked());
  window.Apply(SwitchChartCoordinates(TheWorkspace(), true));
  EXPECT_TRUE(axes->isChecked());
  window.Apply(SwitchChartCoordinates(TheWorkspace(), true));
  EXPECT_FALSE(axes->isChecked());
}

}  // namespace
}  // namespace voxtrel
