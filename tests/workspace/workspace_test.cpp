#include "workspace/workspace.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace voxtrel {
namespace {

TEST(Workspace, InitialValues) {
  ResetWorkspace();
  const Workspace& ws = TheWorkspace();
  EXPECT_EQ(ws.SignalBuffer.size(), size_t{SignalCapacity} + 10'000);  // 20,000 bytes of slack
  EXPECT_EQ(ws.AuxBuffer.size(), ws.SignalBuffer.size());
  EXPECT_EQ(ws.Channel2Buffer.size(), size_t{SignalCapacity});
  EXPECT_TRUE(std::all_of(ws.SignalBuffer.begin(), ws.SignalBuffer.end(), [](int16_t v) { return v == 0; }));
  EXPECT_TRUE(std::all_of(ws.Channel2Buffer.begin(), ws.Channel2Buffer.end(), [](int16_t v) { return v == 0; }));
  EXPECT_EQ(ws.SampleRate, 11025);
  EXPECT_EQ(ws.TimeScale, 100);
  EXPECT_EQ(ws.LeftMark, -1000);
  EXPECT_EQ(ws.RightMark, -1000);
  EXPECT_EQ(ws.CurveKind, 2);
  EXPECT_EQ(ws.HintsOn, 1);
  EXPECT_FLOAT_EQ(ws.RecGain, 2.0f);
  EXPECT_EQ(ws.RecThreshold, 120);
  // The size is checked in bytes: 50 samples of two bytes each.
  EXPECT_EQ(ws.ClipBuffer.size() * sizeof(int16_t), 100u);
  EXPECT_GE(ws.AmplitudeCurve.size(), 1240u);
  // The pitch curve is filled with -1, not zero, so a reset must refill it and not just clear it.
  EXPECT_TRUE(std::all_of(ws.PitchCurve.begin(), ws.PitchCurve.end(), [](float v) { return v == -1.0f; }));
}

TEST(Workspace, PitchCurveCoversTheStoreAtEightKilohertz) {
  // A full store at 8,000 Hz has 19,660 columns; the trailer writer touches two more.
  const int32_t columns = int32_t{SignalCapacity} * 100 / 8000;
  // Pins the store's capacity indirectly: a changed SignalCapacity fails here and prompts a fresh
  // look at the curve size.
  EXPECT_EQ(columns, 19660);
  EXPECT_GE(PitchCurveSize, columns + 2);
  EXPECT_EQ(TheWorkspace().PitchCurveBackup.size(), TheWorkspace().PitchCurve.size());
}

TEST(Workspace, ResetRestoresInitialState) {
  // Twice: the second store may be made in the memory the first one freed, written all over.
  for (int round = 0; round < 2; ++round) {
    Workspace& old = TheWorkspace();
    std::fill(old.SignalBuffer.begin(), old.SignalBuffer.end(), int16_t{7});
    std::fill(old.Channel2Buffer.begin(), old.Channel2Buffer.end(), int16_t{-7});
    std::fill(old.AuxBuffer.begin(), old.AuxBuffer.end(), int16_t{9});
    ResetWorkspace();
    const Workspace& fresh = TheWorkspace();
    const auto zero = [](int16_t v) { return v == 0; };
    EXPECT_TRUE(std::all_of(fresh.SignalBuffer.begin(), fresh.SignalBuffer.end(), zero));
    EXPECT_TRUE(std::all_of(fresh.Channel2Buffer.begin(), fresh.Channel2Buffer.end(), zero));
    EXPECT_TRUE(std::all_of(fresh.AuxBuffer.begin(), fresh.AuxBuffer.end(), zero));
  }
  Workspace& ws = TheWorkspace();
  ws.SignalBuffer[5] = 7;
  ws.SampleCount = 99;
  ws.PitchCurve[3] = 50.0f;
  ws.LastFileName = "x.wav";
  ResetWorkspace();
  EXPECT_EQ(TheWorkspace().SignalBuffer[5], 0);
  EXPECT_EQ(TheWorkspace().SampleCount, 0);
  EXPECT_EQ(TheWorkspace().PitchCurve[3], -1.0f);
  EXPECT_TRUE(TheWorkspace().LastFileName.empty());
}

TEST(Workspace, ViewLength) {
  struct Case { int32_t count, start, rate, client; int32_t expected; };
  // The result is the smaller of the samples left after start and those that fit on the screen,
  // with zero as the floor. In the third row 100,000 samples remain, fewer than the 198,400 that
  // fit; in the last, 100 - 200 would be negative.
  const Case cases[] = {
      {48'000, 0, 16'000, 1260, 48'000},          // 3 s fits on the screen
      {1'000'000, 0, 16'000, 1260, 198'400},      // longer than a screen: 1240 columns of 160 samples
      {1'000'000, 900'000, 16'000, 1260, 100'000},
      {100, 200, 11'025, 1260, 0},                // never negative
  };
  for (const Case& c : cases)
    EXPECT_EQ(ViewLengthFor(c.count, c.start, c.rate, c.client, 100), c.expected) << c.count << " " << c.start;
}

TEST(Workspace, LayoutAndDetailStep) {
  ScreenLayout big = LayoutForScreen(1280, 1024);
  EXPECT_EQ(big.ClientWidth, 1260);
  EXPECT_EQ(big.ClientHeight, 800);
  EXPECT_EQ(big.MiddleHeight, 260);
  EXPECT_EQ(big.DetailTop, 395);
  EXPECT_EQ(big.DetailBaseline, 607);
  ScreenLayout small = LayoutForScreen(1024, 720);
  EXPECT_EQ(small.ClientWidth, 1000);
  EXPECT_EQ(small.ClientHeight, 620);
  EXPECT_EQ(small.MiddleHeight, 260);
  ScreenLayout tiny = LayoutForScreen(1024, 690);
  // Thirty pixels less screen height drops the middle part from 260 to 150, and DetailTop follows,
  // staying 135 below that height in both cases.
  EXPECT_EQ(tiny.ClientHeight, 590);
  EXPECT_EQ(tiny.MiddleHeight, 150);
  EXPECT_EQ(tiny.DetailTop, 285);

  // The values match the rate divided by ten times the scale, rounded down: 11025 / 1000 gives 11.
  EXPECT_EQ(DetailStepFor(11025, 100), 11);
  EXPECT_EQ(DetailStepFor(8000, 100), 8);
  // Here 500 / 1000 would round down to 0, and the step is held at 1 so that a loop using it still
  // advances.
  EXPECT_EQ(DetailStepFor(500, 100), 1);
}

}  // namespace
}  // namespace voxtrel
