// The pitch-correction commands on the workspace: a view that starts later in the signal maps its columns
// into PitchCurve from the view's first column, and a stroke changes the track, the curve and the
// unsaved state together.
#include "workspace/correction_commands.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dsp/spectral_tables.h"

namespace voxtrel {
namespace {

TEST(CorrectionCommands, StrokeInALaterViewWritesFromTheViewsFirstColumn) {
  InitSpectralTables();
  ResetWorkspace();
  Workspace& ws = TheWorkspace();
  ws.SampleRate = 11025;
  ws.SampleCount = 3 * 11025;
  for (int32_t i = 0; i < ws.SampleCount; ++i) {
    ws.SignalBuffer[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 200.0 * i / ws.SampleRate));
  }
  ws.ViewStart = 11025;
  ws.ViewLength = 11025;
  ws.AmplitudePeak = 8000;
  ws.PitchTrack.assign(100, 55.0f);
  ws.PitchCurve.fill(55.0f);
  ws.Unsaved = false;

  const frame::CorrectionImage image = BeginCorrectionView(ws, CorrectionKindOf(kCorrectPitchNarrowBand));
  EXPECT_EQ(ws.AnalysisMode, mode::PitchCorrectionSpectrum);
  EXPECT_EQ(ws.CorrectionTarget.first_column, 100);
  EXPECT_EQ(ws.CorrectionTarget.columns, image.columns);
  ASSERT_EQ(image.columns, 100);

  EXPECT_FALSE(CorrectionClick(ws, 30, 150));  // above the image
  EXPECT_FALSE(CorrectionClick(ws, 30, 310));  // starts the pair
  EXPECT_FALSE(ws.Unsaved);
  ASSERT_TRUE(CorrectionClick(ws, 40, 310));   // columns 10 … 20, row 128: 5·1024/128 samples
  EXPECT_TRUE(ws.Unsaved);
  EXPECT_FLOAT_EQ(ws.PitchTrack[10], 40.0f);
  EXPECT_FLOAT_EQ(ws.PitchCurve[110], 40.0f);
  EXPECT_FLOAT_EQ(ws.PitchCurve[120], 40.0f);
  EXPECT_FLOAT_EQ(ws.PitchCurve[10], 55.0f);
  EXPECT_FLOAT_EQ(ws.PitchCurve[121], 55.0f);

  ASSERT_TRUE(UndoCorrection(ws));
  EXPECT_FLOAT_EQ(ws.PitchCurve[115], 0.0f);
  EXPECT_FLOAT_EQ(ws.PitchTrack[15], 0.0f);
  EXPECT_FALSE(UndoCorrection(ws));

  for (int i = 0; i < 6; ++i) StepHarmonicNumber(ws, false);
  EXPECT_EQ(ws.CorrectionTarget.harmonic_number, 1);
  EXPECT_EQ(BeginCorrectionView(ws, CorrectionKindOf(kCorrectPitchCepstrum)).columns, 100);
  EXPECT_EQ(ws.AnalysisMode, mode::PitchCorrectionCepstrum);
  EXPECT_EQ(ws.CorrectionTarget.harmonic_number, frame::kHarmonicNumberStart);
  ResetWorkspace();
}

}  // namespace
}  // namespace voxtrel
