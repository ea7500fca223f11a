// The integer prompt DIALOGR as the Qt dialogs show it: its controls by their ids, the prompt's lines, and
// the edit text returned on OK.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "gui_fixture.h"
#include "platform/dialogs.h"

namespace voxtrel {
namespace {

// Qt widgets need a QApplication, which the base fixture provides; the class adds only the test
// suite's name.
class IntegerPrompt : public GuiTest {};

TEST_F(IntegerPrompt, ShowsThePromptAndReturnsTheEditTextOnOk) {
  QWidget owner;
  QtDialogs dialogs(&owner);
  QString title, line1, line2;
  // Starts as true, so the check below passes only if the callback really read the label.
  bool second_line_shown = true;
  // PromptText blocks until the dialog closes, so the answers are queued beforehand: the timer
  // fires inside the dialog's own event loop. The labels are read before the click, while the
  // dialog is still open.
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    title = dialog->windowTitle();
    line1 = dialog->findChild<QLabel*>("promptLine1")->text();
    line2 = dialog->findChild<QLabel*>("promptLine2")->text();
    second_line_shown = !dialog->findChild<QLabel*>("promptLine2")->isHidden();
    dialog->findChild<QLineEdit*>("c1000")->setText("300");
    dialog->findChild<QPushButton*>("IDOK")->click();
  });
  const std::optional<std::string> answer =
      dialogs.PromptText({"DIALOGR", "", "输入滤波器的截止频率（Hz, 范围：200-500）", ""});
  EXPECT_EQ(answer, std::optional<std::string>("300"));
  EXPECT_EQ(title, QString("输入所需整数"));
  EXPECT_EQ(line1, QString("输入滤波器的截止频率（Hz, 范围：200-500）"));
  EXPECT_TRUE(line2.isEmpty());
  EXPECT_FALSE(second_line_shown);

  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    line2 = dialog->findChild<QLabel*>("promptLine2")->text();
    dialog->findChild<QPushButton*>("IDOK")->click();
  });
  // A newline in the prompt divides it between the two labels. The last field is the initial edit
  // text; nothing is typed here, so OK returns that "7" unchanged.
  EXPECT_EQ(dialogs.PromptText({"DIALOGR", "", "首音节起点前于其浊音段起点，差别即清音段\n输入估计的清音段长度，范围：0--200 (ms)：", "7"}),
            std::optional<std::string>("7"));
  EXPECT_EQ(line2, QString("输入估计的清音段长度，范围：0--200 (ms)："));
}

// Esc closes the prompt without OK: no answer, so the command that asked ends.
TEST_F(IntegerPrompt, EscapeReturnsNothing) {
  QWidget owner;
  QtDialogs dialogs(&owner);
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    // With text already entered, an empty result shows that Esc discards the entry, which differs
    // from OK on an empty field.
    dialog->findChild<QLineEdit*>("c1000")->setText("300");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dialog, &escape);
  });
  EXPECT_EQ(dialogs.PromptText({"DIALOGR", "", "输入滤波器的截止频率（Hz, 范围：200-500）", ""}), std::nullopt);
}

}  // namespace
}  // namespace voxtrel
