#include "text/config_directory.h"

#include <cstdlib>

namespace voxtrel {

namespace {
bool Absolute(const char* path) { return path && path[0] == '/'; }
}  // namespace

std::string UserConfigDirectory(const char* xdg_config_home, const char* home) {
  if (Absolute(xdg_config_home)) return std::string(xdg_config_home) + "/" + kConfigFolderName;
  if (Absolute(home)) return std::string(home) + "/.config/" + kConfigFolderName;
  return {};
}

std::string UserConfigDirectory() { return UserConfigDirectory(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")); }

}  // namespace voxtrel
