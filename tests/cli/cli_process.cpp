/*
 * Runs the program with fork and execv, its stdout and stderr sent to two temporary files, then
 * waits for it to end and reads both back. With files, a child that prints a lot cannot block on a
 * full pipe while the parent waits.
 */
#include "cli_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace voxtrel::testing {
namespace {
std::string Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}
}  // namespace

ProcessResult RunCli(const std::vector<std::string>& args) {
  char out_path[] = "/tmp/voxtrel-cli-out-XXXXXX";
  char err_path[] = "/tmp/voxtrel-cli-err-XXXXXX";
  int out_fd = mkstemp(out_path);
  int err_fd = mkstemp(err_path);
  ProcessResult result;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    std::vector<char*> argv;
    std::string exe = VOXTREL_CLI_PATH;
    argv.push_back(exe.data());
    std::vector<std::string> copy = args;
    // argv holds pointers into exe and copy, so both must stay alive and unchanged until execv.
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    // Reached only if execv fails. _exit ends the forked copy of the test process without running
    // its exit handlers or flushing its inherited buffers.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A death by signal is reported as shells do: signal 11 gives 139.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  close(out_fd);
  close(err_fd);
  result.out = Slurp(out_path);
  result.err = Slurp(err_path);
  std::remove(out_path);
  std::remove(err_path);
  return result;
}

}  // namespace voxtrel::testing
