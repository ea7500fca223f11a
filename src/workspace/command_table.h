#pragma once
// The menu command table: every command of the main window's menu with its code, its label and its state
// when the program starts, grouped into the drop-down menus in menu order. The table is data
// (resources/menu/voxtrel.menu); the menu bar is built from it and the enabling rules look codes up in it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace voxtrel {

using CommandCode = uint16_t;

enum class StartState {
  kOn,      // enabled by the menu itself
  kCreate,  // grayed in the menu, enabled by the main window's create handler
  kGray,    // grayed until an enabling rule enables it
};

struct CommandEntry {
  CommandCode code = 0;
  std::string text;  // the menu label, mnemonic included (UTF-8)
  StartState start = StartState::kGray;
  bool checked = false;  // carries a check mark from the start
};

struct MenuEntry {
  std::string text;
  std::vector<CommandEntry> items;
};

struct CommandTable {
  std::vector<MenuEntry> menus;

  const CommandEntry* Find(CommandCode code) const;
  std::vector<CommandCode> AllCodes() const;  // in menu order
};

struct CommandTableResult {
  std::optional<CommandTable> table;
  std::string error;  // "line N: what is wrong" when table is empty
};

// Parses the table text: "menu<TAB>TEXT" opens a menu, "CODE<TAB>START[,checked]<TAB>TEXT" adds a command
// to the open menu; "#" lines and empty lines are skipped. A duplicate code, an unknown start state, a code
// outside 1 … 65535 or a command before the first menu is an error.
CommandTableResult ParseCommandTable(std::string_view text);

}  // namespace voxtrel
