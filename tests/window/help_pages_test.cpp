// The help as it ships: every command the program carries out has a page that names it by its menu text,
// and every page can be reached from the contents.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "../workspace/shipped_menu_table.h"
#include "workspace/built_commands.h"

namespace voxtrel {
namespace {

const std::string kHelp = std::string(VOXTREL_SOURCE_DIR) + "/resources/help/";

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// "KEY<TAB>PAGE" lines; "#" starts a comment line.
std::map<std::string, std::string> Table(const std::string& name) {
  std::map<std::string, std::string> table;
  std::istringstream in(Read(kHelp + name));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) table[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return table;
}

// The pages reachable from the contents by following links.
std::set<std::string> Reachable() {
  std::set<std::string> seen{"voxtrel.html"};
  std::vector<std::string> todo{"voxtrel.html"};
  const std::regex link("href=\"([^\"#/]+\\.html)");
  while (!todo.empty()) {
    const std::string page = Read(kHelp + todo.back());
    todo.pop_back();
    for (std::sregex_iterator it(page.begin(), page.end(), link), end; it != end; ++it) {
      if (seen.insert((*it)[1]).second) todo.push_back((*it)[1]);
    }
  }
  return seen;
}

// The menu label without its mnemonic: "语谱图—宽带[&B]" → "语谱图—宽带".
std::string Label(const std::string& text) { return std::regex_replace(text, std::regex("[\\[(]&.[\\])]$"), ""); }

TEST(HelpPages, EveryBuiltCommandHasAReachablePageThatNamesIt) {
  const CommandTable table = ShippedTable();
  const std::map<std::string, std::string> pages = Table("commands.txt");
  const std::set<std::string> reachable = Reachable();
  for (const CommandCode code : BuiltCommands()) {
    SCOPED_TRACE(code);
    const auto page = pages.find(std::to_string(code));
    ASSERT_NE(page, pages.end()) << "no help page for command " << code;
    const std::string text = Read(kHelp + page->second);
    ASSERT_FALSE(text.empty()) << page->second;
    const CommandEntry* entry = table.Find(code);
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(text.find(Label(entry->text)), std::string::npos) << page->second << " does not name " << entry->text;
    EXPECT_TRUE(reachable.count(page->second)) << page->second << " is not reachable from the contents";
  }
}

TEST(HelpPages, EveryKeywordLeadsToAReachablePage) {
  const std::set<std::string> reachable = Reachable();
  const std::map<std::string, std::string> keywords = Table("keywords.txt");
  for (const char* needed : {"目录", "谱图窗口", "滤波器法语谱图"}) EXPECT_TRUE(keywords.count(needed)) << needed;
  for (const auto& [keyword, page] : keywords) EXPECT_TRUE(reachable.count(page)) << keyword << " → " << page;
}

}  // namespace
}  // namespace voxtrel
