// A cancelled or refused open after the user has moved the view and set marks: the signal, the view, the
// marks and the picture stay exactly as they were (the start-of-file resets run only after a load).
#include <gtest/gtest.h>

#include "voxtrel_script.h"

namespace voxtrel::testing {
namespace {

TEST(FileCommandsAcceptance, CancelledAndRefusedOpensKeepAMovedViewAndItsMarks) {
  Session s;
  WriteWav(s.Path("long.wav"), 11025, 1, Tone(11025, 20.0, 4000));
  WriteBytes(s.Path("text.wav"), {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e', ' ', 'f', 0, 0, 0, 0});
  ScriptResult r = s.Run("open " + s.Path("long.wav") + "\nanswer-text 5\ncommand 40027\n" +
                         "mouse left 300 500\nmouse-up 300 500\nmouse right 700 500\n" +
                         "dump before.json\nsave-image main before.png\n" +
                         "answer cancel\ncommand 110\ndump cancelled.json\nsave-image main cancelled.png\n" +
                         "open " + s.Path("text.wav") + "\ndump refused.json\nsave-image main refused.png\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QJsonObject before = s.Dump("before.json");
  // The fixture really moved the view and set a mark, so that a reset would show.
  ASSERT_EQ(Int(before, "ViewStart"), 5 * 11025);
  ASSERT_NE(Int(before, "LeftMark"), -1000);
  const QImage before_image = s.Image("before.png");
  for (const char* name : {"cancelled", "refused"}) {
    SCOPED_TRACE(name);
    const QJsonObject after = s.Dump(std::string(name) + ".json");
    for (const char* key : {"SampleCount", "SampleRate", "ViewStart", "ViewLength", "SelStart", "SelEnd", "LeftMark",
                            "RightMark", "AnalysisMode", "AmplitudePeak"})
      EXPECT_EQ(Int(after, key), Int(before, key)) << key;
    EXPECT_EQ(after.value("title"), before.value("title"));
    EXPECT_EQ(after.value("PitchCurve"), before.value("PitchCurve"));
    EXPECT_TRUE(s.Image(std::string(name) + ".png") == before_image);
  }
}

}  // namespace
}  // namespace voxtrel::testing
