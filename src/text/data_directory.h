#pragma once
// Where the program's data lives (start picture, menu table, help pages, shipped texts, demo recording):
// the folder named by VOXTREL_DATA_DIR when set; else the installed data folder, found from the running
// binary (<prefix>/bin/voxtrel -> <prefix>/share/voxtrel), so that a package unpacked anywhere finds its
// own data; else a "resources" folder beside the binary; else the source tree's resources/ of this build.
// A candidate counts only when it holds the menu table, so a stray empty folder is passed over.

#include <string>

namespace voxtrel {

inline constexpr char kDataDirectoryEnv[] = "VOXTREL_DATA_DIR";
// The file every data folder holds, relative to it.
inline constexpr char kDataDirectoryMarker[] = "menu/voxtrel.menu";

struct DataDirectoryPlaces {
  std::string from_environment;  // the value of VOXTREL_DATA_DIR, empty when unset
  std::string executable;        // absolute path of the running binary, empty when unknown
  std::string installed_relative;  // the data folder relative to the binary's folder, e.g. "../share/voxtrel"
  std::string source_tree;       // the build's resources/ folder
};

// The first fitting place, in the order above. The environment's folder is taken as given (the user
// named it); when nothing fits, the source tree's folder is returned, so that the caller's message names
// a real candidate.
std::string FindDataDirectory(const DataDirectoryPlaces& places);

// The places of this process: its environment, /proc/self/exe and the folders this build was made with.
DataDirectoryPlaces ThisProgramDataPlaces();
std::string FindDataDirectory();

}  // namespace voxtrel
