// The man page keeps in step with voxtrel-cli --help: every command listed there has its entry
// (scripts/make_man_page.py writes the page from the program's own help texts).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "cli_process.h"

namespace voxtrel::testing {
namespace {

TEST(ManPage, DescribesEveryCommandAndTheExitCodes) {
  std::ifstream f(std::string(VOXTREL_SOURCE_DIR) + "/resources/man/voxtrel-cli.1");
  std::stringstream page;
  page << f.rdbuf();
  ASSERT_FALSE(page.str().empty());
  const ProcessResult help = RunCli({"--help"});
  ASSERT_EQ(help.exit_code, 0);
  std::istringstream lines(help.out);
  int commands = 0;
  for (std::string line; std::getline(lines, line);) {
    const std::string prefix = "  voxtrel-cli ";
    if (line.rfind(prefix, 0) != 0) continue;
    const std::string name = line.substr(prefix.size(), line.find(' ', prefix.size()) - prefix.size());
    // An entry opens with the name in bold: `.BI "name ...` or `.B name`.
    const bool entry = page.str().find(".BI \"" + name + " ") != std::string::npos ||
                       page.str().find(".B " + name + "\n") != std::string::npos ||
                       page.str().find(".B \\-\\-" + name.substr(2) + "\n") != std::string::npos;
    EXPECT_TRUE(entry) << "the man page has no entry for " << name;
    ++commands;
  }
  EXPECT_GE(commands, 8);
  for (const char* code : {".B 0\n", ".B 64\n", ".B 65\n", ".B 73\n"}) EXPECT_NE(page.str().find(code), std::string::npos);
}

}  // namespace
}  // namespace voxtrel::testing
