// The label editor from the main window's menu: the item follows the loaded signal, and the command opens
// the "增减标志" window drawn over the recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <QJsonArray>

#include "labels/ipa_file.h"
#include "labels/label_messages.h"
#include "voxtrel_script.h"
#include "workspace/command_codes.h"

namespace voxtrel::testing {
namespace {

// Runs the main window from a script and compares the dumps taken around a menu command. One test
// gives the label command first with nothing loaded and then over the demo recording; the other
// tries a missing IPA file and then a real one, with the demo open as the signal to be kept or
// replaced. Has looks up a command code in a dump's list of enabled items, which tells a gray item
// from a usable one.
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
  // Compared with the dump taken just before the command, not with a fixed number: opening the
  // editor must leave the mode as it was.
  EXPECT_EQ(Int(open, "AnalysisMode"), Int(s.Dump("loaded.json"), "AnalysisMode"));
  // The waveform and spectrogram band of the demo is drawn in the window.
  const QImage picture = s.Image("labels.png");
  ASSERT_FALSE(picture.isNull());
  // The counted area is 980 by 180 pixels, so 5000 is under 3 percent of it: enough to rule out an
  // empty window, not a check of the drawing.
  EXPECT_GT(NonWhite(picture, 20, 20, 1000, 200), 5000);
}

TEST(LabelScript, AnIpaFileOpensInPlaceOfTheSignal) {
  Session s;
  std::vector<int16_t> samples = Tone(16000, 1.5);
  WriteBytes(s.Path("ma.ipa"), labels::WriteIpaFile(16000, samples, std::vector<labels::IpaItem>{{"ma", 4000}}, {}));
  // The path missing.ipa is never written, so the first 40078 has to fail while the demo is
  // loaded.
  const ScriptResult r = s.Run("open " + DemoPath() + "\nanswer-file " + s.Path("missing.ipa") +
                               "\ncommand 40078\ndump missing.json\nanswer-file " + s.Path("ma.ipa") +
                               "\ncommand 40078\ndump ipa.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QJsonObject missing = s.Dump("missing.json");
  const QJsonArray told = missing.value("messages").toArray();
  // The last message is read next, which needs a list that is not empty.
  ASSERT_FALSE(told.isEmpty());
  EXPECT_EQ(told.last().toObject().value("text").toString().toStdString(), labels::kNoIpaFile);
  // A failed open must leave the demo as the current file.
  EXPECT_EQ(missing.value("CurrentFileName").toString().toStdString(), DemoPath());
  const QJsonObject ipa = s.Dump("ipa.json");
  EXPECT_EQ(ipa.value("title").toString().toStdString(), "Voxtrel(沃克斯特) -- " + s.Path("ma.ipa"));
  EXPECT_EQ(Int(ipa, "SampleRate"), 16000);
  // 1.5 s at 16000 Hz is 24000 samples.
  EXPECT_EQ(Int(ipa, "SampleCount"), 24000);
  EXPECT_EQ(Int(ipa, "PitchLoaded"), 0);
  EXPECT_EQ(Int(ipa, "AnalysisMode"), 1);
  EXPECT_TRUE(Has(Ints(ipa, "enabled"), kLabels));
}

}  // namespace
}  // namespace voxtrel::testing
