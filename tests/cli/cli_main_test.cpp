/*
 * Drives the built voxtrel-cli from outside, as a user's shell would. The first test goes through
 * RunCli and checks exit codes and the opening words of the usage, version and help texts. The
 * second starts the program through a shell pipe to see which libraries the dynamic loader brings
 * in for a pitch run.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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
  // rfind with start position 0 can match only at the beginning, so this tests a prefix and not
  // mere presence.
  EXPECT_EQ(version.out.rfind("voxtrel-cli ", 0), 0u) << version.out;

  for (const char* command : {"info", "pitch", "formants", "spectrum", "resave"}) {
    const ProcessResult help = RunCli({command, "--help"});
    EXPECT_EQ(help.exit_code, 0) << command;
    EXPECT_EQ(help.out.rfind(std::string("usage: voxtrel-cli ") + command, 0), 0u) << help.out;
    EXPECT_GT(help.out.size(), 80u) << command;  // a usage line and what the command does
  }
}

TEST(CliMain, CommandsThatDrawNoPictureDoNotLoadQt) {
  // glibc's loader names every library it loads under LD_DEBUG=libs.
  const std::string demo = std::string(VOXTREL_SOURCE_DIR) + "/resources/demo/demo.wav";
  // The order of the redirections matters: stderr is first pointed at the pipe that popen reads,
  // then stdout is discarded. Swapped, both would go to /dev/null and the loader's trace would be
  // lost.
  const std::string command = std::string("LD_DEBUG=libs '") + VOXTREL_CLI_PATH + "' pitch '" + demo + "' 2>&1 >/dev/null";
  FILE* p = ::popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string loaded;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, p)) loaded.append(buffer, n);
  ASSERT_EQ(::pclose(p), 0) << loaded;
  EXPECT_NE(loaded.find("libc.so"), std::string::npos) << "LD_DEBUG gave nothing to look at";
  EXPECT_EQ(loaded.find("libQt6"), std::string::npos);
}

}  // namespace
}  // namespace voxtrel::testing
