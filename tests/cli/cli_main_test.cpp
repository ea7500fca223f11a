#include <gtest/gtest.h>

#include "cli_process.h"

namespace voxtrel::testing {
namespace {

TEST(CliMain, UsageAndUnknownCommand) {
  ProcessResult none = RunCli({});
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_NE(none.err.find("usage: voxtrel-cli"), std::string::npos);

  ProcessResult unknown = RunCli({"no-such-command"});
  EXPECT_EQ(unknown.exit_code, 1);
  EXPECT_NE(unknown.err.find("unknown command 'no-such-command'"), std::string::npos);
}

}  // namespace
}  // namespace voxtrel::testing
