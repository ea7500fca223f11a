#pragma once
// Runs voxtrel-cli as a child process and captures what it prints, for the batch-command tests.

#include <string>
#include <vector>

namespace voxtrel::testing {

struct ProcessResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

ProcessResult RunCli(const std::vector<std::string>& args);

}  // namespace voxtrel::testing
