// The frame-window commands on the workspace: where each refuses, what a refusal leaves, and the mode and
// input each hands the frame window.
#include "workspace/frame_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "frame/lta.h"

namespace voxtrel {
namespace {

// Starts each test with one second of signal and Formants as the mode. A command that is allowed
// moves that mode to SavedMode and switches to Waveform, so the mode alone tells a start from a
// refusal.
class FrameWindowCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorkspace();
    Workspace& ws = TheWorkspace();
    ws.SampleRate = 11025;
    ws.SampleCount = 11025;  // frames of 220 samples
    ws.AnalysisMode = mode::Formants;
  }
  void TearDown() override { ResetWorkspace(); }
};

TEST_F(FrameWindowCommands, FrameParametersNeedAWholeFrameAfterTheCursor) {
  Workspace& ws = TheWorkspace();
  // At 10805 exactly 220 samples remain and the command still refuses; the cursor has to lie below
  // the count minus one frame. The value -1 covers a cursor in front of the signal.
  for (int32_t sel : {11025 - 220, 11025, -1}) {
    ws.SelStart = sel;
    EXPECT_FALSE(BeginFrameParameters(ws)) << sel;
    EXPECT_EQ(ws.AnalysisMode, mode::Formants);
  }
  // 10804 is the last position accepted, one below the first refused one.
  ws.SelStart = 11025 - 221;
  ws.TimeScale = 50;
  const std::optional<frame::FrameParametersInput> in = BeginFrameParameters(ws);
  ASSERT_TRUE(in);
  EXPECT_EQ(in->sel_start, 11025 - 221);
  EXPECT_EQ(in->time_scale, 50);
  EXPECT_EQ(in->signal.size(), 11025u);
  EXPECT_EQ(ws.SavedMode, mode::Formants);
  EXPECT_EQ(ws.AnalysisMode, mode::Waveform);
}

TEST_F(FrameWindowCommands, TwoFramesNeedTwoDifferentMarksBeforeTheLastFrame) {
  Workspace& ws = TheWorkspace();
  struct Case {
    int32_t left, right;
    bool allowed;
  };
  // The bound is that of the single frame: 10805 is refused, 10804 allowed. The allowed case has
  // its left mark behind the right one, and the marks are handed on in that order, unsorted.
  for (const Case& c : {Case{MarkUnset, 500, false}, Case{500, 500, false}, Case{500, 10805, false},
                        Case{10804, 500, true}}) {
    ws.LeftMark = c.left;
    ws.RightMark = c.right;
    // Set again for each case, so that the check after a refusal speaks about that call alone.
    ws.AnalysisMode = mode::Formants;
    const TwoFrameStart start = BeginTwoFrames(ws);
    EXPECT_EQ(start.input.has_value(), c.allowed) << c.left << " " << c.right;
    if (c.allowed) {
      EXPECT_EQ(start.input->left_mark, c.left);
      EXPECT_EQ(start.input->right_mark, c.right);
      EXPECT_EQ(ws.AnalysisMode, mode::Waveform);
    } else {
      ASSERT_EQ(start.change.messages.size(), 1u);
      EXPECT_EQ(start.change.messages[0].text, frame::kTwoFrameRefusal);
      EXPECT_TRUE(start.change.snapshot);
      EXPECT_EQ(ws.AnalysisMode, mode::Formants);
    }
  }
}

TEST_F(FrameWindowCommands, LtaNeedsTwelveSecondsBetweenTheMarks) {
  Workspace& ws = TheWorkspace();
  // Twenty seconds of signal keep both marks inside it, so the distance between them decides.
  ws.SampleCount = 20 * 11025;
  ws.LeftMark = 100;
  // 12 · 11025 = 132300 samples are needed; this range has 132299.
  ws.RightMark = 100 + 12 * 11025 - 1;
  LtaStart start = BeginLta(ws);
  EXPECT_FALSE(start.allowed);
  ASSERT_EQ(start.change.messages.size(), 1u);
  EXPECT_EQ(start.change.messages[0].text, frame::kLtaSelectionMessage);
  EXPECT_EQ(ws.AnalysisMode, mode::Formants);
  // One more sample makes exactly twelve seconds, which is enough.
  ws.RightMark += 1;
  start = BeginLta(ws);
  EXPECT_TRUE(start.allowed);
  EXPECT_EQ(start.left_mark, 100);
  EXPECT_EQ(start.right_mark, 100 + 12 * 11025);
  EXPECT_EQ(ws.SavedMode, mode::Formants);
  EXPECT_EQ(ws.AnalysisMode, mode::Waveform);
}

TEST_F(FrameWindowCommands, ConsonantDataBecomesTheReportOrIsRefused) {
  // A writable array, because mkdtemp replaces the X characters in place.
  char folder[] = "/tmp/voxtrel-con-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::filesystem::path old_dir = std::filesystem::current_path();
  // The report goes to a fixed name in the current directory; working in the temporary folder
  // keeps it out of the directory the tests run in.
  std::filesystem::current_path(folder);
  const std::vector<frame::ConsonantPoint> points = {{3200.5, 800.25}, {4100, 950}};
  ASSERT_TRUE(frame::SaveConsonantFile("s.con", points));

  const ConsonantReportResult shown = ShowConsonantData("s.con");
  EXPECT_TRUE(shown.report);
  EXPECT_TRUE(shown.change.messages.empty());
  std::ifstream in(frame::kConsonantReportName, std::ios::binary);
  std::stringstream written;
  written << in.rdbuf();
  // The written file must match the report text built directly from the same points, which also
  // covers reading them back.
  EXPECT_EQ(written.str(), frame::ConsonantReport(points));

  std::ofstream("short.con", std::ios::binary) << "\x05\x00";  // says five points, holds none
  // A file that does not exist and one that is too short get the same message, and neither yields
  // a report.
  for (const char* bad : {"missing.con", "short.con"}) {
    const ConsonantReportResult refused = ShowConsonantData(bad);
    EXPECT_FALSE(refused.report) << bad;
    ASSERT_EQ(refused.change.messages.size(), 1u) << bad;
    EXPECT_EQ(refused.change.messages[0].text, frame::kConsonantNoFile);
  }
  // Leaves the folder before it is deleted, so that the process does not keep a removed directory
  // as its current one.
  std::filesystem::current_path(old_dir);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace voxtrel
