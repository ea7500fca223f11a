// The statistics prompts (DIALOG2, DIALOG5, DIALOG6, DIALOG9) and the statistics tool window (DIALOGG).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "../platform/gui_fixture.h"
#include "text/gbk.h"
#include "window/stats_dialogs.h"
#include "window/stats_window.h"

namespace voxtrel {
namespace {

using namespace stats;

// The statistics window is a single shared instance, so each test closes it before the GUI fixture
// goes; otherwise the next test would find it still open.
class StatsWindowTest : public GuiTest {
 protected:
  void TearDown() override {
    StatsWindow::CloseInstance();
    GuiTest::TearDown();
  }
};

TEST_F(StatsWindowTest, ModeDialogShowsAndReturnsTheSettings) {
  // Unit 3 checks c1012 and new_group false checks c1018. The clicks on 1011 and 1017 then have to
  // come back as unit 2 and a new group.
  StatisticsModeDialog d(nullptr, {3, false});
  EXPECT_EQ(d.windowTitle().toStdString(), "选择统计方式");
  for (const char* id : {"c1010", "c1011", "c1012", "c1013", "c1017", "c1018"}) {
    EXPECT_NE(d.findChild<QRadioButton*>(id), nullptr) << id;
  }
  EXPECT_TRUE(d.findChild<QRadioButton*>("c1012")->isChecked());
  EXPECT_TRUE(d.findChild<QRadioButton*>("c1018")->isChecked());
  d.Click(1011);
  d.Click(1017);
  EXPECT_EQ(d.Chosen().unit, 2);
  EXPECT_TRUE(d.Chosen().new_group);
  EXPECT_EQ(d.findChild<QRadioButton*>("c1011")->text().toStdString(), "二字词");
}

TEST_F(StatsWindowTest, GroupNumberAndNamePrompts) {
  GroupNumberDialog number(nullptr);
  EXPECT_NE(number.findChild<QLineEdit*>("c1023"), nullptr);
  // The number is read up to the first character that is not a digit, so 12x counts as 12.
  number.Type("12x");
  number.accept();
  EXPECT_EQ(number.Number(), 12);
  number.reject();
  EXPECT_EQ(number.Number(), 0);  // 取消 gives 0

  GroupNameDialog name(nullptr);
  EXPECT_EQ(name.windowTitle().toStdString(), "输入统计组名");
  name.Type("元音长");
  name.accept();
  EXPECT_EQ(name.GbkName(), Utf8ToGbk("元音长").text);
  // Four characters of two GBK bytes each need 8 bytes, one over the limit. A cut at 7 would split
  // the last character, so three characters, or 6 bytes, remain.
  name.Type("元音音节");
  EXPECT_EQ(name.GbkName(), Utf8ToGbk("元音音").text);  // EntryText holds 7 bytes, whole characters
  name.reject();
  EXPECT_EQ(name.GbkName(), "");

  ConfirmItemDialog confirm(nullptr);
  EXPECT_EQ(confirm.windowTitle().toStdString(), "确认选取标出各段的数据？");
  EXPECT_NE(confirm.findChild<QPushButton*>("IDCANCEL"), nullptr);
}

TEST_F(StatsWindowTest, OneWindowAtATime) {
  // The empty braces initialise all positions, so those the test leaves alone hold no stray
  // values. Only position 0 is filled, which matches the unit of 1 passed below.
  std::array<PositionMean, kMaxUnit> means{};
  means[0].duration_ms = 200;
  means[0].f0.fill(128);
  StatsWindow* first = StatsWindow::OpenGroupPitch(means, 1);
  EXPECT_EQ(first->windowTitle().toStdString(), "音高五度显示/基频、音长统计");
  EXPECT_EQ(first->surface().pixel(60, 135), qRgb(200, 0, 0));
  LgsFile f;
  AddDurationGroup(f, "a", false, 2000);
  // From here on the instance is the second window, and first is not touched again.
  StatsWindow* second = StatsWindow::OpenDurations(DurationReport(f, nullptr));
  EXPECT_EQ(StatsWindow::Instance(), second);
  EXPECT_EQ(second->display(), StatsDisplay::kDurations);
  EXPECT_EQ(second->surface().pixel(40, 150), qRgb(0, 128, 0));
  second->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(StatsWindow::Instance(), nullptr);
}

TEST_F(StatsWindowTest, GroupAveragesContinueThePreviousPictureWhenAsked) {
  GroupRecord g;
  g.number = 1;
  g.means[0].duration_ms = 200;
  g.means[0].f0.fill(250);
  GroupAverageInput in{nullptr, true, 100, 400, kChartLeft};
  StatsWindow* w = StatsWindow::OpenGroupAverage(g, in, false);
  EXPECT_EQ(w->plot_end(), 100);
  // The next group starts where the last plot ended, and the window itself reports that position.
  in.x0 = w->plot_end();
  w = StatsWindow::OpenGroupAverage(g, in, true);
  // The same 200 ms group takes 60 pixels, from 100 to 160. x 70 and x 130 are therefore the
  // middles of the first and the second group.
  EXPECT_EQ(w->plot_end(), 160);
  EXPECT_EQ(w->surface().pixel(70, 90), qRgb(255, 0, 0));   // the first group is still there
  EXPECT_EQ(w->surface().pixel(130, 90), qRgb(255, 0, 0));
  w = StatsWindow::OpenGroupAverage(g, in, false);           // Yes: cover the old picture
  // in.x0 still holds 100, yet the plot ends at 100 and not at 160: without continuation the
  // drawing starts again at the left edge, and the second group is gone.
  EXPECT_EQ(w->plot_end(), 100);
  EXPECT_NE(w->surface().pixel(130, 90), qRgb(255, 0, 0));
}

TEST_F(StatsWindowTest, SegmentDisplayPagesOnClicks) {
  std::vector<float> periods(900, 44.1f);
  // One longer period gives the contour a range. At 11025 Hz, 44.1 samples are 250 Hz and 110.25
  // samples are 100 Hz.
  periods[3] = 110.25f;
  StatsWindow* w = StatsWindow::OpenSegment(SegmentPlotOf(periods, 11025, kStatsWindowWidth));
  EXPECT_FALSE(w->segment_refused());
  EXPECT_TRUE(w->Click(600, 180));
  EXPECT_TRUE(w->Click(40, 180));
  // The same x with y 180 was accepted, so whether a click turns the page depends on its height
  // too.
  EXPECT_FALSE(w->Click(40, 100));
  StatsWindow* flat = StatsWindow::OpenSegment(SegmentPlotOf(std::vector<float>(10, 44.1f), 11025, kStatsWindowWidth));
  // This plot differs from the accepted one in having 10 periods instead of 900, all of them
  // equal.
  EXPECT_TRUE(flat->segment_refused());
}

}  // namespace
}  // namespace voxtrel
