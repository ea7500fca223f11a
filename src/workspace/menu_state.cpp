/*
 * Keeps an enabled flag and a check flag for each menu command in a map that the constructor fills
 * from the command table. Later changes only look commands up, so a rule may name an item the
 * table lacks and nothing happens. Items marked kCreate start grayed and need
 * ApplyCreateHandlerState after construction; the changes for a loaded signal come from
 * LoadedSignalRule and pass through Apply.
 */
#include "workspace/menu_state.h"

#include "workspace/menu_rules.h"

namespace voxtrel {

MenuState::MenuState(const CommandTable& table) {
  for (const MenuEntry& menu : table.menus) {
    for (const CommandEntry& item : menu.items) {
      // If a code occurs twice in the table, the later entry wins.
      items_[item.code] = Item{item.start == StartState::kOn, item.checked};
    }
  }
}

void MenuState::Set(CommandCode code, bool enabled) {
  // operator[] would insert an unknown code and make Knows report it; find leaves the map as it
  // is.
  auto it = items_.find(code);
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

void MenuState::Apply(const std::vector<MenuItemState>& changes) {
  // When a command occurs twice in the list, its last change stands.
  for (const MenuItemState& change : changes) Set(static_cast<CommandCode>(change.command), change.enabled);
}

bool MenuState::IsEnabled(CommandCode code) const {
  auto it = items_.find(code);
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

void ApplyLoadedSignalState(const LoadedSignalFacts& facts, MenuState& state) {
  state.Apply(LoadedSignalRule(facts));
}

}  // namespace voxtrel
