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

// The file to export to, named in the dialog (`suffix` added when the name has none); a file of that name
// is written over only when the user says so. Nothing when the user declines either question.
std::optional<std::string> AskExportTarget(MainWindow& window, Dialogs& dialogs, const char* title,
                                           const char* filter, const char* pattern, const char* suffix) {
  FileDialogRequest request;
  request.title = title;
  request.filters = {{filter, pattern}};
  request.must_exist = false;
  request.confirm_overwrite = false;  // asked below, for the name with its suffix
  const std::optional<std::string> chosen = dialogs.SaveFile(request);
  window.client()->update();
  if (!chosen || chosen->empty()) return std::nullopt;
  const std::string target = WithDefaultExtension(*chosen, suffix);
  std::error_code error;
  if (std::filesystem::exists(target, error) &&
      dialogs.Message("", kOverwriteQuestion, MessageIcon::kQuestion, MessageButtons::kYesNo) != DialogAnswer::kYes) {
    return std::nullopt;
  }
  return target;
}

// The Praat file to import, chosen in the open dialog (its own kind first, any file second).
std::optional<std::string> AskImportFile(MainWindow& window, Dialogs& dialogs, const char* title, const char* filter,
                                         const char* patterns) {
  FileDialogRequest request;
  request.title = title;
  request.filters = {{filter, patterns}, {kAnyFileFilter, kAnyFilePattern}};
  request.must_exist = true;
  const std::optional<std::string> chosen = dialogs.OpenFile(request);
  window.client()->update();
  if (!chosen || chosen->empty()) return std::nullopt;
  return chosen;
}

bool Yes(Dialogs& dialogs, const std::string& question) {
  return dialogs.Message(kPraatCaption, question, MessageIcon::kQuestion, MessageButtons::kYesNo) == DialogAnswer::kYes;
}

void ExportPitchTierCommand(MainWindow& window, Dialogs& dialogs) {
  const std::optional<std::string> target =
      AskExportTarget(window, dialogs, kPitchTierSaveTitle, kPitchTierFilter, kPitchTierPattern, kPitchTierSuffix);
  if (!target) return;
  PitchExtractor extractor;
  window.Apply(ExportPitchTier(TheWorkspace(), *target, extractor));
}

// A track of another length, and a curve the user may have corrected, are asked about before the import
// replaces the curve.
void ImportPraatPitchCommand(MainWindow& window, Dialogs& dialogs) {
  const std::optional<std::string> chosen =
      AskImportFile(window, dialogs, kPraatPitchOpenTitle, kPraatPitchFilter, kPraatPitchPatterns);
  if (!chosen) return;
  Workspace& ws = TheWorkspace();
  const PraatPitchFile file = ReadPraatPitchFile(ws, *chosen);
  if (!file.track) {
    window.Apply(file.refusal);
    return;
  }
  if (const std::optional<std::string> question = PraatLengthQuestion(ws, *file.track);
      question && !Yes(dialogs, *question)) {
    return;
  }
  if (HasUnsavedWork(ws) && !Yes(dialogs, kReplacePitchQuestion)) return;
  window.Apply(ImportPraatPitch(ws, *file.track));
}

void ExportTextGridCommand(MainWindow& window, Dialogs& dialogs) {
  const std::optional<std::string> target =
      AskExportTarget(window, dialogs, kTextGridSaveTitle, kTextGridFilter, kTextGridPattern, kTextGridSuffix);
  if (target) window.Apply(ExportTextGrid(TheWorkspace(), *target));
}

// Tiers that hold markers are replaced only when the user says so; an open label editor shows the new ones.
void ImportTextGridCommand(MainWindow& window, Dialogs& dialogs) {
  const std::optional<std::string> chosen =
      AskImportFile(window, dialogs, kTextGridOpenTitle, kTextGridFilter, kTextGridPattern);
  if (!chosen) return;
  Workspace& ws = TheWorkspace();
  const TextGridFile file = ReadTextGridFile(ws, *chosen);
  if (!file.labels) {
    window.Apply(file.refusal);
    return;
  }
  if (ws.Labels.AnyMarker() && !Yes(dialogs, kReplaceLabelsQuestion)) return;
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
