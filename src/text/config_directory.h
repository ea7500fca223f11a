#pragma once
// Where the program keeps what it remembers for the user between runs (the recent files, the last folder
// of the file dialogs, the live pitch trace and its model voice): $XDG_CONFIG_HOME/voxtrel, or
// ~/.config/voxtrel when XDG_CONFIG_HOME is unset, empty or not an absolute path (the XDG base-directory
// rule).

#include <string>

namespace voxtrel {

inline constexpr char kConfigFolderName[] = "voxtrel";

// The folder for these values of XDG_CONFIG_HOME and HOME (either may be null); empty when neither gives an
// absolute path, and then nothing is remembered.
std::string UserConfigDirectory(const char* xdg_config_home, const char* home);
// The same from this process's environment.
std::string UserConfigDirectory();

}  // namespace voxtrel
