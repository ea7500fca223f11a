// The names of the commands stay in step with the menu the program ships: every item of
// resources/menu/voxtrel.menu has exactly one name in workspace/command_codes.h, in menu order, with its code
// and its menu text beside it.
#include "workspace/command_codes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "shipped_menu_table.h"

namespace voxtrel {
namespace {

struct NamedCode {
  std::string name;
  int code;
  std::string text;
};

std::vector<NamedCode> NamesInHeader() {
  std::ifstream in(std::string(VOXTREL_SOURCE_DIR) + "/src/workspace/command_codes.h");
  const std::regex line(R"(^inline constexpr CommandCode (k\w+) = (\d+);\s+// (.*)$)");
  std::vector<NamedCode> names;
  std::smatch m;
  for (std::string l; std::getline(in, l);) {
    if (std::regex_match(l, m, line)) names.push_back({m[1], std::stoi(m[2]), m[3]});
  }
  return names;
}

TEST(CommandCodes, EveryMenuItemHasOneNameBesideItsCodeAndText) {
  const CommandTable table = ShippedTable();
  const std::vector<NamedCode> names = NamesInHeader();
  std::vector<CommandCode> codes = table.AllCodes();
  ASSERT_EQ(names.size(), codes.size());
  std::set<std::string> seen;
  for (size_t i = 0; i < codes.size(); ++i) {
    const CommandEntry* entry = table.Find(codes[i]);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(names[i].code, entry->code) << names[i].name;
    EXPECT_EQ(names[i].text, entry->text) << names[i].name;
    EXPECT_TRUE(seen.insert(names[i].name).second) << names[i].name << " names two items";
  }
  // The constants the code compiles against are the ones the header shows.
  EXPECT_EQ(kOpenNext, 40093);
  EXPECT_EQ(kOpenSound, codes.front());
  EXPECT_EQ(kAbout, codes.back());
}

}  // namespace
}  // namespace voxtrel
