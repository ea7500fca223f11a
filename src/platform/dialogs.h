#pragma once
// Dialogs: every message box, file dialog and modal prompt of the program goes through this interface.
// The Qt implementation shows real dialogs; the scripted one returns queued answers and records every
// message, so that tests and scripts see the program's exact texts.

#include <optional>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace voxtrel {

enum class MessageIcon { kNone, kError, kWarning, kInformation, kQuestion };
enum class MessageButtons { kOk, kYesNo, kOkCancel, kYesNoCancel };
enum class DialogAnswer { kOk, kCancel, kYes, kNo };

const char* IconName(MessageIcon icon);
const char* AnswerName(DialogAnswer answer);

struct FileFilter {
  std::string label;    // shown in the dialog, e.g. "声音文件(*.wav)"
  std::string pattern;  // e.g. "*.wav"
};

struct FileDialogRequest {
  std::string title;
  std::vector<FileFilter> filters;
  int selected_filter = 0;
  bool must_exist = true;  // open dialogs only; false lets the user name a new file
  // Save dialogs only: false for files the command adds to (it asks its own question), so that the dialog
  // does not offer to replace them first.
  bool confirm_overwrite = true;
};

// A modal prompt with one edit field, laid out by a dialog form (e.g. "DIALOG4").
struct TextPromptRequest {
  std::string form;
  std::string title;
  std::string label;
  std::string initial;
};

struct MessageRecord {
  std::string caption;
  std::string text;
  MessageIcon icon = MessageIcon::kNone;
  DialogAnswer answer = DialogAnswer::kOk;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // topmost: the box stays above every window (the help failure).
  virtual DialogAnswer Message(const std::string& caption, const std::string& text, MessageIcon icon,
                               MessageButtons buttons = MessageButtons::kOk, bool topmost = false) = 0;
  // The chosen path (UTF-8), or nothing when the dialog was cancelled.
  virtual std::optional<std::string> OpenFile(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> SaveFile(const FileDialogRequest& request) = 0;
  // The text of the edit field when the prompt was confirmed, nothing when it was closed otherwise.
  virtual std::optional<std::string> PromptText(const TextPromptRequest& request) = 0;
  // The About box (form DIALOG3).
  virtual void About() = 0;
  // True when a dialog form is operated by a line of text (the controls and buttons to use, answered
  // through PromptText with the form's name) instead of being shown: scripts and tests.
  virtual bool OperatesFormsFromText() const { return false; }
};

// Real dialogs owned by `parent`. With a folder store (a file, workspace/recent_files.h) the file dialogs
// open in the folder of the file chosen last, in this run or an earlier one.
class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(QWidget* parent, std::string folder_store = {})
      : parent_(parent), folder_store_(std::move(folder_store)) {}
  DialogAnswer Message(const std::string& caption, const std::string& text, MessageIcon icon,
                       MessageButtons buttons, bool topmost) override;
  std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFile(const FileDialogRequest& request) override;
  std::optional<std::string> PromptText(const TextPromptRequest& request) override;
  void About() override;

 private:
  std::string StartFolder() const;
  void Chosen(const std::string& path) const;

  QWidget* parent_;
  std::string folder_store_;
};

// Queued answers for scripts and tests. Each dialog takes the first queued answer that fits it:
// a message box a button its box has (an OK-only box takes "ok" or, when none is queued, answers OK by
// itself; a question with no fitting answer gets its negative answer: No, or Cancel when the box has it); a file dialog a file
// or "cancel" (nothing queued: cancelled); a text prompt a text, "ok" (keep the initial text) or "cancel".
class ScriptedDialogs : public Dialogs {
 public:
  struct Answer {
    enum class Kind { kButton, kFile, kText } kind = Kind::kButton;
    DialogAnswer button = DialogAnswer::kOk;
    std::string value;
    bool open_only = false;  // a file for an open dialog only (a script's "open"), never for a save
  };

  void QueueButton(DialogAnswer answer) { queue_.push_back({Answer::Kind::kButton, answer, {}}); }
  void QueueFile(const std::string& path) { queue_.push_back({Answer::Kind::kFile, DialogAnswer::kOk, path}); }
  void QueueText(const std::string& text) { queue_.push_back({Answer::Kind::kText, DialogAnswer::kOk, text}); }
  // Puts a file answer before everything queued (the path of a script's "open"), and takes it back when
  // the command did not run. Only an open dialog takes it: a save that the open asks for first (unsaved
  // work) takes the answers queued for it.
  void QueueFileFirst(const std::string& path) {
    queue_.insert(queue_.begin(), {Answer::Kind::kFile, DialogAnswer::kOk, path, true});
  }
  void DropFirstIfFile(const std::string& path) {
    if (!queue_.empty() && queue_.front().kind == Answer::Kind::kFile && queue_.front().value == path) {
      queue_.erase(queue_.begin());
    }
  }

  DialogAnswer Message(const std::string& caption, const std::string& text, MessageIcon icon,
                       MessageButtons buttons, bool topmost) override;
  std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFile(const FileDialogRequest& request) override;
  std::optional<std::string> PromptText(const TextPromptRequest& request) override;
  void About() override;
  bool OperatesFormsFromText() const override { return true; }

  const std::vector<MessageRecord>& messages() const { return messages_; }
  // Titles of the other dialogs shown (file dialogs, prompts, About), in order.
  const std::vector<std::string>& dialogs() const { return dialogs_; }
  size_t queued() const { return queue_.size(); }
  // Called with one line for every dialog as it appears.
  void SetReporter(void (*report)(const std::string& line, void* context), void* context) {
    report_ = report;
    report_context_ = context;
  }

 private:
  std::optional<Answer> Take(bool (*fits)(const Answer&, const void*), const void* context);
  std::optional<std::string> FileAnswer(const char* kind, const FileDialogRequest& request, bool is_open);
  void Report(const std::string& line);

  std::vector<Answer> queue_;
  std::vector<MessageRecord> messages_;
  std::vector<std::string> dialogs_;
  void (*report_)(const std::string&, void*) = nullptr;
  void* report_context_ = nullptr;
};

}  // namespace voxtrel
