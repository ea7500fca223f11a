// The number prompts: the range-choice form DIALOGN as the Qt dialogs show it, and the entry read as an
// unsigned integer the way both prompts read it.
#include "platform/number_prompts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "gui_fixture.h"
#include "intonation/intonation_prompts.h"
#include "platform/dialogs.h"

namespace voxtrel {
namespace {

TEST(PromptInteger, ReadsDigitsOnlyAndAnythingElseAsZero) {
  const struct {
    const char* text;
    unsigned value;
  } cases[] = {{"0", 0}, {"10", 10}, {" 50 ", 50}, {"", 0}, {"abc", 0}, {"-1", 0}, {"12x", 0},
               {"4294967295", 4294967295u}, {"4294967296", 0}};
  for (const auto& c : cases) EXPECT_EQ(PromptInteger(c.text), c.value) << c.text;
}

class RangeChoicePrompt : public GuiTest {};

TEST_F(RangeChoicePrompt, ShowsItsFourLinesAndReturnsTheEntry) {
  QWidget owner;
  QtDialogs dialogs(&owner);
  QString title, choice;
  QStringList lines;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    title = dialog->windowTitle();
    for (const char* name : {"promptLine1", "promptLine2", "promptLine3", "promptLine4"}) {
      QLabel* label = dialog->findChild<QLabel*>(name);
      if (!label->isHidden()) lines << label->text();
    }
    choice = dialog->findChild<QLabel*>("choiceLabel")->text();
    dialog->findChild<QLineEdit*>("c1000")->setText("12");
    dialog->findChild<QPushButton*>("IDOK")->click();
  });
  // The margin prompt has three lines, with the segment's span.
  EXPECT_EQ(AskRangeChoice(dialogs, RangeChoiceLines(kHighMarginChoice, 12.0, TrainingRange{})), 12u);
  EXPECT_EQ(title, QString("确定段调域的高、低值 "));
  EXPECT_EQ(choice, QString("输入选择：          "));
  EXPECT_EQ(lines, (QStringList{"段调域高值>=段中最高基频。", "请输入段调域高值高出段中最高基频的值：",
                                "单位：用现有调域（12.00）的百分比（0--50）"}));
}

}  // namespace
}  // namespace voxtrel
