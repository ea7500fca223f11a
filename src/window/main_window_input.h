#pragma once
// The main window's mouse, keys, scroll bar and navigation: it runs the reactions of
// workspace/mouse_input.h, key_input.h and navigation.h on the workspace (React), and carries out the
// drawing, menu changes and commands they ask for. It also owns the commands 40010 and 40015 (area copy),
// 40013, 40014 and 40027 (navigation), and routes the spectrogram commands to their windows.
//
// Pixels drawn over the picture between redraws (the red cursor line of the pitch readout and the outline
// of the area being chosen) are saved before they are drawn and put back when they move; any redraw of
// the bands forgets them.

#include <QRgb>
#include <Qt>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "workspace/input_state.h"
#include "workspace/key_input.h"
#include "workspace/workspace_change.h"
#include "platform/canvas.h"

class QString;

namespace voxtrel {

class Dialogs;
class DialogsPrompts;
class MainWindow;
enum class MouseAction;

class MainWindowInput {
 public:
  MainWindowInput(MainWindow& window, Dialogs& dialogs);
  ~MainWindowInput();

  void Reset();
  void RegisterCommands(std::map<CommandCode, std::function<void()>>& handlers);
  // The spectrogram commands (170, 180, 190, 200, 205, 210, 40066), routed to the spectrum windows with
  // the largest frame energy of the view.
  void RegisterSpectralCommands(std::map<CommandCode, std::function<void()>>& handlers);

  void OnMouse(MouseAction action, int x, int y, Qt::KeyboardModifiers modifiers);
  void OnKeyDown(int key, const QString& text);

  // The scroll strip under the top band, with the workspace's thumb (UpdateScrollThumb).
  void DrawScrollBar(Canvas& canvas);
  // The view was analysed afresh: saved pixels are stale.
  void ViewAnalyzed();
  // Texts of a command in the font of the range readout.
  void DrawTexts(const std::vector<TextAt>& texts);
  void SetHandoffReaction(Handoff what, std::function<void(int x, int y)> reaction) {
    handoff_reactions_[what] = std::move(reaction);
  }
  // A key hand-off that needs the key's direction (Up: true).
  void SetKeyStepReaction(Handoff what, std::function<void(bool up)> reaction) {
    key_step_reactions_[what] = std::move(reaction);
  }
  // Called after each mouse reaction, in the order they were added (tool windows that follow the selection).
  void AddSelectionObserver(std::function<void()> observer) { selection_observers_.push_back(std::move(observer)); }

  // Commands.
  void ForwardToMarkCommand();  // kForwardToMark
  void BackOneScreenCommand();  // kBackOneScreen
  void GoToPlaceCommand();      // kGoToPlace
  void ChooseAreaCommand();     // kChooseArea
  void CopyAreaCommand();       // kCopyArea

 private:
  struct SavedPixel {
    int x, y;
    QRgb color;
  };

  void Perform(const InputResult& result, int x, int y);
  void MoveLine(const LineMove& move, Rgb color);
  void MoveCursorLine(int x);
  void DrawOutline(int x, int y);
  void PutBack(std::vector<SavedPixel>& pixels);
  void DrawRangeReadout();

  MainWindow& window_;
  Dialogs& dialogs_;
  std::vector<SavedPixel> cursor_pixels_;
  std::vector<SavedPixel> outline_pixels_;
  // The spectrum windows ask and tell through this as long as they are open.
  std::unique_ptr<DialogsPrompts> spectrum_prompts_;
  std::map<Handoff, std::function<void(int, int)>> handoff_reactions_;
  std::map<Handoff, std::function<void(bool)>> key_step_reactions_;
  std::vector<std::function<void()>> selection_observers_;
};

}  // namespace voxtrel
