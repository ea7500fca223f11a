#pragma once
// The main window's reactions to the mouse, by AnalysisMode and region (input_state.h).
//
// Left button down (first matching case):
//   mode 7 anywhere         first corner of the area
//   mode 2 anywhere         text insertion (hand-off)
//   top band, mode 1 or 9   SelStart = s, clamped to 0 … SampleCount − 60 (ignored right of ClientWidth − 2);
//                           range = SelStart … SelEnd; mode 1; repaint; snapshot; rule 3
//   top band, 18 or 21      palatogram frame (hand-off)
//   top band, others but 0 and 26
//                           SelStart = s, clamped to 0 … SampleCount − 600; range as above; the red line moves;
//                           snapshot; rule 3
//   scroll strip            left of the thumb: back one screen; on it: thumb drag (mode 29, SavedMode kept);
//                           right of it: forward one screen. In the spectral modes 11–17 and 19 the view start
//                           changes and only the top band is redrawn
//   mode 26, y 11 … 174     vowel segment (hand-off); modes 10, 28, y 192 … 439: pitch correction stroke;
//   mode 3, middle band     statistics material
//   mode 1, detail band     Shift with ClipValid: paste at the point (hand-off); else LeftMark = s (at most
//                           SampleCount), range = LeftMark … RightMark, rule 4, both bands, range readout
// A short signal never gives a negative mark: the clamps above keep every mark inside 0 … SampleCount.
//
// Right button down (every matching case, in order; nothing in modes 0 and 5):
//   top band     SelEnd = s (at most SampleCount); the purple line moves; range = SelStart … SelEnd;
//                rule 3; repaint in mode 1
//   mode 18 left of ClientWidth − 220: palatogram end; modes 10, 28, y 192 … 439: pitch correction end
//   mode 1, detail band: RightMark = s (at most SampleCount); rule 4; range readout; repaint
//
// Left button up: mode 7 with the first corner pressed sets the second corner (mode 8, 40015 enabled);
// mode 29 ends the thumb drag: the thumb moves by the pointer's travel when the pointer is still over it,
// SavedMode comes back, and the view starts at the thumb's position (moved in modes 1, 3, 9; the top band
// redrawn in the spectral modes); ViewLength follows at once.
//
// Double click: in mode 1 in the top band (21 ≤ x < ClientWidth) the view moves to SelStart, which the first
// click has just set; anywhere else it is a left button down.
//
// Mouse move: mode 1 over the pitch panel (y 136 … MiddleHeight + 129, 20 < x < 20 + ViewLength · 100 /
// SampleRate) shows the pitch readout; mode 29 drags the thumb and ends the drag when the pointer leaves the
// strip vertically; mode 7 with the first corner pressed draws the rubber band; mode 18 hand-off.

#include "workspace/input_state.h"

namespace voxtrel {

InputResult OnLeftDown(const InputState& state, int x, int y, bool shift);
InputResult OnRightDown(const InputState& state, int x, int y);
InputResult OnLeftUp(const InputState& state, int x, int y);
InputResult OnDoubleClick(const InputState& state, int x, int y, bool shift);
InputResult OnMouseMove(const InputState& state, int x, int y);

}  // namespace voxtrel
