#pragma once
// The enabled/grayed and checked state of every menu command, and the enabling rules that set it.
// The state is kept here rather than read back from the menu bar, so that the rules are plain functions
// over the workspace facts they depend on; the main window mirrors the result into its menu.

#include <map>
#include <vector>

#include "workspace/command_table.h"
#include "workspace/audio_menu.h"

namespace voxtrel {

// Commands of the frame and vowel-chart tools need a sampling rate below this (Hz).
inline constexpr int kHighRateLimit = 22100;

class MenuState {
 public:
  MenuState() = default;
  // The state the menu resource gives: "on" items enabled, the rest grayed; start check marks set.
  explicit MenuState(const CommandTable& table);

  void Enable(CommandCode code) { Set(code, true); }
  void Gray(CommandCode code) { Set(code, false); }
  void Set(CommandCode code, bool enabled);
  void SetChecked(CommandCode code, bool checked);
  void Enable(const std::vector<CommandCode>& codes);
  void Gray(const std::vector<CommandCode>& codes);
  // The changes an enabling rule returns (menu_rules.h), in order.
  void Apply(const std::vector<MenuItemState>& changes);

  bool IsEnabled(CommandCode code) const;
  bool IsChecked(CommandCode code) const;
  bool Knows(CommandCode code) const { return items_.count(code) != 0; }
  std::vector<CommandCode> EnabledCodes() const;  // ascending
  std::vector<CommandCode> CheckedCodes() const;  // ascending

 private:
  struct Item {
    bool enabled = false;
    bool checked = false;
  };
  std::map<CommandCode, Item> items_;
};

// The create handler of the main window enables the items marked "create" in the table (recording and the
// IPA file).
void ApplyCreateHandlerState(const CommandTable& table, MenuState& state);

// What the menu state of a loaded signal depends on.
struct LoadedSignalFacts {
  int sample_rate = 0;
  int sample_count = 0;
  int signal_capacity = 0;
  bool clip_valid = false;
  bool pitch_statistics_running = false;
  // The extra settings made after a file open (paste, navigation, save), as opposed to the end of a
  // recording.
  bool after_file_open = false;
  bool two_channel_loaded = false;  // TwoChannelLoaded
};

// The menu state for a loaded signal (file open, open next, end of recording).
void ApplyLoadedSignalState(const LoadedSignalFacts& facts, MenuState& state);

}  // namespace voxtrel
