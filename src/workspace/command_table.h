#pragma once
// The menu command table: every command of the main window's menu with its code, its label and its state
// when the program starts, grouped into the drop-down menus in menu order. The table is data
// (resources/menu/voxtrel.menu); the menu bar is built from it and the enabling rules look codes up in it.
//
// The system's own commands have codes below kFirstOwnCode; the items this program adds to them (the
// recent files, the Praat files) have codes from kFirstOwnCode on and stand after the system's items of
// their menu, so that neither can take the other's code.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace voxtrel {

using CommandCode = uint16_t;

inline constexpr CommandCode kFirstOwnCode = 60000;
inline constexpr bool IsOwnCommand(CommandCode code) { return code >= kFirstOwnCode; }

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
  std::string submenu;   // the submenu of its menu the item is in (its text); empty: the menu itself
  bool separator_before = false;  // a separator line above the item (above its submenu, for a submenu's first)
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
// to the open menu; "submenu<TAB>TEXT" opens a submenu of the open menu, which the next "end" line (or the
// next menu) closes; "separator" draws a line above the next item. "#" lines and empty lines are skipped.
// A duplicate code, an unknown start state, a code outside 1 … 65535, a command before the first menu, a
// submenu outside a menu, an empty one or one named twice in a menu, or an "end" without a submenu is an error.
CommandTableResult ParseCommandTable(std::string_view text);

}  // namespace voxtrel
