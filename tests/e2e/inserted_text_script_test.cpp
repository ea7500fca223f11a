// Inserted texts from the main window's menu: a click in mode 2 places the text the dialog returns on the
// screen; clearing forgets the table and showing writes it again over the bands.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <algorithm>

#include "labels/label_messages.h"
#include "voxtrel_script.h"
#include "workspace/command_codes.h"

namespace voxtrel::testing {
namespace {

bool Has(const std::vector<int>& codes, int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

// Pixels that differ between two pictures inside [l, r) × [t, b).
int Changed(const QImage& a, const QImage& b, int l, int t, int r, int bottom) {
  int n = 0;
  for (int y = t; y < bottom; ++y) {
    for (int x = l; x < r; ++x) n += a.pixel(x, y) != b.pixel(x, y);
  }
  return n;
}

TEST(InsertedTextScript, AClickPlacesTheTextAndTheTableComesBackOnlyUntilCleared) {
  Session s;
  // The text's top snaps to 12 + 5·trunc((400 − 12) / 5) = 397; the large font is 20 pixels high.
  const std::string reopen = "open " + DemoPath() + "\n";
  const ScriptResult r = s.Run("dump empty.json\n" + reopen + "dump loaded.json\nsave-image main bands.png\n" +
                               "command 40053\ndump mode2.json\n"
                               "answer cancel\nmouse left 300 400\nsave-image main cancelled.png\n"
                               "answer-text ABC 1010\nmouse left 300 400\nsave-image main placed.png\n" +
                               reopen + "save-image main reopened.png\n"
                               "command 40055\nsave-image main shown.png\n"
                               "command 40054\n" + reopen + "command 40055\nsave-image main cleared.png\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const std::vector<int> empty = Ints(s.Dump("empty.json"), "enabled");
  const std::vector<int> loaded = Ints(s.Dump("loaded.json"), "enabled");
  for (int code : {kInsertText, kShowInsertedText, kClearInsertedText}) {
    EXPECT_FALSE(Has(empty, code)) << code;
    EXPECT_TRUE(Has(loaded, code)) << code;
  }
  const QJsonObject mode2 = s.Dump("mode2.json");
  EXPECT_EQ(Int(mode2, "AnalysisMode"), 2);
  const QJsonArray told = mode2.value("messages").toArray();
  ASSERT_FALSE(told.isEmpty());
  EXPECT_EQ(told.last().toObject().value("caption").toString().toStdString(), labels::kInsertTitle);
  EXPECT_EQ(told.last().toObject().value("text").toString().toStdString(), labels::kInsertInstruction);

  const QImage bands = s.Image("bands.png");
  ASSERT_FALSE(bands.isNull());
  constexpr int l = 300, t = 397, right = 335, b = 417;
  EXPECT_EQ(Changed(bands, s.Image("cancelled.png"), 0, 0, bands.width(), bands.height()), 0);
  EXPECT_GT(Changed(bands, s.Image("placed.png"), l, t, right, b), 30);
  EXPECT_EQ(Changed(bands, s.Image("placed.png"), 0, 0, l, bands.height()), 0);  // only the text is drawn
  EXPECT_EQ(Changed(bands, s.Image("reopened.png"), l, t, right, b), 0);
  EXPECT_GT(Changed(bands, s.Image("shown.png"), l, t, right, b), 30);
  EXPECT_EQ(Changed(bands, s.Image("cleared.png"), 0, 0, bands.width(), bands.height()), 0);
}

}  // namespace
}  // namespace voxtrel::testing
