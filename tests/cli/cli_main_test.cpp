#include <gtest/gtest.h>

#include "cli_process.h"

namespace voxtrel::testing {
namespace {

TEST(CliMain, UsageVersionAndHelpOfEveryCommand) {
  ProcessResult none = RunCli({});
  EXPECT_EQ(none.exit_code, 64);
  EXPECT_NE(none.err.find("usage: voxtrel-cli"), std::string::npos);

  ProcessResult unknown = RunCli({"no-such-command"});
  EXPECT_EQ(unknown.exit_code, 64);
  EXPECT_NE(unknown.err.find("unknown command 'no-such-command'"), std::string::npos);

  ProcessResult version = RunCli({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out.rfind("voxtrel-cli ", 0), 0u) << version.out;

  for (const char* command : {"info", "pitch", "formants", "spectrum", "resave"}) {
    const ProcessResult help = RunCli({command, "--help"});
    EXPECT_EQ(help.exit_code, 0) << command;
    EXPECT_EQ(help.out.rfind(std::string("usage: voxtrel-cli ") + command, 0), 0u) << help.out;
    EXPECT_GT(help.out.size(), 80u) << command;  // a usage line and what the command does
  }
}

}  // namespace
}  // namespace voxtrel::testing
