#include "workspace/key_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "workspace/navigation.h"
#include "workspace/range_readout.h"
#include "workspace/workspace.h"
#include "input_fixture.h"

namespace voxtrel {
namespace {

TEST(KeyInput, XAndSStepTheDetailZoom) {
  InputState s = LoadedInput(100000);
  std::vector<int> steps;
  for (int i = 0; i < 4; ++i) {
    s = OnCharacter(s, i % 2 ? 'x' : 'X').next;
    steps.push_back(s.detail_step);
  }
  EXPECT_EQ(steps, (std::vector<int>{5, 2, 1, 1}));
  steps.clear();
  for (int i = 0; i < 8; ++i) {
    const InputResult r = OnCharacter(s, 'S');
    EXPECT_TRUE(r.redraw_bands);
    s = r.next;
    steps.push_back(s.detail_step);
  }
  EXPECT_EQ(steps, (std::vector<int>{2, 4, 8, 16, 32, 64, 110, 110}));
  s.mode = mode::FrequencyDomainPitch;
  EXPECT_EQ(OnCharacter(s, 'X').next.detail_step, 110);  // only the waveform modes zoom
}

TEST(KeyInput, ArrowsPageTheDetailBand) {
  // A long signal: one detail band is 1240 · 11 = 13,640 samples.
  InputState s = LoadedInput(1000000);
  InputResult r = OnKey(s, InputKey::kRight);
  EXPECT_EQ(r.next.sel_start, 13640);
  EXPECT_TRUE(r.redraw_bands);
  EXPECT_FALSE(r.analyze_view);

  // Near the end of the view the right arrow moves the view on by trunc(12.4) = 12 seconds.
  s.sel_start = 136710 - 2000;
  r = OnKey(s, InputKey::kRight);
  EXPECT_EQ(r.next.sel_start, 12 * 11025);
  EXPECT_EQ(r.next.view_start, 12 * 11025);
  EXPECT_TRUE(r.analyze_view);

  // Left before the view start goes back one screen.
  s = r.next;
  s.sel_start = s.view_start + 100;
  r = OnKey(s, InputKey::kLeft);
  EXPECT_EQ(r.next.view_start, 0);
  EXPECT_EQ(r.next.sel_start, 0);
  EXPECT_TRUE(r.analyze_view);
  // At the start of the signal it stops there.
  r = OnKey(r.next, InputKey::kLeft);
  EXPECT_EQ(r.next.sel_start, 0);
  EXPECT_FALSE(r.analyze_view);
}

TEST(KeyInput, RightArrowNearTheEndOfAShortSignalKeepsTheView) {
  // A 1040-pixel screen shows 10 s; on a signal of 10.05 s the page start (10 s) lies within 0.1 s of the end.
  InputState s = LoadedInput(110801, 11025, 1020);
  s.sel_start = 109000;
  const InputResult r = OnKey(s, InputKey::kRight);
  EXPECT_EQ(r.next.view_start, 0);
  EXPECT_FALSE(r.analyze_view);
  EXPECT_EQ(r.next.sel_start, 110250);
  EXPECT_TRUE(r.redraw_bands);
  // A tiny signal never gives a SelStart before the view.
  InputState tiny = LoadedInput(40);
  EXPECT_EQ(OnKey(tiny, InputKey::kRight).next.sel_start, 0);
}

TEST(KeyInput, UpAndDownScaleTheDetailWaveformWithinBounds) {
  InputState s = LoadedInput(100000);
  s.detail_divisor = 4;
  EXPECT_EQ(OnKey(s, InputKey::kUp).next.detail_divisor, 2);
  s.detail_divisor = 1;
  EXPECT_EQ(OnKey(s, InputKey::kUp).next.detail_divisor, 1);
  for (int i = 0; i < 40; ++i) s = OnKey(s, InputKey::kDown).next;
  EXPECT_EQ(s.detail_divisor, kMaxDetailDivisor);
  s.detail_divisor = 0;  // a divisor never read as zero
  EXPECT_EQ(OnKey(s, InputKey::kDown).next.detail_divisor, 2);
  EXPECT_TRUE(OnKey(s, InputKey::kF1).help);
}

TEST(KeyInput, CharacterKeysByMode) {
  InputState s = LoadedInput(100000);
  s.sel_start = 1000;
  s.sel_end = 1000 + 11025 / 2;
  EXPECT_EQ(OnCharacter(s, 't').message, "L=0.50秒");
  s.sel_end = 1000;
  EXPECT_EQ(OnCharacter(s, 'T').message, "");
  s.mode = mode::Recording;
  EXPECT_EQ(OnCharacter(s, 'T').handoff, Handoff::kStopRecording);
  s.mode = mode::PlayAll;
  EXPECT_EQ(OnCharacter(s, 'T').handoff, Handoff::kStopPlayback);
  s.mode = mode::Waveform;
  InputResult r = OnCharacter(s, 'd');
  EXPECT_TRUE(r.next.pitch_axis_semitones);
  EXPECT_TRUE(r.redraw_pitch_axis);
  EXPECT_FALSE(OnCharacter(r.next, 'D').next.pitch_axis_semitones);
  s.mode = mode::VowelChart;
  EXPECT_EQ(OnCharacter(s, 'M').handoff, Handoff::kVowelLabels);
  s.mode = mode::PitchCorrectionCepstrum;
  EXPECT_EQ(OnCharacter(s, 'z').handoff, Handoff::kPitchCorrectionUndo);
}

TEST(Navigation, CommandsMoveTheView) {
  InputState s = LoadedInput(11025 * 60);
  // 40013: nothing while SelStart is 0.
  EXPECT_FALSE(ForwardToMark(s).analyze_view);
  s.sel_start = 50000;
  InputResult r = ForwardToMark(s);
  EXPECT_EQ(r.next.view_start, 50000);
  EXPECT_TRUE(r.analyze_view);
  EXPECT_EQ(r.menu, ViewMovedRule());
  // Past the last full screen the view stays.
  s.view_start = 11025 * 60 - 100000;
  EXPECT_FALSE(ForwardToMark(s).analyze_view);

  // 40014.
  s.view_start = 100000;
  r = BackOneScreen(s);
  EXPECT_EQ(r.next.view_start, 0);
  EXPECT_EQ(r.next.sel_start, 0);
  s.view_start = 0;
  EXPECT_FALSE(BackOneScreen(s).analyze_view);

  // 40027: at most T − 3 seconds.
  r = GoToSecond(s, 20);
  EXPECT_EQ(r.next.view_start, 20 * 11025);
  EXPECT_EQ(r.next.sel_start, 20 * 11025);
  EXPECT_EQ(r.next.view_length, 136710);
  r = GoToSecond(s, 100);
  EXPECT_EQ(r.next.view_start, 57 * 11025);
  EXPECT_EQ(r.next.view_length, 3 * 11025);

  EXPECT_EQ(ParseSecondsField(" 42"), 42u);
  EXPECT_EQ(ParseSecondsField("4x"), 0u);
  EXPECT_EQ(ParseSecondsField("-3"), 0u);
  EXPECT_EQ(ParseSecondsField(""), 0u);
  // The start dialog of a long file reads as far as the number goes.
  EXPECT_EQ(ParseLeadingSeconds(" 42 s"), 42u);
  EXPECT_EQ(ParseLeadingSeconds("-3"), 0u);
  EXPECT_EQ(ParseLeadingSeconds(" "), 0u);
}

TEST(RangeReadout, LengthAndAmplitudeIntegral) {
  const std::vector<int16_t> signal(22050, -100);
  std::vector<ReadoutLine> lines = RangeReadout(signal, 1000, 12025, 11025, 1260, 800);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "该段长度=1000.0ms");
  EXPECT_EQ(lines[0].x, 1108);
  EXPECT_EQ(lines[0].y, 764);
  EXPECT_EQ(lines[1].text, "幅度积=100.0(S)");
  EXPECT_EQ(lines[1].y, 782);
  EXPECT_TRUE(RangeReadout(signal, 1000, 1010, 11025, 1260, 800).empty());   // 10 samples
  EXPECT_TRUE(RangeReadout(signal, -1000, 5000, 11025, 1260, 800).empty());  // unset left mark
  EXPECT_EQ(RangeReadout(signal, 0, 4 * 11025, 11025, 1260, 800).size(), 1u);
  // A range reaching past the signal sums only the samples there are.
  lines = RangeReadout(signal, 11025, 33075, 11025, 1260, 800);
  EXPECT_EQ(lines[1].text, "幅度积=100.0(S)");
}

}  // namespace
}  // namespace voxtrel
