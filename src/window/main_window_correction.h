#pragma once
// The main window's pitch-correction views (the workspace half is workspace/correction_commands.h): the
// narrow-band (40042) and cepstrum (40108) reference images with the view's pitch track over them, and the
// strokes of the mouse and the keys that correct the track.

#include <functional>
#include <map>

#include "workspace/command_table.h"

namespace voxtrel {

class MainWindow;
class MainWindowInput;

void RegisterCorrectionHandlers(MainWindow& window, MainWindowInput& input,
                                std::map<CommandCode, std::function<void()>>& handlers);

}  // namespace voxtrel
