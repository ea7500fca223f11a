#pragma once
// What a command did to the workspace, as the window must show it. A command of this layer changes the
// workspace and returns one of these; the window turns it into menu items, the title, painting and
// message boxes in one place (MainWindow::Apply), in this order:
//
//   1. the menu: `menu_state` replaces the whole state when set, then `menu` changes items in order and
//      `checks` sets or clears check marks (MenuItemState::enabled is the mark);
//   2. the title;
//   3. the picture: `redraw`, then `texts`, then a snapshot of the drawing area when `snapshot` is set;
//   4. the messages, in order;
//   5. the view-analysis sequence (AnalyzeView, view_analysis.h) when `analyze_view` is set, itself a
//      change applied the same way.
//
// The questions a command needs answered (file names, Yes/No, the start second of a long file) are asked
// by the window before or while the command runs and passed in; a change carries only what is told.

#include <optional>
#include <string>
#include <vector>

#include "workspace/menu_rules.h"
#include "workspace/menu_state.h"

namespace voxtrel {

// A message box with an OK button.
struct Notice {
  std::string caption;
  std::string text;
  bool error_icon = false;
  friend bool operator==(const Notice&, const Notice&) = default;
};

enum class Redraw {
  kNone,
  kModePaint,  // the paint of the mode (PaintClient); in mode 1 the bands with g0 derived afresh
  kBands,      // the top band (erase 1) and the decorated detail band with the kept g0 (DetailDivisor)
  kBandsAfresh,  // the same with g0 derived afresh from the new AmplitudePeak (an edit changed the samples)
  kTopBand,    // the top band drawn over what is there (erase 0), g0 kept
  kOverview,   // the top band alone after clearing the drawing area (erase 1), g0 derived afresh
  kOverviewWithoutPitch,  // the same without the pitch panel (erase 2)
  kTexts,      // the texts again: the top band drawn over (erase 0), the detail band undecorated, g0 kept
};

// Text drawn in the readout font over the picture, its reference point (x, y) at the top left.
struct TextAt {
  int x = 0;
  int y = 0;
  std::string text;
  friend bool operator==(const TextAt&, const TextAt&) = default;
};

struct WorkspaceChange {
  std::optional<MenuState> menu_state;
  MenuChanges menu;
  std::vector<MenuItemState> checks;
  std::optional<std::string> title;  // the whole window title
  Redraw redraw = Redraw::kNone;
  std::vector<TextAt> texts;
  bool snapshot = false;
  std::vector<Notice> messages;
  bool analyze_view = false;
};

// A change of the menu alone, or of the picture alone.
inline WorkspaceChange MenuChanged(MenuChanges menu) {
  WorkspaceChange change;
  change.menu = std::move(menu);
  return change;
}
inline WorkspaceChange Redrawn(Redraw redraw) {
  WorkspaceChange change;
  change.redraw = redraw;
  return change;
}

// A change that only tells something.
inline WorkspaceChange Told(std::string caption, std::string text, bool error_icon) {
  WorkspaceChange change;
  change.messages.push_back({std::move(caption), std::move(text), error_icon});
  return change;
}

}  // namespace voxtrel
