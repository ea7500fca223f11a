/*
 * Carries out the three pitch commands of the main window. The frequency-domain one computes a
 * track for the view, draws it and adopts it only if the user agrees; the other two call a
 * workspace function and apply its change directly. The handlers keep references, so window and
 * dialogs must outlive the table.
 */
#include "window/pitch_view_commands.h"

#include <algorithm>

#include "dsp/band_curves.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "views/main_bands.h"
#include "window/main_window.h"
#include "workspace/command_codes.h"
#include "workspace/pitch_commands.h"
#include "workspace/workspace.h"

namespace voxtrel {

void FrequencyPitchCommand(MainWindow& window, Dialogs& dialogs) {
  Workspace& ws = TheWorkspace();
  const std::optional<ViewFreqPitchResult> freq = FrequencyPitchOfView(ws);
  if (!freq) return;
  {
    Canvas canvas(&window.mutable_surface());
    BandInputs in = BandInputsFromWorkspace(ws);
    in.pitch_dots = ws.FreqPeriods;
    // DrawDetail needs these curves for its divisor, so the overview must be drawn first.
    const BandCurves curves = DrawOverview(canvas, in, kOverviewClear);
    window.DrawScrollBar(canvas);  // the view can still be paged in this mode
    ws.DetailBaseline = static_cast<int16_t>(DrawDetail(canvas, in, curves, DetailDivisor(curves.amplitude_peak), true));
  }
  window.SnapshotClient();

  const DialogAnswer answer = dialogs.Message("", kAdoptFrequencyPitchQuestion, MessageIcon::kQuestion, MessageButtons::kYesNo);
  // Any other answer adopts nothing, though the dots stay in the picture just captured.
  if (answer == DialogAnswer::kYes) window.Apply(AdoptViewFrequencyPitch(ws, *freq));
}

void RepeatPitchCommand(MainWindow& window) { window.Apply(RepeatPitch(TheWorkspace())); }

void RegisterPitchViewCommands(MainWindow& window, Dialogs& dialogs,
                               std::map<CommandCode, std::function<void()>>& handlers) {
  handlers[kFrequencyPitch] = [&window, &dialogs] { FrequencyPitchCommand(window, dialogs); };
  handlers[kRepeatPitch] = [&window] { RepeatPitchCommand(window); };
  handlers[kFastPitch] = [&window] { window.Apply(FastPitch(TheWorkspace())); };
}

}  // namespace voxtrel
