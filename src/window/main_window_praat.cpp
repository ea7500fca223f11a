#include "window/main_window_praat.h"

#include <filesystem>
#include <optional>
#include <string>

#include "dsp/pitch_extractor.h"
#include "platform/dialogs.h"
#include "text/regular_file.h"
#include "window/client_widget.h"
#include "window/label_window.h"
#include "window/main_window.h"
#include "workspace/command_codes.h"
#include "workspace/praat_commands.h"
#include "workspace/signal_commands.h"
#include "workspace/workspace.h"

namespace voxtrel {
namespace {

// The file is named in the dialog (".PitchTier" added when the name has no suffix); a file of that name is
// written over only when the user says so.
void ExportPitchTierCommand(MainWindow& window, Dialogs& dialogs) {
  FileDialogRequest request;
  request.title = kPitchTierSaveTitle;
  request.filters = {{kPitchTierFilter, kPitchTierPattern}};
  request.must_exist = false;
  request.confirm_overwrite = false;  // asked below, for the name with its suffix
  const std::optional<std::string> chosen = dialogs.SaveFile(request);
  window.client()->update();
  if (!chosen || chosen->empty()) return;
  const std::string target = WithDefaultExtension(*chosen, kPitchTierSuffix);
  std::error_code error;
  if (std::filesystem::exists(target, error) &&
      dialogs.Message("", kOverwriteQuestion, MessageIcon::kQuestion, MessageButtons::kYesNo) != DialogAnswer::kYes) {
    return;
  }
  PitchExtractor extractor;
  window.Apply(ExportPitchTier(TheWorkspace(), target, extractor));
}

// A track of another length, and a curve the user may have corrected, are asked about before the import
// replaces the curve.
void ImportPraatPitchCommand(MainWindow& window, Dialogs& dialogs) {
  FileDialogRequest request;
  request.title = kPraatPitchOpenTitle;
  request.filters = {{kPraatPitchFilter, kPraatPitchPatterns}, {kAnyFileFilter, kAnyFilePattern}};
  request.must_exist = true;
  const std::optional<std::string> chosen = dialogs.OpenFile(request);
  window.client()->update();
  if (!chosen || chosen->empty()) return;
  Workspace& ws = TheWorkspace();
  const PraatPitchFile file = ReadPraatPitchFile(ws, *chosen);
  if (!file.track) {
    window.Apply(file.refusal);
    return;
  }
  const auto yes = [&dialogs](const std::string& question) {
    return dialogs.Message(kPraatCaption, question, MessageIcon::kQuestion, MessageButtons::kYesNo) ==
           DialogAnswer::kYes;
  };
  if (const std::optional<std::string> question = PraatLengthQuestion(ws, *file.track); question && !yes(*question)) {
    return;
  }
  if (HasUnsavedWork(ws) && !yes(kReplacePitchQuestion)) return;
  window.Apply(ImportPraatPitch(ws, *file.track));
}

// The same for the label tiers: the file named with ".TextGrid" added, an existing file written over
// only when the user says so.
void ExportTextGridCommand(MainWindow& window, Dialogs& dialogs) {
  FileDialogRequest request;
  request.title = kTextGridSaveTitle;
  request.filters = {{kTextGridFilter, kTextGridPattern}};
  request.must_exist = false;
  request.confirm_overwrite = false;  // asked below, for the name with its suffix
  const std::optional<std::string> chosen = dialogs.SaveFile(request);
  window.client()->update();
  if (!chosen || chosen->empty()) return;
  const std::string target = WithDefaultExtension(*chosen, kTextGridSuffix);
  std::error_code error;
  if (std::filesystem::exists(target, error) &&
      dialogs.Message("", kOverwriteQuestion, MessageIcon::kQuestion, MessageButtons::kYesNo) != DialogAnswer::kYes) {
    return;
  }
  window.Apply(ExportTextGrid(TheWorkspace(), target));
}

// Tiers that hold markers are replaced only when the user says so; an open label editor shows the new ones.
void ImportTextGridCommand(MainWindow& window, Dialogs& dialogs) {
  FileDialogRequest request;
  request.title = kTextGridOpenTitle;
  request.filters = {{kTextGridFilter, kTextGridPattern}, {kAnyFileFilter, kAnyFilePattern}};
  request.must_exist = true;
  const std::optional<std::string> chosen = dialogs.OpenFile(request);
  window.client()->update();
  if (!chosen || chosen->empty()) return;
  Workspace& ws = TheWorkspace();
  const TextGridFile file = ReadTextGridFile(ws, *chosen);
  if (!file.labels) {
    window.Apply(file.refusal);
    return;
  }
  if (ws.Labels.AnyMarker() && dialogs.Message(kPraatCaption, kReplaceLabelsQuestion, MessageIcon::kQuestion,
                                               MessageButtons::kYesNo) != DialogAnswer::kYes) {
    return;
  }
  window.Apply(ImportTextGrid(ws, *file.labels));
  if (LabelWindow* editor = CurrentLabelWindow()) editor->LabelsReplaced();
}

}  // namespace

void RegisterPraatHandlers(MainWindow& window, Dialogs& dialogs,
                           std::map<CommandCode, std::function<void()>>& handlers) {
  handlers[kExportPitchTier] = [&window, &dialogs] { ExportPitchTierCommand(window, dialogs); };
  handlers[kImportPraatPitch] = [&window, &dialogs] { ImportPraatPitchCommand(window, dialogs); };
  handlers[kExportTextGrid] = [&window, &dialogs] { ExportTextGridCommand(window, dialogs); };
  handlers[kImportTextGrid] = [&window, &dialogs] { ImportTextGridCommand(window, dialogs); };
}

}  // namespace voxtrel
