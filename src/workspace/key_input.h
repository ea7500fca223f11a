#pragma once
// The main window's keys.
//
// Key-down codes:
//   Left   (modes −1, 0, 1) SelStart goes back one detail band ((ClientWidth − 20) · DetailStep samples); before
//          ViewStart it stops at ViewStart, and the view goes back one screen when ViewStart > 0
//   Right  (modes −1, 0, 1) SelStart goes forward one detail band, at most ViewStart + ViewLength − 60; past
//          ViewStart + trunc(SampleRate · w) − SampleRate / 10 (w = (ClientWidth − 20) / TimeScale seconds) it
//          goes to ViewStart + trunc(w) · SampleRate, and the view moves there unless that lies within 0.1 s of
//          the end of the signal
//   Up / Down (mode 1) the detail divisor g0 halves (while above 1) / doubles, up to kMaxDetailDivisor
//   Up / Down (modes 10, 21) hand-offs; F1 help in every mode
// Characters, either case:
//   X / S  (modes −1, 0, 1) DetailStep halves (at least 1) / doubles (at most SampleRate / TimeScale)
//   T      stops recording (mode 5) or playback (mode 6); otherwise, when SelEnd > SelStart, the message
//          "L=%.2f秒" with the top-band range in seconds
//   D      (mode 1) the pitch axis between hertz and semitones; M the marks overlay (then as L); L (mode 26)
//          vowel chart labels; Z (modes 10, 28) undo of the last pitch correction stroke

#include "workspace/input_state.h"

namespace voxtrel {

// Beyond this the detail waveform is flat at any amplitude; the limit keeps Down from overflowing the
// divisor into zero.
inline constexpr int kMaxDetailDivisor = 32768;

enum class InputKey { kLeft, kRight, kUp, kDown, kF1, kOther };

InputResult OnKey(const InputState& state, InputKey key);
InputResult OnCharacter(const InputState& state, char c);

}  // namespace voxtrel
