// The spectrogram commands through the program's script mode: marks set with the mouse in the top band,
// the questions answered, the spectrum window saved as a picture.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

#include "voxtrel_script.h"

namespace voxtrel::testing {
namespace {

// The demo (11025 Hz) marked from column 40 to 240 of the top band: 0.2 … 2.2 s.
const std::string kMarked = "open " + DemoPath() + "\nmouse left 40 50\nmouse right 240 50\n";

TEST(SpectrogramScript, SingleWindowPicture) {
  Session s;
  const ScriptResult r = s.Run(kMarked + "answer no\ncommand 170\nsave-image tool w.png\ndump d.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QImage w = s.Image("w.png");
  ASSERT_EQ(w.size(), QSize(1016, 420));
  EXPECT_GT(NonWhite(w, 20, 20, 996, 276), 50000);  // the spectrogram of 2 s of speech
  // The red kilohertz grid at 11025 Hz: 512000/11025 = 46.4 rows apart, the first at y = 280 − 46.
  EXPECT_EQ(QColor(w.pixel(500, 280 - 46)), QColor(255, 0, 0));
  const QJsonObject d = s.Dump("d.json");
  EXPECT_EQ(Int(d, "AnalysisMode"), 1);
  const QJsonArray messages = d.value("messages").toArray();
  ASSERT_FALSE(messages.isEmpty());
  EXPECT_EQ(messages.last().toObject().value("caption").toString().toStdString(), "谱图个数选择");
}

TEST(SpectrogramScript, TwoAnalysesSideBySide) {
  Session s;
  const ScriptResult r = s.Run(kMarked + "answer yes\nanswer yes\ncommand 170\nwait 50\n" +
                               "mouse left 40 50\nmouse right 240 50\n" +
                               "answer yes\nanswer no\ncommand 190\nwait 50\nsave-image tool both.png\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QImage both = s.Image("both.png");
  ASSERT_EQ(both.size(), QSize(1024, 420));
  EXPECT_GT(NonWhite(both, 20, 30, 512 - 20, 276), 20000);         // wide band, left
  EXPECT_GT(NonWhite(both, 512 + 20, 30, 1024 - 20, 276), 20000);  // LPC, right
}

TEST(SpectrogramScript, ShortSelectionIsRefused) {
  Session s;
  const ScriptResult r = s.Run("open " + DemoPath() + "\nmouse left 40 50\nmouse right 41 50\ncommand 170\ndump d.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QJsonArray messages = s.Dump("d.json").value("messages").toArray();
  ASSERT_FALSE(messages.isEmpty());
  EXPECT_EQ(messages.last().toObject().value("text").toString().toStdString(), "处理段未定义！");
  EXPECT_EQ(messages.last().toObject().value("caption").toString().toStdString(), "错误");
}

}  // namespace
}  // namespace voxtrel::testing
