// The real message boxes as a user sees them: the title, and Qt's standard buttons in Chinese.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include "gui_fixture.h"
#include "platform/dialogs.h"
#include "platform/qt_translation.h"

namespace voxtrel {
namespace {

struct Seen {
  QString title;
  QStringList buttons;
};

// Shows the box and, once it is up, reads its title and button texts and presses the last button.
Seen ShowAndRead(const std::string& caption, MessageButtons buttons) {
  Seen seen;
  QTimer::singleShot(0, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen.title = box->windowTitle();
    for (QAbstractButton* b : box->buttons()) seen.buttons << b->text().remove('&');
    box->buttons().last()->click();
  });
  QtDialogs dialogs(nullptr);
  dialogs.Message(caption, "text", MessageIcon::kQuestion, buttons, false);
  return seen;
}

class QtMessageBoxTest : public GuiTest {};

TEST_F(QtMessageBoxTest, EmptyCaptionShowsTheProgramsNameAndTheButtonsAreChinese) {
  // The program installs the system's Qt translation at start; the test machine has it as the program's does.
  ASSERT_TRUE(InstallQtTranslation()) << "qtbase_zh_CN.qm missing (Debian package qt6-translations-l10n)";
  const Seen question = ShowAndRead("", MessageButtons::kYesNo);
  EXPECT_EQ(question.title, QStringLiteral("Voxtrel"));
  ASSERT_EQ(question.buttons.size(), 2);
  EXPECT_TRUE(question.buttons.join(' ').contains(QStringLiteral("是"))) << question.buttons.join(' ').toStdString();
  EXPECT_TRUE(question.buttons.join(' ').contains(QStringLiteral("否"))) << question.buttons.join(' ').toStdString();

  const Seen message = ShowAndRead("提示", MessageButtons::kOk);
  EXPECT_EQ(message.title, QStringLiteral("提示"));
  ASSERT_EQ(message.buttons.size(), 1);
  EXPECT_TRUE(message.buttons[0].contains(QStringLiteral("确定"))) << message.buttons[0].toStdString();
}

}  // namespace
}  // namespace voxtrel
