#pragma once
// Runs a script (see script_actions.h) against the real main window: each action goes through the
// window's own command dispatch and input handlers, each dialog is answered from the script's queue and
// reported on stdout as it appears.

#include <string>

#include "workspace/script_actions.h"

namespace voxtrel {

class MainWindow;
class ScriptedDialogs;

class ScriptRunner {
 public:
  ScriptRunner(MainWindow* window, ScriptedDialogs* dialogs) : window_(window), dialogs_(dialogs) {}
  // Runs the actions; returns the exit code: 0 done, 1 an action failed (a file not written), 2 a line
  // that is not an action (then nothing runs).
  int Run(const ScriptParse& script);

  // The JSON object of a dump.
  std::string DumpJson() const;

 private:
  bool RunAction(const ScriptAction& action);
  MainWindow* window_;
  ScriptedDialogs* dialogs_;
  int line_ = 0;
};

}  // namespace voxtrel
