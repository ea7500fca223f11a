#pragma once
// What the mouse and the keys of the main window read and change, and what a reaction asks the window to
// do. The reactions themselves (mouse_input.h, key_input.h, navigation.h) are functions from an InputState
// and the event to an InputResult: the new state, the menu changes, and the drawing and hand-offs the
// window carries out. React runs one on the workspace and stores the new state back.
//
// Regions of the drawing area (inclusive):
//   top band      x 21 … ClientWidth − 1,  y 11 … 104
//   scroll strip  x 19 … ClientWidth + 1,  y 106 … 124 (drawn 104 … 125)
//   middle band   x ≥ 21,                  y 136 … 134 + MiddleHeight
//   detail band   x 21 … ClientWidth − 1,  y DetailTop + 21 … ClientHeight − 1
// Pixel to sample: in the top band s = (x − 20) · SampleRate / TimeScale + ViewStart, in the detail band
// s = (x − 20) · DetailStep + SelStart (integer arithmetic).

#include <cstdint>
#include <optional>
#include <string>

#include "dsp/signal_view.h"
#include "workspace/menu_rules.h"
#include "workspace/scroll_bar.h"
#include "workspace/workspace.h"

namespace voxtrel {

// Workspace values: the view (SignalView: SampleRate, ViewStart, ViewLength, TimeScale, SelStart, SelEnd,
// ClientWidth; the reactions do not read the samples), the marks and band heights (BandLayout), and the
// rest below.
struct InputState : SignalView, BandLayout {
  int32_t sample_count = 0;
  int32_t range_start = 0;
  int32_t range_end = 0;
  int16_t mode = 1;
  int16_t saved_mode = 0;
  bool clip_valid = false;
  // Kept in the workspace between events.
  ScrollThumb thumb;
  int drag_origin_x = 0;  // DragOriginX
  AreaSelection area;
  int detail_divisor = 1;  // g0 of the detail band
  bool pitch_axis_semitones = false;  // PitchAxisSemitones
};

// The reactions of Parts whose code is not part of this build are named, not carried out, so the window
// can hand them on once they exist.
enum class Handoff {
  kNone,
  kTextInsertion,          // mode 2 click
  kPalatogramFrame,        // modes 18, 21 top-band click
  kPalatogramEnd,          // mode 18 right click
  kPalatogramFollow,       // mode 18 move
  kPalatogramStep,         // mode 21 up/down
  kVowelSegment,           // mode 26 click
  kVowelLabels,            // L in mode 26
  kPitchCorrectionStroke,  // modes 10, 28 click
  kPitchCorrectionEnd,     // modes 10, 28 right click
  kPitchCorrectionScale,   // mode 10 up/down
  kPitchCorrectionUndo,    // Z in modes 10, 28
  kStatisticsMaterial,     // mode 3 middle-band click
  kPaste,                  // Shift + click in the detail band with ClipValid
  kStopRecording,          // T in mode 5
  kStopPlayback,           // T in mode 6
  kMarksOverlay,           // M
};

// A mark line that moved: its old and new x (an old x below 20 is not cleared).
struct LineMove {
  int old_x = 0;
  int new_x = 0;
};

enum class CursorShape { kUnchanged, kArrow, kCross };

struct InputResult {
  InputState next;
  MenuChanges menu;
  bool analyze_view = false;     // the view moved: refresh AuxBuffer, clear the view flags, AnalyzeView
  bool repaint = false;          // the paint of the mode (in mode 1 it derives g0 afresh)
  bool redraw_bands = false;     // DrawOverview (erase 1) and DrawDetail (decorated) with the kept g0
  bool redraw_top_band = false;  // DrawOverview with erase 0
  bool redraw_thumb = false;
  bool redraw_pitch_axis = false;
  bool snapshot = false;
  bool range_readout = false;
  std::optional<LineMove> sel_start_line;  // red, y 10 … 104
  std::optional<LineMove> sel_end_line;    // purple, y 10 … 104
  std::optional<int32_t> pitch_readout_sample;  // mouse over the pitch panel; the red cursor goes to cursor_x
  int cursor_x = 0;
  bool area_outline = false;  // the rubber band from the first corner to (x, y) of the event
  bool area_erase = false;    // the shown area's outline is put back
  CursorShape cursor = CursorShape::kUnchanged;
  bool help = false;
  std::string message;  // shown with an empty caption
  Handoff handoff = Handoff::kNone;
  int32_t handoff_sample = 0;
  bool handoff_up = false;  // kPitchCorrectionScale: the Up key (else Down)
};

// A result that changes nothing but carries the state on.
inline InputResult Keep(const InputState& state) {
  InputResult r;
  r.next = state;
  return r;
}

// The input state as the workspace holds it, and the state a reaction leaves stored back (DetailStep kept
// within 1 … 32767, g0 at least 1).
InputState InputStateOf(const Workspace& ws);
void StoreInputState(Workspace& ws, const InputState& state);
// Runs a reaction on the workspace's input state, stores the state it leaves and returns the rest of its
// result for the window to carry out.
template <class Reaction>
InputResult React(Workspace& ws, Reaction&& reaction) {
  InputResult result = reaction(InputStateOf(ws));
  StoreInputState(ws, result.next);
  return result;
}

// The thumb follows the view whenever the top band is drawn, except while it is being dragged.
void UpdateScrollThumb(Workspace& ws);

// Regions and pixel formulas.
bool InTopBand(const InputState& s, int x, int y);
bool InScrollStrip(const InputState& s, int x, int y);
bool InMiddleBand(const InputState& s, int x, int y);
bool InDetailBand(const InputState& s, int x, int y);
int32_t TopBandSample(const InputState& s, int x);
int32_t DetailBandSample(const InputState& s, int x);
// x of a sample's column in the top band: 20 + (sample − ViewStart) · TimeScale / SampleRate.
int TopBandColumnX(const InputState& s, int32_t sample);
// Samples of one screen of the top band: (ClientWidth − 20) · SampleRate / TimeScale.
int32_t ScreenSamples(const InputState& s);

}  // namespace voxtrel
