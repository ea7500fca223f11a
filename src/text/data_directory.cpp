/*
 * Gathers the candidate folders of the running process, then tries them in order of priority.
 * Gathering is separate from choosing, so the choice can be run on any set of places; only the two
 * candidates derived from the executable's path are checked on disk.
 */
#include "text/data_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#ifndef VOXTREL_INSTALL_DATA_RELATIVE
#define VOXTREL_INSTALL_DATA_RELATIVE "../share/voxtrel"
#endif

namespace voxtrel {

namespace {

// The marker must be a regular file; stat follows links, so a link to one counts.
bool HoldsData(const std::string& dir) {
  struct stat st {};
  return !dir.empty() && ::stat((dir + "/" + kDataDirectoryMarker).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// "/usr/bin" + "../share/voxtrel" -> "/usr/share/voxtrel": the ".." steps are taken on the text, as the
// binary's own folder is a real path already.
std::string Join(std::string folder, const std::string& relative) {
  // Each leading "../" drops one folder. From "/bin" a single step gives "/", which is why the
  // return below avoids a double slash.
  size_t at = 0;
  while (relative.compare(at, 3, "../") == 0) {
    folder = FolderOf(folder);
    at += 3;
  }
  const std::string rest = relative.substr(at);
  if (rest.empty()) return folder;
  return folder == "/" ? "/" + rest : folder + "/" + rest;
}

}  // namespace

std::string FindDataDirectory(const DataDirectoryPlaces& places) {
  // Returned without the marker check, so a wrong setting is not silently replaced by another
  // folder.
  if (!places.from_environment.empty()) return places.from_environment;
  if (!places.executable.empty()) {
    const std::string bin = FolderOf(places.executable);
    if (!places.installed_relative.empty()) {
      const std::string installed = Join(bin, places.installed_relative);
      if (HoldsData(installed)) return installed;
    }
    const std::string beside = bin + "/resources";
    if (HoldsData(beside)) return beside;
  }
  return places.source_tree;
}

DataDirectoryPlaces ThisProgramDataPlaces() {
  DataDirectoryPlaces places;
  if (const char* dir = std::getenv(kDataDirectoryEnv); dir && *dir) places.from_environment = dir;
  char exe[PATH_MAX];
  // readlink writes no terminating zero, so the string is built from the returned length; on
  // failure the executable stays empty and its candidates are skipped.
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) places.executable.assign(exe, static_cast<size_t>(n));
  places.installed_relative = VOXTREL_INSTALL_DATA_RELATIVE;
  places.source_tree = VOXTREL_DATA_DIR;
  return places;
}

std::string FindDataDirectory() { return FindDataDirectory(ThisProgramDataPlaces()); }

}  // namespace voxtrel
