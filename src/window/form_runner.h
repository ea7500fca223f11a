#pragma once
// Running a dialog form: shown for real, or in scripts operated by one line of text, so the script runner
// drives the same form object the user sees (its controls found by their ids, `c1000` for control 1000).
//
// The line's words, in order: "ok" is implied and skipped; each other word is the text of the next edit
// field named in `edits`, and once those are filled, the id of a radio button to check. The answer
// "cancel", or none queued, is the form's cancel.

#include <QDialog>
#include <string>
#include <vector>

namespace voxtrel {

class Dialogs;

// True when the form was accepted; the dialog's controls then hold what was entered. `form` is the
// template's name as the script's answers know it, `edits` the object names of the edit fields the words
// fill, in order, and `prompt` the form's own wording, recorded with the scripted prompt.
bool RunForm(Dialogs& dialogs, QDialog& dialog, const char* form, const std::vector<const char*>& edits = {},
             const std::string& prompt = "");

}  // namespace voxtrel
