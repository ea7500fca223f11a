// The vowel charts' dialogs read what their controls hold, found by the documented ids; the segment chart
// window draws its chart, exists once and forgets itself when closed.
#include "window/vowel_dialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "../dsp/test_signals.h"
#include "../platform/gui_fixture.h"

namespace voxtrel {
namespace {

using VowelDialogsTest = GuiTest;

// Finds a control by its object name and type. ASSERT_NE cannot be used in a function that returns
// a value, so a missing control is reported with its id and null comes back.
template <typename T>
T* Control(QWidget& dialog, const char* id) {
  T* c = dialog.findChild<T*>(QString::fromLatin1(id));
  EXPECT_NE(c, nullptr) << id;
  return c;
}

TEST_F(VowelDialogsTest, ShapeDialogSelectsAndReturnsTheShape) {
  ShapeDialog d(3);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("插入点形状选择"));
  EXPECT_TRUE(Control<QRadioButton>(d, "c1013")->isChecked());
  // The position in this list is the shape number. The ids are not consecutive, as the fifth shape
  // has c1030, so the number cannot be computed from the id.
  const char* ids[] = {"c1010", "c1011", "c1012", "c1013", "c1030"};
  const char* texts[] = {"圆形", "方形", "菱形", "三角形", "倒三角形"};
  for (int i = 0; i < 5; ++i) {
    QRadioButton* b = Control<QRadioButton>(d, ids[i]);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), QString::fromUtf8(texts[i]));
    b->click();
    // The shape follows each click at once, without waiting for OK.
    EXPECT_EQ(d.shape(), i);
  }
  Control<QPushButton>(d, "IDCANCEL")->click();
  EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_F(VowelDialogsTest, ManualPointAndReferencePitch) {
  ManualPointDialog q;
  EXPECT_EQ(q.windowTitle(), QStringLiteral("人工加入元音图的一点"));
  Control<QLineEdit>(q, "c1000")->setText(QStringLiteral("300"));
  Control<QLineEdit>(q, "c1008")->setText(QStringLiteral("2300"));
  // The formants come back as the typed text, not as numbers, so turning them into values is left
  // to the caller.
  EXPECT_EQ(q.f1_text(), "300");
  EXPECT_EQ(q.f2_text(), "2300");
  Control<QPushButton>(q, "IDOK")->click();
  // The dialog is never run with exec(); the click alone has to set its result.
  EXPECT_EQ(q.result(), QDialog::Accepted);

  ReferencePitchDialog p;
  EXPECT_EQ(p.windowTitle(), QStringLiteral("输入某说话人的参考音高值"));
  EXPECT_EQ(p.findChild<QPushButton*>(QStringLiteral("IDCANCEL")), nullptr);  // OK only
  Control<QLineEdit>(p, "c1000")->setText(QStringLiteral("220"));
  EXPECT_EQ(p.value(), 220u);
  Control<QLineEdit>(p, "c1000")->setText(QStringLiteral("abc"));
  // Text that is not a number reads as 0, so a caller cannot tell it from a typed 0.
  EXPECT_EQ(p.value(), 0u);
}

TEST_F(VowelDialogsTest, MeanVowelDialogRemembersTheGroup) {
  // Group 4 belongs to c1030, group 5 to c1037 and group 0 to c1010, so here too the ids do not
  // follow the numbers.
  MeanVowelDialog d(4);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("调入统计平均元音位置"));
  EXPECT_TRUE(Control<QRadioButton>(d, "c1030")->isChecked());
  Control<QRadioButton>(d, "c1037")->click();
  EXPECT_EQ(d.group(), 5);
  Control<QRadioButton>(d, "c1010")->click();
  EXPECT_EQ(d.group(), 0);
}

TEST_F(VowelDialogsTest, SegmentWindowDrawsOnceAndExistsOnce) {
  const int rate = 16000;
  const auto s = voxtrel::testing::Vowel(rate, rate, 125.0, {{700, 60}, {1220, 90}, {2600, 120}}, 14000);
  auto series = vowel::SegmentSeries(s, 2000, 2050, rate, 1500);
  // The stretch of 50 samples has to give exactly one series, because series[0] is used below to
  // find the drawn point.
  ASSERT_EQ(series.size(), 1u);
  VowelSegmentWindow* first = OpenVowelSegmentWindow(series, true);
  EXPECT_EQ(first->windowTitle(), QStringLiteral("一段元音的元音图"));
  EXPECT_EQ(first->size(), QSize(430, 416));
  const QImage shown = first->grab().toImage();
  EXPECT_EQ(QColor(shown.pixel(380, 200)), QColor(Qt::black));  // F1 axis
  // Looks 2 pixels left of the point's position, where its marker must be red.
  EXPECT_EQ(QColor(shown.pixel(series[0].position.x - 2, series[0].position.y)), QColor(255, 0, 0));

  // A QPointer turns null when its object is destroyed, so the test can see that opening the
  // second window deleted the first without touching a dangling pointer.
  QPointer<VowelSegmentWindow> old(first);
  VowelSegmentWindow* second = OpenVowelSegmentWindow(series, false);
  EXPECT_TRUE(old.isNull());
  EXPECT_EQ(CurrentVowelSegmentWindow(), second);
  second->close();
  // Closing only schedules the deletion, and no event loop is running here, so the deferred delete
  // is delivered by hand before the check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(CurrentVowelSegmentWindow(), nullptr);
}

}  // namespace
}  // namespace voxtrel
