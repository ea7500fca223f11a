#pragma once
// Which menu items the recorder and the player gray or enable at each step. Each function returns the
// items it changes, in order; items it does not name keep their state. They are written with the other
// enabling rules in menu_rules.cpp, whose recording and playback rules start from them.

#include <cstdint>
#include <vector>

#include "workspace/command_table.h"

namespace voxtrel {

struct MenuItemState {
  CommandCode command = 0;
  bool enabled = false;
  friend bool operator==(const MenuItemState&, const MenuItemState&) = default;
};

// When a recording or a gain test starts.
std::vector<MenuItemState> RecordingStartMenu();
// After every block while recording (mode 5).
std::vector<MenuItemState> RecordingBlockMenu();
// At the end of a recording session, before the menu state of a loaded signal is applied.
std::vector<MenuItemState> RecordingEndMenu();

// When whole-signal, partial or reverse playback starts; "全部放音" is grayed in every case, so only one
// output is ever open.
std::vector<MenuItemState> PlaybackStartMenu();

struct PlaybackContext {
  int32_t range_start = 0, range_end = 0;
  int32_t sel_start = 0, sel_end = 0;
  int sample_rate = 11025;
};

// When the block has played to its end.
std::vector<MenuItemState> PlaybackDoneMenu(const PlaybackContext& context);
// When playback is stopped by the stop command or the key T.
std::vector<MenuItemState> PlaybackStopMenu(const PlaybackContext& context);

}  // namespace voxtrel
