// Where the program finds its data: the environment, the installed tree beside the binary's folder, a
// resources folder beside the binary, the build's source tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../sound/wav_test_files.h"
#include "text/data_directory.h"

namespace voxtrel {
namespace {

using testing::TempDir;

void MakeData(const std::string& dir) {
  std::filesystem::create_directories(dir + "/menu");
  std::ofstream(dir + "/" + kDataDirectoryMarker) << "menu";
}

TEST(DataDirectory, FirstPlaceThatHoldsTheMenuTable) {
  TempDir t;
  const std::string prefix = t.File("usr"), exe = prefix + "/bin/voxtrel-cli", source = t.File("src/resources");
  std::filesystem::create_directories(prefix + "/bin");
  std::filesystem::create_directories(prefix + "/share/voxtrel");  // empty: passed over
  DataDirectoryPlaces places{"", exe, "../share/voxtrel", source};
  EXPECT_EQ(FindDataDirectory(places), source);

  MakeData(prefix + "/bin/resources");
  EXPECT_EQ(FindDataDirectory(places), prefix + "/bin/resources");
  MakeData(prefix + "/share/voxtrel");
  EXPECT_EQ(FindDataDirectory(places), prefix + "/share/voxtrel");
  places.from_environment = "/somewhere/the/user/named";
  EXPECT_EQ(FindDataDirectory(places), "/somewhere/the/user/named");

  // A binary at the root of the file system, or one whose place is unknown.
  EXPECT_EQ(FindDataDirectory({"", "/voxtrel", "../share/voxtrel", source}), source);
  EXPECT_EQ(FindDataDirectory({"", "", "../share/voxtrel", source}), source);
}

TEST(DataDirectory, ThisBuildFindsItsSourceTree) {
  DataDirectoryPlaces places = ThisProgramDataPlaces();
  places.from_environment.clear();
  EXPECT_EQ(FindDataDirectory(places), std::string(VOXTREL_SOURCE_DIR) + "/resources");
  EXPECT_EQ(places.installed_relative, "../share/voxtrel");
}

}  // namespace
}  // namespace voxtrel
