#include "window/main_window_edit.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include "platform/dialogs.h"
#include "sound/sound_file_messages.h"
#include "window/main_window.h"
#include "workspace/command_codes.h"
#include "workspace/editing.h"
#include "workspace/navigation.h"
#include "workspace/workspace.h"

namespace voxtrel {
namespace {

constexpr char kIntegerPromptForm[] = "DIALOGR";

std::string S(std::string_view v) { return std::string(v); }

// The answers given so far, passed to the command each time it is called again.
struct EditAnswers {
  bool two_channel_confirmed = false;
  std::optional<std::string> segment_path;
  FilterAnswers filter;
};

bool AskYes(Dialogs& dialogs, std::string_view caption, std::string_view text) {
  return dialogs.Message(S(caption), S(text), MessageIcon::kQuestion, MessageButtons::kYesNo) == DialogAnswer::kYes;
}

// Puts `question` and keeps its answer; false when it was closed without one, which ends the command.
bool Ask(Dialogs& dialogs, EditQuestion question, EditAnswers& answers) {
  switch (question) {
    case EditQuestion::kNone:
      return true;
    case EditQuestion::kTwoChannelSync:
      answers.two_channel_confirmed = AskYes(dialogs, "", edit_text::kTwoChannelSyncQuestion);
      return answers.two_channel_confirmed;
    case EditQuestion::kSegmentFileName: {
      // The default title; the segment is no sound file of the session, so LastFileName stays as it is.
      FileDialogRequest request;
      request.filters = {{S(sound_text::kSaveFilter), S(sound_text::kSavePattern)}};
      request.must_exist = false;
      answers.segment_path = dialogs.SaveFile(request);
      return answers.segment_path.has_value();
    }
    case EditQuestion::kFilterCutoff: {
      const TextPromptRequest prompt{kIntegerPromptForm, "", S(edit_text::kFilterCutoffPromptText), ""};
      const std::optional<std::string> text = dialogs.PromptText(prompt);
      if (!text) return false;
      // An unsigned number, 0 when the field holds none; the command checks its range.
      const uint64_t hz = ParseSecondsField(*text);
      answers.filter.cutoff_hz = static_cast<int64_t>(std::min<uint64_t>(hz, std::numeric_limits<int64_t>::max()));
      return true;
    }
    case EditQuestion::kFilterKind:
      answers.filter.lowpass = AskYes(dialogs, edit_text::kFilterKindCaption, edit_text::kFilterKindQuestion);
      return true;
  }
  return false;
}

using EditCommand = std::function<EditResult(Workspace&, const EditAnswers&)>;

void RunEdit(MainWindow& window, Dialogs& dialogs, const EditCommand& command) {
  EditAnswers answers;
  std::set<EditQuestion> asked;
  for (;;) {
    const EditResult r = command(TheWorkspace(), answers);
    window.Apply(r.change);  // a question may come with a snapshot to take first
    // A question asked twice would never end; each is put once.
    if (r.ask == EditQuestion::kNone || !asked.insert(r.ask).second) return;
    if (!Ask(dialogs, r.ask, answers)) return;
  }
}

// A command without questions.
EditCommand Plain(EditResult (*command)(Workspace&)) {
  return [command](Workspace& ws, const EditAnswers&) { return command(ws); };
}

void ConvertRateCommand(MainWindow& window, Dialogs& dialogs) {
  const bool to_16k = AskYes(dialogs, edit_text::kConversionCaption, edit_text::kConversionQuestion);
  window.Apply(ConvertRate(TheWorkspace(), ConversionTarget(to_16k)).change);
}

}  // namespace

void PasteAtClick(MainWindow& window, Dialogs& dialogs, int32_t sample) {
  RunEdit(window, dialogs,
          [sample](Workspace& ws, const EditAnswers& a) { return PasteClipAt(ws, sample, a.two_channel_confirmed); });
}

void RegisterEditHandlers(MainWindow& window, Dialogs& dialogs, std::map<CommandCode, std::function<void()>>& handlers) {
  auto add = [&](CommandCode code, EditCommand command) {
    handlers[code] = [&window, &dialogs, command = std::move(command)] { RunEdit(window, dialogs, command); };
  };
  add(kCopy, Plain(CopyRange));
  add(kCut, [](Workspace& ws, const EditAnswers& a) { return CutRange(ws, a.two_channel_confirmed); });
  add(kPaste, [](Workspace& ws, const EditAnswers& a) { return PasteClip(ws, a.two_channel_confirmed); });
  add(kUndoEdit, [](Workspace& ws, const EditAnswers& a) { return UndoEdit(ws, a.two_channel_confirmed); });
  add(kAmplify, Plain(AmplifyRange));
  add(kAttenuate, Plain(AttenuateRange));
  add(kSelectAll, Plain(SelectAll));
  add(kClearSelection, Plain(ClearSelection));
  add(kSaveSegment, [](Workspace& ws, const EditAnswers& a) { return SaveSegment(ws, a.segment_path); });
  add(kFilterRange, [](Workspace& ws, const EditAnswers& a) { return FilterSelection(ws, a.filter); });
  add(kSwapChannels, Plain(SwapChannels));
  handlers[kConvertRate] = [&window, &dialogs] { ConvertRateCommand(window, dialogs); };
}

}  // namespace voxtrel
