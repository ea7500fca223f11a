// The Praat items of the file menu on the workspace: the export writes the curve as it stands (hand
// corrections included) and computes only what no view has, without touching the curve; the import puts a
// Praat track into the whole curve and marks the signal unsaved; bad files are told and change nothing.
#include "workspace/praat_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dsp/spectral_tables.h"
#include "text/regular_file.h"

namespace voxtrel {
namespace {

class PraatCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitSpectralTables();
    ResetWorkspace();
    char pattern[] = "/tmp/voxtrel-praat-XXXXXX";
    dir_ = mkdtemp(pattern);
    Workspace& ws = TheWorkspace();
    ws.SampleRate = 11025;
    ws.SampleCount = 2 * 11025;  // 200 columns
    for (int32_t i = 0; i < ws.SampleCount; ++i) {
      ws.SignalBuffer[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 200.0 * i / ws.SampleRate));
    }
    UpdateViewLength(ws);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    ResetWorkspace();
  }
  PraatPitchTrack ReadBack(const std::string& path) {
    const RegularFileText text = ReadRegularFile(path, kMaxPraatPitchBytes);
    EXPECT_TRUE(text.bytes) << path;
    PraatPitchRead read = ParsePraatPitch(text.bytes.value_or(""));
    EXPECT_TRUE(read.track) << read.error;
    return read.track.value_or(PraatPitchTrack{});
  }
  std::string dir_;
};

TEST_F(PraatCommandsTest, ExportKeepsTheCurveAndComputesOnlyTheUnknownColumnsForTheFile) {
  Workspace& ws = TheWorkspace();
  ws.PitchCurve.fill(PitchNotComputed);
  // Columns 0 … 99 known: 0 … 9 unvoiced, 10 … 99 a hand-set 50-sample period (220.5 Hz).
  for (int c = 0; c < 100; ++c) ws.PitchCurve[c] = c < 10 ? 0.0f : 50.0f;
  PitchExtractor extractor;
  const WorkspaceChange change = ExportPitchTier(ws, dir_ + "/a.PitchTier", extractor);
  EXPECT_TRUE(change.messages.empty());
  EXPECT_FLOAT_EQ(ws.PitchCurve[150], PitchNotComputed);  // the curve is left as the views made it

  const PraatPitchTrack tier = ReadBack(dir_ + "/a.PitchTier");
  EXPECT_EQ(tier.kind, PraatPitchKind::kPitchTier);
  EXPECT_DOUBLE_EQ(tier.xmax_s, 2.0);
  ASSERT_FALSE(tier.points.empty());
  EXPECT_NEAR(tier.points.front().time_s, 0.10, 1e-9);  // the first voiced column
  int hand = 0, computed = 0;
  for (const PraatPitchPoint& p : tier.points) {
    if (p.time_s < 0.995) {
      EXPECT_NEAR(p.f0_hz, 220.5, 1e-6) << p.time_s;
      ++hand;
    } else {
      EXPECT_NEAR(p.f0_hz, 200.0, 10.0) << p.time_s;  // the tone, by the fast method
      ++computed;
    }
  }
  EXPECT_EQ(hand, 90);
  EXPECT_GT(computed, 80);
}

TEST_F(PraatCommandsTest, AnExportThatCannotBeWrittenSaysWhereAndWhy) {
  PitchExtractor extractor;
  const std::string path = dir_ + "/missing/a.PitchTier";
  const WorkspaceChange change = ExportPitchTier(TheWorkspace(), path, extractor);
  ASSERT_EQ(change.messages.size(), 1u);
  EXPECT_TRUE(change.messages[0].error_icon);
  EXPECT_NE(change.messages[0].text.find(path), std::string::npos) << change.messages[0].text;
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PraatCommandsTest, ImportReplacesTheWholeCurveAndMarksTheSignalUnsaved) {
  Workspace& ws = TheWorkspace();
  ws.PitchCurve.fill(33.0f);
  ws.Unsaved = false;
  PraatPitchTrack track;
  track.xmin_s = 0.0;
  track.xmax_s = 2.0;
  // A 150-Hz tier over the first second, a point per column.
  for (double t = 0.0; t <= 1.0 + 1e-9; t += 0.01) track.points.push_back({t, 150.0});
  const WorkspaceChange change = ImportPraatPitch(ws, track);
  EXPECT_TRUE(change.analyze_view);
  EXPECT_TRUE(ws.Unsaved);
  EXPECT_NEAR(ws.PitchCurve[50], 11025.0 / 150.0, 1e-3);
  EXPECT_NEAR(ws.PitchCurveBackup[50], 11025.0 / 150.0, 1e-3);
  EXPECT_FLOAT_EQ(ws.PitchCurve[150], 0.0f);  // past the last point: unvoiced, not the old value
  EXPECT_FLOAT_EQ(ws.PitchCurve[199], 0.0f);
  EXPECT_FLOAT_EQ(ws.PitchCurve[200], 33.0f);  // past the signal's columns nothing is written
}

TEST_F(PraatCommandsTest, FilesThatAreNotPraatPitchAreToldByName) {
  std::ofstream(dir_ + "/text.PitchTier") << "hello\n";
  std::ofstream(dir_ + "/binary.Pitch") << "ooBinaryFile\x05Pitch";
  std::filesystem::create_directories(dir_ + "/folder.Pitch");
  for (const char* name : {"missing.PitchTier", "text.PitchTier", "binary.Pitch", "folder.Pitch"}) {
    const std::string path = dir_ + "/" + name;
    const PraatPitchFile file = ReadPraatPitchFile(TheWorkspace(), path);
    EXPECT_FALSE(file.track) << name;
    ASSERT_EQ(file.refusal.messages.size(), 1u) << name;
    EXPECT_TRUE(file.refusal.messages[0].error_icon);
    EXPECT_NE(file.refusal.messages[0].text.find(path), std::string::npos) << file.refusal.messages[0].text;
  }
}

TEST_F(PraatCommandsTest, ATrackOfAnotherLengthIsAskedAbout) {
  PraatPitchTrack track;
  const struct {
    double xmax_s;
    bool asked;
  } cases[] = {{2.0, false}, {2.009, false}, {2.02, true}, {1.5, true}, {0.0, true}};
  for (const auto& c : cases) {
    track.xmax_s = c.xmax_s;
    const std::optional<std::string> question = PraatLengthQuestion(TheWorkspace(), track);
    EXPECT_EQ(question.has_value(), c.asked) << c.xmax_s;
    if (question) {
      EXPECT_NE(question->find("2.00 秒"), std::string::npos) << *question;
    }
  }
}

TEST(PraatFileNames, APitchTierNameGetsItsSuffixOnlyWhenItHasNone) {
  EXPECT_EQ(WithDefaultExtension("/d/ma3", kPitchTierSuffix), "/d/ma3.PitchTier");
  EXPECT_EQ(WithDefaultExtension("/d/ma3.PitchTier", kPitchTierSuffix), "/d/ma3.PitchTier");
  EXPECT_EQ(WithDefaultExtension("/d/ma3.txt", kPitchTierSuffix), "/d/ma3.txt");
  EXPECT_EQ(WithDefaultExtension("/d.x/ma3", kPitchTierSuffix), "/d.x/ma3.PitchTier");
}

}  // namespace
}  // namespace voxtrel
