/*
 * Holds an enabled and a checked flag for each menu command and switches them in groups as the
 * program's state changes. The constructor takes the set of codes from the command table, and the
 * setters change only codes in that set. The two Apply functions work through the same setters,
 * one for window creation and one for a newly loaded signal.
 */
#include "app/menu_state.h"

namespace voxtrel {

MenuState::MenuState(const CommandTable& table) {
  for (const MenuEntry& menu : table.menus) {
    for (const CommandEntry& item : menu.items) {
      // Only kOn starts enabled; a kCreate item stays gray until ApplyCreateHandlerState runs. If
      // a code occurs twice in the table, the later entry decides.
      items_[item.code] = Item{item.start == StartState::kOn, item.checked};
    }
  }
}

void MenuState::Set(CommandCode code, bool enabled) {
  auto it = items_.find(code);
  // An unknown code is ignored, and find is used because operator[] would add an entry for it.
  if (it != items_.end()) it->second.enabled = enabled;
}

void MenuState::SetChecked(CommandCode code, bool checked) {
  auto it = items_.find(code);
  if (it != items_.end()) it->second.checked = checked;
}

void MenuState::Enable(const std::vector<CommandCode>& codes) {
  for (CommandCode code : codes) Enable(code);
}

void MenuState::Gray(const std::vector<CommandCode>& codes) {
  for (CommandCode code : codes) Gray(code);
}

bool MenuState::IsEnabled(CommandCode code) const {
  auto it = items_.find(code);
  // A code without an entry reads as disabled.
  return it != items_.end() && it->second.enabled;
}

bool MenuState::IsChecked(CommandCode code) const {
  auto it = items_.find(code);
  return it != items_.end() && it->second.checked;
}

std::vector<CommandCode> MenuState::EnabledCodes() const {
  std::vector<CommandCode> codes;
  for (const auto& [code, item] : items_) {
    if (item.enabled) codes.push_back(code);
  }
  return codes;
}

std::vector<CommandCode> MenuState::CheckedCodes() const {
  std::vector<CommandCode> codes;
  for (const auto& [code, item] : items_) {
    if (item.checked) codes.push_back(code);
  }
  return codes;
}

void ApplyCreateHandlerState(const CommandTable& table, MenuState& state) {
  for (const MenuEntry& menu : table.menus) {
    for (const CommandEntry& item : menu.items) {
      if (item.start == StartState::kCreate) state.Enable(item.code);
    }
  }
}

// The order matters: the fixed lists come first, and the later steps override them for the
// signal's rate, length and origin.
void ApplyLoadedSignalState(const LoadedSignalFacts& facts, MenuState& state) {
  state.Enable({220, 170, 180, 190, 200, 205, 210, 40066, 120, 130, 40093, 40023, 40077, 40042, 40108,
                40005, 40109, 40102, 40053, 40055, 40054, 215, 40104, 40041, 40021, 40010, 40076, 40026,
                40105, 40117, 40106, 40090});
  state.Gray({160, 40081, 40024, 40050, 40068, 274, 40001, 40040, 40002, 40006, 40007, 40036, 40074, 40004,
              40061, 40049, 40087, 40088});
  const std::vector<CommandCode> low_rate_only{212,   40089, 40057, 40051, 40069,
                                               40073, 40082, 40070, 40058, 40033};
  if (facts.sample_rate >= kHighRateLimit) {
    state.Gray(low_rate_only);
  } else {
    state.Enable(low_rate_only);
    state.Enable({40095, 40096, 40062, 40063});
  }
  state.Set(40029, facts.sample_rate < kHighRateLimit && !facts.pitch_statistics_running);
  if (facts.after_file_open) {
    state.Set(40003, facts.clip_valid);
    // Six seconds or more counts as long, which is 66150 samples at 11025 Hz.
    const bool long_signal = facts.sample_count >= 6 * facts.sample_rate;
    state.Set(40013, long_signal);
    state.Set(40027, long_signal);
    state.Set(40014, long_signal);
    // Takes back the enabling of 120 from the first list once the signal fills the capacity, so it
    // must stay after that list.
    if (facts.sample_count >= facts.signal_capacity) state.Gray(120);
  }
}

}  // namespace voxtrel
