// The workspace half of 40106: the selection's frames of the view's pitch track, counted from the view's
// first column, and the sentences it refuses.
#include "workspace/intonation_commands.h"

#include <gtest/gtest.h>

#include "../intonation/sentence_fixture.h"
#include "intonation/intonation_messages.h"
#include "workspace/workspace.h"

namespace voxtrel::testing {
namespace {

class IntonationCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorkspace();
    Workspace& ws = TheWorkspace();
    ws.SampleRate = kSentenceRate;
    ws.ViewStart = kSentenceRate;  // the view starts 1 s into the signal
  }
  // A selection starting `frames_in` frames into the view and lasting `seconds`.
  static void Select(int frames_in, double seconds) {
    Workspace& ws = TheWorkspace();
    ws.SelStart = ws.ViewStart + frames_in * kSentenceRate / 100;
    ws.SelEnd = ws.SelStart + static_cast<int32_t>(seconds * kSentenceRate);
  }
};

TEST_F(IntonationCommands, TheSentenceStartsAtTheSelectionsFrameOfTheViewsTrack) {
  // 40 frames before the selection that are voiced in the track but not in the selection.
  std::vector<float> track = TrackOf({{0, 40, 200, 200}}, 0);
  const std::vector<float> sentence = TrackOf({{30, 25, 220, 200}, {12, 25, 150, 150}, {12, 30, 240, 140}}, 120);
  track.insert(track.end(), sentence.begin(), sentence.end());
  TheWorkspace().PitchTrack = track;
  Select(40, 2.5);
  const IntonationSentence s = SentenceOfSelection(TheWorkspace());
  ASSERT_FALSE(s.refusal);
  EXPECT_EQ(s.pitch.LastFrame(), 249);  // 27562 samples: 249.99 frames, truncated
  EXPECT_EQ(s.pitch.start, 29);  // the frame before the first voicing onset of the selection
  EXPECT_EQ(s.record.SyllableCount(), 3);
  EXPECT_FLOAT_EQ(s.pitch.period[30], track[70]);
}

TEST_F(IntonationCommands, RefusesWhatItCannotAnalyse) {
  Select(0, 2.5);
  TheWorkspace().PitchTrack.assign(400, 0.0f);
  IntonationSentence s = SentenceOfSelection(TheWorkspace());
  ASSERT_TRUE(s.refusal);
  EXPECT_EQ(s.refusal->text, intonation_text::kNoVoicedStretch);

  std::vector<Stretch> many(30, Stretch{3, 4, 150, 150});
  TheWorkspace().PitchTrack = TrackOf(many, 40);
  s = SentenceOfSelection(TheWorkspace());
  ASSERT_TRUE(s.refusal);
  EXPECT_EQ(s.refusal->text, intonation_text::kTooManySyllables);

  EXPECT_FALSE(CheckIntonationScreen(TheWorkspace()));
  TheWorkspace().MiddleHeight = 180;
  ASSERT_TRUE(CheckIntonationScreen(TheWorkspace()));
  EXPECT_EQ(CheckIntonationScreen(TheWorkspace())->text, intonation_text::kLowResolution);
}

}  // namespace
}  // namespace voxtrel::testing
