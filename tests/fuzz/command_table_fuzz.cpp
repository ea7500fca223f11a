// The menu command table parser on arbitrary text: an accepted table has unique codes in 1 … 65535, every
// one found by its code, and commands only inside menus; a refused one names its line.
#include <set>
#include <string>
#include <string_view>

#include "workspace/command_table.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace voxtrel;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const CommandTableResult result = ParseCommandTable(text);
  if (!result.table) {
    FUZZ_CHECK(result.error.starts_with("line "));
    return 0;
  }
  FUZZ_CHECK(result.error.empty());
  const std::vector<CommandCode> codes = result.table->AllCodes();
  FUZZ_CHECK(std::set<CommandCode>(codes.begin(), codes.end()).size() == codes.size());
  for (CommandCode code : codes) {
    FUZZ_CHECK(code != 0);
    const CommandEntry* entry = result.table->Find(code);
    FUZZ_CHECK(entry && entry->code == code && !entry->text.empty());
  }
  for (const MenuEntry& menu : result.table->menus) {
    FUZZ_CHECK(!menu.text.empty());
    // A submenu's items stand together, so that the menu bar shows each of them in it.
    std::set<std::string> closed;
    for (size_t i = 0; i < menu.items.size(); ++i) {
      const std::string& sub = menu.items[i].submenu;
      FUZZ_CHECK(sub.empty() || !closed.count(sub));
      if (i + 1 < menu.items.size() && menu.items[i + 1].submenu != sub && !sub.empty()) closed.insert(sub);
    }
  }
  return 0;
}
