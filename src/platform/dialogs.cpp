/*
 * Answers dialogs from a queue instead of a user, and turns the dialog enums into fixed words for
 * report lines. Message boxes, file dialogs and text prompts all draw on one queue: each takes the
 * first answer that fits it and falls back to a default or to "cancelled" when none does. Every
 * dialog also leaves a record, message boxes in one list and the titles of the others in a second,
 * and sends one line to the reporter before it returns. The About box takes nothing from the
 * queue.
 */
#include "platform/dialogs.h"

namespace voxtrel {

const char* IconName(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kNone: return "none";
    case MessageIcon::kError: return "error";
    case MessageIcon::kWarning: return "warning";
    case MessageIcon::kInformation: return "information";
    case MessageIcon::kQuestion: return "question";
  }
  return "none";
}

const char* AnswerName(DialogAnswer answer) {
  switch (answer) {
    case DialogAnswer::kOk: return "ok";
    case DialogAnswer::kCancel: return "cancel";
    case DialogAnswer::kYes: return "yes";
    case DialogAnswer::kNo: return "no";
  }
  return "ok";
}

namespace {

// An answer that names a button the box lacks does not fit and stays queued: a "cancel" passes by
// a Yes/No box and waits for a later dialog that has Cancel.
bool ButtonFits(DialogAnswer answer, MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::kOk: return answer == DialogAnswer::kOk;
    case MessageButtons::kYesNo: return answer == DialogAnswer::kYes || answer == DialogAnswer::kNo;
    case MessageButtons::kOkCancel: return answer == DialogAnswer::kOk || answer == DialogAnswer::kCancel;
    case MessageButtons::kYesNoCancel:
      return answer == DialogAnswer::kYes || answer == DialogAnswer::kNo || answer == DialogAnswer::kCancel;
  }
  return false;
}

// Texts carry tabs and line breaks; a report line shows them escaped.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '"') out += "\\\"";
    else out += c;
  }
  return out;
}

}  // namespace

// Searches from the front and removes only the match, so entries skipped over keep their order.
// With a file and then "yes" queued, a Yes/No box takes "yes" and the file stays for the next file
// dialog. The test is a plain function pointer, so the lambdas passed in cannot capture and get
// their state through context.
std::optional<ScriptedDialogs::Answer> ScriptedDialogs::Take(bool (*fits)(const Answer&, const void*),
                                                             const void* context) {
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (fits(*it, context)) {
      // Copied out first, because erase destroys the element the iterator refers to.
      Answer answer = *it;
      queue_.erase(it);
      return answer;
    }
  }
  return std::nullopt;
}

void ScriptedDialogs::Report(const std::string& line) {
  if (report_) report_(line, report_context_);
}

DialogAnswer ScriptedDialogs::Message(const std::string& caption, const std::string& text, MessageIcon icon,
                                      MessageButtons buttons, bool /*topmost*/) {
  std::optional<Answer> queued = Take(
      [](const Answer& a, const void* b) {
        return a.kind == Answer::Kind::kButton && ButtonFits(a.button, *static_cast<const MessageButtons*>(b));
      },
      &buttons);
  // Stands unchanged only for an OK-only box with nothing fitting; the branches below give the
  // other boxes their negative answer.
  DialogAnswer answer = DialogAnswer::kOk;
  if (queued) {
    answer = queued->button;
  } else if (buttons == MessageButtons::kYesNo) {
    answer = DialogAnswer::kNo;
  } else if (buttons == MessageButtons::kOkCancel || buttons == MessageButtons::kYesNoCancel) {
    answer = DialogAnswer::kCancel;
  }
  // Recorded before the report, so a reporter that reads messages() already finds this box there.
  messages_.push_back({caption, text, icon, answer});
  Report("message caption=\"" + Escaped(caption) + "\" text=\"" + Escaped(text) + "\" icon=" + IconName(icon) +
         " answer=" + AnswerName(answer));
  return answer;
}

std::optional<std::string> ScriptedDialogs::FileAnswer(const char* kind, const FileDialogRequest& request,
                                                       bool is_open) {
  dialogs_.push_back(request.title);
  std::optional<Answer> queued = Take(
      [](const Answer& a, const void* open) {
        const bool open_dialog = *static_cast<const bool*>(open);
        // With an open-only file queued ahead of an ordinary one, a save dialog skips the first
        // and takes the second, leaving the first for the open dialog.
        return (a.kind == Answer::Kind::kFile && (open_dialog || !a.open_only)) ||
               (a.kind == Answer::Kind::kButton && a.button == DialogAnswer::kCancel);
      },
      &is_open);
  std::optional<std::string> result;
  // A queued "cancel" and an empty queue both leave the result empty, and both are reported as
  // cancel.
  if (queued && queued->kind == Answer::Kind::kFile) result = queued->value;
  Report(std::string(kind) + " title=\"" + Escaped(request.title) + "\" answer=" +
         (result ? "\"" + Escaped(*result) + "\"" : std::string("cancel")));
  return result;
}

std::optional<std::string> ScriptedDialogs::OpenFile(const FileDialogRequest& request) {
  return FileAnswer("open-dialog", request, true);
}

std::optional<std::string> ScriptedDialogs::SaveFile(const FileDialogRequest& request) {
  return FileAnswer("save-dialog", request, false);
}

std::optional<std::string> ScriptedDialogs::PromptText(const TextPromptRequest& request) {
  dialogs_.push_back(request.title);
  std::optional<Answer> queued = Take(
      [](const Answer& a, const void*) {
        return a.kind == Answer::Kind::kText ||
               (a.kind == Answer::Kind::kButton &&
                (a.button == DialogAnswer::kCancel || a.button == DialogAnswer::kOk));
      },
      nullptr);
  std::optional<std::string> result;
  if (queued) {
    // A queued empty text is still a confirmed answer, distinct from a cancelled prompt.
    if (queued->kind == Answer::Kind::kText) result = queued->value;
    else if (queued->button == DialogAnswer::kOk) result = request.initial;
  }
  Report("prompt form=" + request.form + " title=\"" + Escaped(request.title) + "\" shown=\"" +
         Escaped(request.initial) + "\" answer=" + (result ? "\"" + Escaped(*result) + "\"" : std::string("cancel")));
  return result;
}

void ScriptedDialogs::About() {
  dialogs_.push_back("关于");
  Report("dialog form=DIALOG3 title=\"关于\"");
}

}  // namespace voxtrel
