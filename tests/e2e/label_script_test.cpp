// The label editor from the main window's menu: the item follows the loaded signal, and the command opens
// the "增减标志" window drawn over the recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <QJsonArray>

#include "voxtrel_script.h"
#include "workspace/command_codes.h"

namespace voxtrel::testing {
namespace {

bool Has(const std::vector<int>& codes, int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

TEST(LabelScript, TheLabelEditorOpensOverTheLoadedSignal) {
  Session s;
  const ScriptResult r = s.Run("dump empty.json\ncommand 40105\nopen " + DemoPath() +
                               "\ndump loaded.json\ncommand 40105\ndump open.json\nsave-image tool labels.png\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QJsonObject empty = s.Dump("empty.json");
  EXPECT_FALSE(Has(Ints(empty, "enabled"), kLabels));
  EXPECT_EQ(empty.value("toolWindow").toString().toStdString(), "");  // the gray item does nothing
  EXPECT_TRUE(Has(Ints(s.Dump("loaded.json"), "enabled"), kLabels));
  const QJsonObject open = s.Dump("open.json");
  EXPECT_EQ(open.value("toolWindow").toString().toStdString(), "增减标志");
  EXPECT_EQ(Int(open, "AnalysisMode"), Int(s.Dump("loaded.json"), "AnalysisMode"));
  // The waveform and spectrogram band of the demo is drawn in the window.
  const QImage picture = s.Image("labels.png");
  ASSERT_FALSE(picture.isNull());
  EXPECT_GT(NonWhite(picture, 20, 20, 1000, 200), 5000);
}

}  // namespace
}  // namespace voxtrel::testing
