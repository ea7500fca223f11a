#pragma once
// The actions of a Voxtrel script, one per line:
//   screen W H            start again on a screen of W × H pixels
//   open PATH             command 110 with PATH as the open dialog's answer
//   drop PATH             PATH dragged from a file manager and dropped on the window (refused as the window
//                         refuses it: not a WAV file, or no open in this state)
//   command CODE          a menu command by its code (refused when the item is grayed)
//   answer yes|no|ok|cancel, answer-file PATH, answer-text TEXT
//                         answers queued for the next dialogs
//   mouse left|right|double|shift-left X Y, mouse-up X Y, move X Y
//                         mouse events at client coordinates (shift-left: the left button with Shift held)
//   key NAME              a key: Left, Right, Up, Down, F1 … F12, Escape, Return, Space, or one letter/digit
//   mouse tool …, mouse-up tool X Y, move tool X Y, key tool NAME
//                         the same for the tool window opened last (its own coordinates); a script fails
//                         there when no tool window is open
//   wait MS               let the window run for MS milliseconds
//   save-image main|window|tool PATH
//                         PNG of the drawing area, of the whole main window as shown (menu bar and all)
//                         or of the tool window opened last
//   dump PATH             the workspace values, title, menu state and messages as one JSON object
//   quit                  end the program
// Empty lines and lines starting with "#" are skipped. Paths and texts are the rest of the line after one
// space, so they may contain spaces. The whole script is parsed before it runs, and a script with a line
// that is not an action runs nothing.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace voxtrel {

// A script longer than this is refused unread: scripts are a few hundred lines, and a device given as the
// script (/dev/zero) would otherwise be read without end.
inline constexpr size_t kMaxScriptBytes = size_t{4} << 20;

struct ScriptAction {
  enum class Kind {
    kScreen, kOpen, kDrop, kCommand, kAnswer, kAnswerFile, kAnswerText, kMouse, kMouseUp, kMove, kKey, kWait,
    kWaitMode,
    kSaveImage, kDump, kQuit,
  };
  Kind kind = Kind::kQuit;
  int line = 0;
  std::string word;  // answer word, mouse button, key name, image target
  std::string text;  // path or text
  int a = 0, b = 0;  // numbers: W H, X Y, code, milliseconds, mode and milliseconds
  bool tool = false;  // mouse and keys: for the tool window opened last, not the main window
};

struct ScriptParse {
  std::vector<ScriptAction> actions;
  int error_line = 0;  // 0: no error
  std::string error;
};

ScriptParse ParseScript(std::string_view text);

}  // namespace voxtrel
