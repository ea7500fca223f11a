// The intonation window's form: its title and the buttons with their documented ids and captions, as the
// window will load them (the window itself is wired later).
#include <QFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace voxtrel {
namespace {

TEST(IntonationForm, TitleAndButtons) {
  QFile file(QStringLiteral(VOXTREL_SOURCE_DIR "/resources/dialogs/DIALOGM.ui"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  std::map<std::string, std::string> texts;  // object name → text or window title
  std::string widget, property;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == u"widget") widget = xml.attributes().value("name").toString().toStdString();
    if (xml.isStartElement() && xml.name() == u"property") property = xml.attributes().value("name").toString().toStdString();
    if (xml.isStartElement() && xml.name() == u"string" && (property == "text" || property == "windowTitle"))
      texts[widget] = xml.readElementText().toStdString();
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  const std::map<std::string, std::string> expected = {
      {"DIALOGM", "语句的语调分析"}, {"c1048", "设置分段"},      {"c1049", "删除分段"},
      {"c1050", "确定段调域"},       {"c1051", "画段调域图"},    {"c1", "保存数据"},
      {"c1052", "显示调入数据"},     {"c1053", "调入已保存数据"}, {"c1054", "作为训练调域"},
      {"statusCaption", "操作说明:    "},
  };
  EXPECT_EQ(texts, expected);
}

}  // namespace
}  // namespace voxtrel
