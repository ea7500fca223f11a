#include "workspace/command_table.h"

#include <charconv>
#include <set>
#include <utility>

namespace voxtrel {

// A linear search over the menus. The pointer leads into the table's own vectors, so it is good
// only while the table lives and its items are not changed.
const CommandEntry* CommandTable::Find(CommandCode code) const {
  for (const MenuEntry& menu : menus) {
    for (const CommandEntry& item : menu.items) {
      if (item.code == code) return &item;
    }
  }
  return nullptr;
}

std::vector<CommandCode> CommandTable::AllCodes() const {
  std::vector<CommandCode> codes;
  for (const MenuEntry& menu : menus) {
    for (const CommandEntry& item : menu.items) codes.push_back(item.code);
  }
  return codes;
}

namespace {

// The views point into the caller's text. An empty field is kept, and even a line without a tab
// gives one field, so fields[0] can be read without a check.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

std::optional<StartState> ParseStart(std::string_view word) {
  if (word == "on") return StartState::kOn;
  if (word == "create") return StartState::kCreate;
  if (word == "gray") return StartState::kGray;
  return std::nullopt;
}

}  // namespace

CommandTableResult ParseCommandTable(std::string_view text) {
  CommandTable table;
  std::set<CommandCode> seen;
  int line_number = 0;
  size_t pos = 0;
  auto fail = [&](const std::string& what) {
    return CommandTableResult{std::nullopt, "line " + std::to_string(line_number) + ": " + what};
  };
  std::string submenu;  // the open submenu
  std::set<std::string> submenus_of_menu;
  size_t submenu_first = 0;  // where its items start in the open menu
  bool separator = false;
  auto submenu_is_empty = [&] { return !submenu.empty() && table.menus.back().items.size() == submenu_first; };
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;

    std::vector<std::string_view> fields = SplitTabs(line);
    if (fields[0] == "menu") {
      if (fields.size() != 2 || fields[1].empty()) return fail("a menu line needs one text");
      if (submenu_is_empty()) return fail("empty submenu");
      table.menus.push_back(MenuEntry{std::string(fields[1]), {}});
      submenu.clear();
      submenus_of_menu.clear();
      separator = false;
      continue;
    }
    if (fields[0] == "submenu") {
      if (fields.size() != 2 || fields[1].empty()) return fail("a submenu line needs one text");
      if (table.menus.empty()) return fail("submenu before the first menu");
      if (submenu_is_empty()) return fail("empty submenu");
      submenu = std::string(fields[1]);
      if (!submenus_of_menu.insert(submenu).second) return fail("submenu " + submenu + " again in its menu");
      submenu_first = table.menus.back().items.size();
      continue;
    }
    if (fields[0] == "end") {
      if (fields.size() != 1 || submenu.empty()) return fail("end without a submenu");
      if (submenu_is_empty()) return fail("empty submenu");
      submenu.clear();
      continue;
    }
    if (fields[0] == "separator") {
      if (fields.size() != 1) return fail("a separator line takes nothing else");
      separator = true;
      continue;
    }
    if (fields.size() != 3 || fields[2].empty()) return fail("a command line needs code, start and text");
    if (table.menus.empty()) return fail("command before the first menu");
    unsigned value = 0;
    auto [ptr, ec] = std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), value);
    if (ec != std::errc() || ptr != fields[0].data() + fields[0].size() || value == 0 || value > 65535) {
      return fail("bad command code");
    }
    CommandEntry entry;
    entry.code = static_cast<CommandCode>(value);
    entry.text = std::string(fields[2]);
    std::string_view start = fields[1];
    constexpr std::string_view kChecked = ",checked";
    if (start.size() > kChecked.size() && start.ends_with(kChecked)) {
      entry.checked = true;
      start.remove_suffix(kChecked.size());
    }
    std::optional<StartState> state = ParseStart(start);
    if (!state) return fail("unknown start state");
    entry.start = *state;
    if (!seen.insert(entry.code).second) return fail("duplicate command code " + std::to_string(value));
    entry.submenu = submenu;
    entry.separator_before = std::exchange(separator, false);
    table.menus.back().items.push_back(std::move(entry));
  }
  if (submenu_is_empty()) return fail("empty submenu");
  return CommandTableResult{std::move(table), {}};
}

}  // namespace voxtrel
