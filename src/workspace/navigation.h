#pragma once
// Moving the view: the common sequence and the navigation commands 40013 (forward to the mark), 40014 (back
// one screen) and 40027 (go to a chosen second, dialog DIALOG4).
//
// Moving the view to v: ViewStart = v, ViewLength = min(SampleCount − v, one screen); the range items are
// grayed (rule 5: the old range no longer lies in view); the window then refreshes AuxBuffer with the
// viewed samples, clears the paste-done, palatogram animation and pitch-method flags, and runs AnalyzeView
// (InputResult::analyze_view).

#include <cstdint>
#include <string>

#include "workspace/input_state.h"

namespace voxtrel {

InputResult MoveView(const InputState& state, int32_t view_start);

// 40013: nothing when SelStart is 0; else, while ViewStart ≤ SampleCount − one screen, the view moves to
// start at SelStart.
InputResult ForwardToMark(const InputState& state);

// 40014: nothing when ViewStart is 0; else ViewStart goes back one screen (at least 0), SelStart = ViewStart.
InputResult BackOneScreen(const InputState& state);

// Forward one screen (the scroll strip right of the thumb): ViewStart += one screen, at most SampleCount −
// one screen and at least 0; SelStart = ViewStart.
int32_t ForwardPageStart(const InputState& state);

// 40027 with the seconds the dialog returned: ViewStart = min(t, T − 3) · SampleRate with T = SampleCount /
// SampleRate whole seconds; SelStart = ViewStart.
InputResult GoToSecond(const InputState& state, uint64_t seconds);

// The dialog's edit field as an unsigned number of seconds; 0 when it is not a number.
uint64_t ParseSecondsField(const std::string& text);
// The same, read as far as it is a number (the start dialog of a long file: "12 s" is 12).
uint64_t ParseLeadingSeconds(const std::string& text);

}  // namespace voxtrel
