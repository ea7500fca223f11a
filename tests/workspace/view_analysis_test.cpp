// The view-analysis sequence as a function of the workspace: what it computes and what it asks to show.
#include "workspace/view_analysis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <algorithm>

namespace voxtrel {
namespace {

class ViewAnalysis : public ::testing::Test {
 protected:
  void SetUp() override { ResetWorkspace(); }
  // Fills the workspace with samples that alternate between −level and +level, so the peak equals
  // the level and a level of 0 gives silence. The rate and count are set before the view length is
  // updated, so that the update sees the new signal.
  static void Load(int32_t count, int32_t rate, int16_t level) {
    Workspace& ws = TheWorkspace();
    ws.SampleRate = rate;
    ws.SampleCount = count;
    for (int32_t i = 0; i < count; ++i) ws.SignalBuffer[i] = static_cast<int16_t>(i % 2 ? level : -level);
    UpdateViewLength(ws);
  }
  PitchExtractor extractor_;
};

TEST_F(ViewAnalysis, ShortViewComputesButShowsNothing) {
  Load(1999, 11025, 3000);
  Workspace& ws = TheWorkspace();
  const WorkspaceChange change = AnalyzeView(ws, extractor_);
  EXPECT_EQ(change.redraw, Redraw::kNone);
  EXPECT_FALSE(change.snapshot);
  EXPECT_TRUE(change.messages.empty());
  EXPECT_EQ(ws.AnalyzedRate, 11025);
  EXPECT_EQ(ws.DetailStep, 11);
  // A view too short to be shown is not counted as a run, although its pitch track and rate are
  // stored.
  EXPECT_EQ(ws.AnalyzeRuns, 0);
  EXPECT_EQ(ws.PitchTrack.size(), 18u);  // 1999 samples: columns 0 … 17
}

TEST_F(ViewAnalysis, NoticesInOrderTheHighRateOncePerSignalAndTheChannelOneNoticeOnlyTwice) {
  Load(30000, 44100, 0);  // silence at a high rate, two channels
  Workspace& ws = TheWorkspace();
  ws.TwoChannelLoaded = 1;
  // The workspace is not reset between runs, since what it remembers decides which notices come
  // again. The first run gives three notices, the second two, and the third only the one about the
  // missing waveform.
  for (int run = 1; run <= 3; ++run) {
    const WorkspaceChange change = AnalyzeView(ws, extractor_);
    EXPECT_EQ(change.redraw, Redraw::kBands);
    EXPECT_TRUE(change.snapshot);
    std::vector<std::string> texts;
    for (const Notice& n : change.messages) texts.push_back(n.text);
    std::vector<std::string> expected = {kNoWaveform};
    if (run == 1) expected.push_back(kHighRateNotice);
    if (run <= 2) expected.push_back(kChannelOneNotice);
    EXPECT_EQ(texts, expected) << run;
    EXPECT_EQ(change.messages[0], (Notice{"", kNoWaveform, true}));
  }
  EXPECT_EQ(ws.AnalysisMode, mode::Waveform);
}

TEST_F(ViewAnalysis, AmplitudeAndDivisorFollowTheView) {
  Load(30000, 11025, 900);
  Workspace& ws = TheWorkspace();
  AnalyzeView(ws, extractor_);
  EXPECT_EQ(ws.AmplitudePeak, 900);
  // Integer division: 900 / 18 = 50.
  EXPECT_EQ(ws.DetailDivisor, 900 / 18);
  EXPECT_EQ(ws.AmplitudeCurve[0], 900);
  // At 110.25 samples per 10 ms column, 30,000 samples fill columns 0 to 271; 30000 / 110 gives
  // 272, the first one after them.
  EXPECT_EQ(ws.AmplitudeCurve[30000 / 110], 0);  // past the view's columns
}

}  // namespace
}  // namespace voxtrel
