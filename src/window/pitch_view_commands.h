#pragma once
// The main window's two pitch commands beside the spectral views:
//
// "基频（频域法）" (40005): refused silently when the signal has fewer than 2000 samples. The
// frequency-domain pitch of the view is computed (FreqPeriods), AnalysisMode becomes 16 and the bands are
// redrawn with FreqPeriods as the pitch dots of the middle band, and the client area is captured; then the
// question whether the result should replace the fast method's. On Yes, while the mode is still 16, the
// amplitude curve of the view is recomputed, FreqPeriods becomes the view's tracks in PitchCurve and
// PitchCurveBackup, and the window shows the view again with the adopted track.
//
// "再求一次音高" (40103): the 1000 entries of PitchCurve from the view's first column are marked as not
// computed, and the view analysis runs the fast method over the view again.

#include <functional>
#include <map>

#include "workspace/command_table.h"

namespace voxtrel {

class Dialogs;
class MainWindow;

inline constexpr char kAdoptFrequencyPitchQuestion[] =
    "如果频域法的结果比原来（快速法）的结果好，\r\n可以选择“确定”,用频域法结代替原来的结果";
inline constexpr int kRepeatPitchColumns = 1000;

void FrequencyPitchCommand(MainWindow& window, Dialogs& dialogs);
void RepeatPitchCommand(MainWindow& window);

// Both commands for the main window's handler table.
void RegisterPitchViewCommands(MainWindow& window, Dialogs& dialogs,
                               std::map<CommandCode, std::function<void()>>& handlers);

}  // namespace voxtrel
