#include "workspace/sound_store.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "sound/sound_file_writer.h"
#include "wav_test_files.h"

namespace voxtrel {
namespace {

using namespace voxtrel::testing;

// Fills the workspace with a recognisable signal and pitch, as after an earlier open.
void LoadSomething(Workspace& ws) {
  // These numbers fit together: 20000 samples at 16000 per second last 1.25 s, which at 100 pitch
  // values per second gives the 125 values filled in below. Change one and the others must follow.
  ws.SampleRate = 16000;
  ws.SampleCount = 20000;
  // The values run from 1 to 1000 and are never 0, so a sample left over from this signal can be
  // told from a cleared one.
  for (int i = 0; i < ws.SampleCount; ++i) ws.SignalBuffer[i] = int16_t(i % 1000 + 1);
  for (int i = 0; i < 500; ++i) ws.Channel2Buffer[i] = int16_t(-i);
  std::fill_n(ws.PitchCurve.begin(), 125, 120.0f);
  ws.PitchLoaded = 1;
  ws.ViewLength = 20000;
  ws.CurrentFileName = "/old/a7.wav";
  ws.NextFileName = "/old/a8.wav";
}

TEST(SoundStore, RoundTripWithTrailer) {
  TempDir dir;
  ResetWorkspace();
  Workspace& ws = TheWorkspace();
  ws.SampleRate = 11025;
  ws.SampleCount = 22050;  // 2 s: N = 200
  const std::vector<int16_t> s = Ramp(22050);
  // Only the first 22050 samples are written; the rest of the buffer keeps what the reset left
  // there.
  std::copy(s.begin(), s.end(), ws.SignalBuffer.begin());
  // Every third value is 0.0, and the check on the next line still has to accept the curve as
  // wholly computed. Zero is therefore a finished result, unlike -1.0, which marks an entry not
  // computed.
  for (int j = 0; j < 200; ++j) ws.PitchCurve[j] = j % 3 == 0 ? 0.0f : 70.0f + j * 0.25f;
  ASSERT_TRUE(WholePitchComputed(ws.PitchCurve, ws.SampleCount, ws.SampleRate, ws.TimeScale));
  const std::string path = dir.File("tone3.wav");
  ASSERT_EQ(SaveWorkspaceSound(ws, path, true), SoundFileResult::kSaved);
  // Taken by value before the reset, since the expectation further down needs the curve as it was
  // when saved.
  const auto saved_pitch = ws.PitchCurve;

  ResetWorkspace();
  Workspace& back = TheWorkspace();
  ASSERT_EQ(OpenSoundFileInto(back, path), SoundFileResult::kLoaded);
  EXPECT_EQ(back.SampleRate, 11025);
  EXPECT_EQ(back.SampleCount, 22050);
  EXPECT_TRUE(std::equal(s.begin(), s.end(), back.SignalBuffer.begin()));
  EXPECT_EQ(back.PitchLoaded, 1);
  // The trailer carries N + 2 values, here 200 + 2 = 202, so indices 0 to 201 must come back and
  // index 202 must read as not computed.
  EXPECT_TRUE(std::equal(saved_pitch.begin(), saved_pitch.begin() + 202, back.PitchCurve.begin()));
  EXPECT_EQ(back.PitchCurve[202], -1.0f);
  // The backup has to match over its full length, including the -1.0 entries after the stored
  // values.
  EXPECT_TRUE(std::equal(back.PitchCurve.begin(), back.PitchCurve.end(), back.PitchCurveBackup.begin()));
  EXPECT_EQ(back.ViewLength, 22050);
  EXPECT_EQ(back.DetailStep, 11);
  EXPECT_EQ(back.CurrentFileName, path);
  EXPECT_EQ(back.NextFileName, dir.File("tone4.wav"));
}

TEST(SoundStore, TwoChannelRoundTrip) {
  TempDir dir;
  ResetWorkspace();
  Workspace& ws = TheWorkspace();
  // The flag steers both directions. It is set before the save so that both buffers are written,
  // and again after the reset because the open uses it to decide which kind of file it accepts.
  ws.TwoChannelLoaded = 1;
  ws.SampleRate = 8000;
  ws.SampleCount = 3000;
  // The second channel falls while the first rises, so swapped or doubled channels show up: at
  // sample 2999 they hold 2999 and -2994.
  for (int i = 0; i < 3000; ++i) ws.SignalBuffer[i] = int16_t(i), ws.Channel2Buffer[i] = int16_t(5 - i);
  const std::string path = dir.File("two.wav");
  ASSERT_EQ(SaveWorkspaceSound(ws, path, true), SoundFileResult::kSaved);

  ResetWorkspace();
  Workspace& back = TheWorkspace();
  back.TwoChannelLoaded = 1;
  ASSERT_EQ(OpenSoundFileInto(back, path), SoundFileResult::kLoaded);
  EXPECT_EQ(back.SampleCount, 3000);
  EXPECT_EQ(back.SignalBuffer[2999], 2999);
  EXPECT_EQ(back.Channel2Buffer[2999], 5 - 2999);
  // The first sample past the end must be silent in the second channel too.
  EXPECT_EQ(back.Channel2Buffer[3000], 0);
  EXPECT_EQ(back.PitchLoaded, 0);
}

TEST(SoundStore, RefusedFileLeavesTheWorkspaceAsItWas) {
  TempDir dir;
  const Bytes data = Chunk("data", SampleBytes(Ramp(64)));
  const Bytes short_file = MonoWav(Ramp(10));
  const std::vector<std::pair<std::string, Bytes>> files = {
      {"empty", {}},
      {"not riff", Bytes(64, 'x')},
      {"12-bit", Riff({FmtChunk({.block_align = 2, .bits = 12}), data})},
      {"24-bit in 4-byte frames", Riff({FmtChunk({.block_align = 4, .bits = 24}), data})},
      {"align 6", Riff({FmtChunk({.channels = 3, .block_align = 6}), data})},
      {"truncated", Bytes(short_file.begin(), short_file.begin() + 20)},
      {"no data", Riff({FmtChunk({})})},
      {"rate 0", Riff({FmtChunk({.rate = 0}), data})},
  };
  ResetWorkspace();
  Workspace& ws = TheWorkspace();
  LoadSomething(ws);
  const Workspace before = ws;
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    ws.NextFileName = dir.Write(name, bytes);
    const std::string next = ws.NextFileName;
    EXPECT_FALSE(IsLoaded(OpenSoundFileInto(ws, next)));
    if (name != "empty" && name != "not riff") {  // those two are raw files on the next-file path
      EXPECT_FALSE(IsLoaded(OpenNextNumberedFileInto(ws)));
      EXPECT_EQ(ws.LastFileName, before.LastFileName);  // a save must not go to the refused file
    }
    ws.NextFileName = before.NextFileName;
    EXPECT_EQ(ws.SignalBuffer, before.SignalBuffer);
    EXPECT_EQ(ws.Channel2Buffer, before.Channel2Buffer);
    EXPECT_EQ(ws.SampleCount, before.SampleCount);
    EXPECT_EQ(ws.SampleRate, before.SampleRate);
    EXPECT_EQ(ws.ViewLength, before.ViewLength);
    EXPECT_EQ(ws.PitchCurve, before.PitchCurve);
    EXPECT_EQ(ws.PitchLoaded, before.PitchLoaded);
    EXPECT_EQ(ws.CurrentFileName, before.CurrentFileName);
  }
  // The two-channel open of a mono file is refused too.
  ws.TwoChannelLoaded = 1;
  EXPECT_EQ(OpenSoundFileInto(ws, dir.Write("mono.wav", MonoWav(Ramp(10)))), SoundFileResult::kNotTwoChannel);
  EXPECT_EQ(ws.SignalBuffer, before.SignalBuffer);
  EXPECT_EQ(ws.SampleCount, before.SampleCount);
}

TEST(SoundStore, NewFileReplacesEverythingOfTheOld) {
  TempDir dir;
  ResetWorkspace();
  Workspace& ws = TheWorkspace();
  LoadSomething(ws);
  // A short file with a short trailer: no sample and no pitch value of the old file may survive.
  Bytes file = MonoWav(Ramp(300), 8000);  // N = 3
  // Five values are N + 2 for N = 3, as 300 samples at 8000 per second span 3.75 pitch steps, cut
  // to 3. The trailer follows the RIFF data and is not counted in its size field.
  Append(file, Trailer({0.0f, 55.0f, 56.0f, 0.0f, 0.0f}, 5));
  ASSERT_EQ(OpenSoundFileInto(ws, dir.Write("b.wav", file)), SoundFileResult::kLoaded);
  EXPECT_EQ(ws.SampleCount, 300);
  EXPECT_EQ(ws.SampleRate, 8000);
  EXPECT_EQ(ws.SignalBuffer[300], 0);
  EXPECT_TRUE(std::all_of(ws.SignalBuffer.begin() + 300, ws.SignalBuffer.end(), [](int16_t v) { return v == 0; }));
  EXPECT_EQ(ws.PitchCurve[1], 55.0f);
  // The old curve had 120.0 up to index 124, so checking from index 5 to the end catches a load
  // that overwrites only what the new trailer covers.
  EXPECT_TRUE(std::all_of(ws.PitchCurve.begin() + 5, ws.PitchCurve.end(), [](float v) { return v == -1.0f; }));
  EXPECT_EQ(ws.PitchLoaded, 1);

  // Then one without a trailer: every entry not computed.
  ASSERT_EQ(OpenSoundFileInto(ws, dir.Write("c.wav", MonoWav(Ramp(300)))), SoundFileResult::kLoaded);
  // Indices 0 to 4 held the values of the previous trailer and must be cleared as well.
  EXPECT_TRUE(std::all_of(ws.PitchCurve.begin(), ws.PitchCurve.end(), [](float v) { return v == -1.0f; }));
  EXPECT_EQ(ws.PitchLoaded, 0);
  EXPECT_EQ(ws.IpaTextShown, 0);
}

TEST(SoundStore, ResetAfterOpenClearsTheMarginsAndRefreshesTheView) {
  TempDir dir;
  ResetWorkspace();
  Workspace& ws = TheWorkspace();
  // Marks and selection get values that differ from the reset ones, otherwise the checks below
  // would pass without any reset.
  ws.LeftMark = 5;
  ws.RightMark = 50;
  ws.SelStart = 7;
  ws.SelEnd = 70;
  // Longer than one screen, so that the view is limited by the screen and not by the signal:
  // 198'400 of 200'000 samples. One column is 16000 / 100 = 160 samples.
  std::vector<int16_t> s(200'000, 1000);  // first samples not zero
  ASSERT_EQ(OpenSoundFileInto(ws, dir.Write("a.wav", MonoWav(s, 16000))), SoundFileResult::kLoaded);
  ResetAfterOpen(ws);
  EXPECT_EQ(ws.LeftMark, -1000);
  EXPECT_EQ(ws.RightMark, -1000);
  EXPECT_EQ(ws.SelStart, 0);
  EXPECT_EQ(ws.SelEnd, 0);
  EXPECT_EQ(ws.ViewLength, 198'400);  // one screen: 1240 columns x 160 samples
  // The first 100 samples are silenced in the signal itself, and sample 100 is the first one left
  // untouched.
  EXPECT_TRUE(std::all_of(ws.SignalBuffer.begin(), ws.SignalBuffer.begin() + 100, [](int16_t v) { return v == 0; }));
  EXPECT_EQ(ws.SignalBuffer[100], 1000);
  // AuxBuffer must show the signal after the margin was cleared, hence 0 at index 99. It is filled
  // up to the end of the view and is zero from there on.
  EXPECT_EQ(ws.AuxBuffer[99], 0);
  EXPECT_EQ(ws.AuxBuffer[198'399], 1000);
  EXPECT_EQ(ws.AuxBuffer[198'400], 0);
}

TEST(SoundStore, OpenNextFollowsTheNumbering) {
  TempDir dir;
  ResetWorkspace();
  Workspace& ws = TheWorkspace();
  dir.Write("ma3.wav", MonoWav(Ramp(500), 22050));
  dir.Write("ma4.wav", SampleBytes(Ramp(1000)));  // raw
  // This open supplies two things the next one depends on: the next file's name and the rate of
  // 22050 that raw data inherit.
  ASSERT_EQ(OpenSoundFileInto(ws, dir.File("ma3.wav")), SoundFileResult::kLoaded);
  EXPECT_EQ(ws.NextFileName, dir.File("ma4.wav"));
  ASSERT_EQ(OpenNextNumberedFileInto(ws), SoundFileResult::kLoaded);
  EXPECT_EQ(ws.LastFileName, dir.File("ma4.wav"));
  EXPECT_EQ(ws.CurrentFileName, dir.File("ma4.wav"));
  EXPECT_EQ(ws.SampleRate, 22050);  // raw data take the rate of the signal before
  // The raw open yields 46 samples fewer than the 1000 in the file, leaving 954.
  EXPECT_EQ(ws.SampleCount, 1000 - 22 - 24);
  EXPECT_EQ(ws.NextFileName, dir.File("ma5.wav"));
  // No ma5.wav was written, so the chain ends here, and the 954 samples of ma4.wav must still be
  // in place.
  EXPECT_EQ(OpenNextNumberedFileInto(ws), SoundFileResult::kCannotOpen);
  EXPECT_EQ(ws.SampleCount, 1000 - 22 - 24);
}

}  // namespace
}  // namespace voxtrel
