#include "praat_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace voxtrel::testing {

bool PraatInstalled() { return std::system("command -v praat >/dev/null 2>&1") == 0; }

std::string RunPraat(const TempDir& dir, const std::string& script, const std::vector<std::string>& args) {
  const std::string path = dir.File("script.praat");
  std::ofstream(path) << script;
  std::string command = "praat --run '" + path + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " 2>&1";
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    EXPECT_EQ(pclose(p), 0) << command << "\n" << out;
  } else {
    ADD_FAILURE() << "cannot run " << command;
  }
  return out;
}

}  // namespace voxtrel::testing
