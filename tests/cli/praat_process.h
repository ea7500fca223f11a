#pragma once
// Runs Debian's praat headless on a script, for the tests that move files between voxtrel-cli and Praat.

#include <string>
#include <vector>

#include "../sound/wav_test_files.h"

namespace voxtrel::testing {

bool PraatInstalled();

// Writes the script into `dir`, runs `praat --run` on it with the arguments (absolute paths) and returns
// what it printed; a failed run is a test failure.
std::string RunPraat(const TempDir& dir, const std::string& script, const std::vector<std::string>& args);

}  // namespace voxtrel::testing
