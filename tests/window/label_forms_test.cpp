// The label editor's, the label text's and the inserted characters' forms: titles, controls by id and
// their texts; DIALOG7 opens at the middle size every time and keeps nine bytes.
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../platform/gui_fixture.h"
#include "window/label_window.h"

namespace voxtrel {
namespace {

// Collects the captions of a form by streaming its XML, without building the widgets. A string
// belongs to the widget and property opened last, so a widget's caption has to come before any
// child widget in the file. A second caption for the same name would replace the first.
std::map<std::string, std::string> FormTexts(const char* name) {
  QFile file(QString(VOXTREL_SOURCE_DIR "/resources/dialogs/") + name + ".ui");
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  std::map<std::string, std::string> texts;
  std::string widget, property;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == u"widget") widget = xml.attributes().value("name").toString().toStdString();
    if (xml.isStartElement() && xml.name() == u"property") property = xml.attributes().value("name").toString().toStdString();
    if (xml.isStartElement() && xml.name() == u"string" &&
        (property == "text" || property == "windowTitle" || property == "title"))
      texts[widget] = xml.readElementText().toStdString();
  }
  // A parse error also ends the loop above, so only this check tells a broken file from one read
  // to its end.
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return texts;
}

TEST(LabelForms, TitlesAndControls) {
  // Whole maps are compared, so an additional captioned widget fails the test just as a missing or
  // changed one does.
  EXPECT_EQ(FormTexts("DIALOGJ"), (std::map<std::string, std::string>{
                                      {"DIALOGJ", "增减标志"},     {"c1048", "波形扩展"},     {"c1049", "波形收缩"},
                                      {"c1050", "加标志"},         {"c1051", "删标志"},       {"c1052", "加标注文字"},
                                      {"c1053", "删标注文字"},     {"c1054", "标志间段放音"}, {"c1055", "段保存为文件"},
                                      {"c1", "保存标志"}}));
  EXPECT_EQ(FormTexts("DIALOGK"), (std::map<std::string, std::string>{
                                      {"DIALOGK", "输入标注文字"}, {"prompt", "输入标注文字（最长12字符或6汉字）"},
                                      {"IDOK", "OK"}}));
  EXPECT_EQ(FormTexts("DIALOG7"), (std::map<std::string, std::string>{
                                      {"DIALOG7", "插入字符"}, {"prompt", "输入插入的内容（最长9字符）："},
                                      {"c1032", "字体大小"},   {"c1010", "大"}, {"c1011", "中"}, {"c1012", "小"},
                                      {"IDOK", "确定"},        {"IDCANCEL", "取消"}}));
}

// The dialog is a real widget and runs on the GUI fixture; the form tests above only parse XML.
class InsertDialogTest : public GuiTest {};

TEST_F(InsertDialogTest, StartsAtMiddleAndKeepsNineBytes) {
  {
    InsertTextDialog d;
    // 1 is the middle size; choosing c1010, the large one, gives 0 below.
    EXPECT_EQ(d.size(), 1);
    d.findChild<QRadioButton*>("c1010")->setChecked(true);
    d.findChild<QLineEdit*>("c1028")->setText(QString::fromUtf8("一二三四五"));
    d.done(QDialog::Accepted);
    EXPECT_EQ(d.size(), 0);
    EXPECT_EQ(d.text().size(), 8u);  // four characters of two bytes: the fifth does not fit nine
  }
  // A new dialog after the first is destroyed: the 0 chosen there must not carry over.
  InsertTextDialog again;
  EXPECT_EQ(again.size(), 1);
  again.findChild<QLineEdit*>("c1028")->setText("abc");
  // Rejecting leaves the typed "abc" out of text().
  again.done(QDialog::Rejected);
  EXPECT_EQ(again.text(), "");
}

}  // namespace
}  // namespace voxtrel
