#include "workspace/recent_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "text/config_directory.h"

namespace voxtrel {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<std::string>;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class RecentFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/voxtrel-recent-XXXXXX";
    dir_ = mkdtemp(pattern);
    store_ = dir_ + "/config/voxtrel/" + kRecentFilesName;  // the folders do not exist yet
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string dir_, store_;
};

TEST(RecentFileList, ParsesOnePathPerLineOnceEachAtMostEight) {
  const struct {
    const char* text;
    Paths paths;
  } cases[] = {
      {"", {}},
      {"/a.wav\n/b.wav\n", {"/a.wav", "/b.wav"}},
      {"/a.wav\r\n\r\n/b c.wav", {"/a.wav", "/b c.wav"}},  // CRLF, an empty line, no final line break
      {"/a.wav\n/b.wav\n/a.wav\n", {"/a.wav", "/b.wav"}},
      {"/1\n/2\n/3\n/4\n/5\n/6\n/7\n/8\n/9\n", {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"}},
      {"/1\n/1\n/2\n/3\n/4\n/5\n/6\n/7\n/8\n", {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseRecentFiles(c.text), c.paths) << c.text;
}

TEST(RecentFileList, AFileGoesOnTopOnceAndTheOldestFallsOffAtEight) {
  EXPECT_EQ(WithFileOnTop({"/a", "/b", "/c"}, "/c"), (Paths{"/c", "/a", "/b"}));
  EXPECT_EQ(WithFileOnTop({"/a", "/b"}, "/a"), (Paths{"/a", "/b"}));
  const Paths full{"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"};
  EXPECT_EQ(WithFileOnTop(full, "/9"), (Paths{"/9", "/1", "/2", "/3", "/4", "/5", "/6", "/7"}));
  EXPECT_EQ(WithoutFile(full, "/4"), (Paths{"/1", "/2", "/3", "/5", "/6", "/7", "/8"}));
  EXPECT_EQ(ParseRecentFiles(RecentFilesText(full)), full);
}

TEST(RecentFileList, KeepsPathsAbsoluteAndNormalisedAndRefusesLineBreaks) {
  const std::string here = fs::current_path().string();
  EXPECT_EQ(RecentFileKey("take.wav"), here + "/take.wav");
  EXPECT_EQ(RecentFileKey("/data/x/../ma3.wav"), "/data/ma3.wav");
  EXPECT_EQ(RecentFileKey("/data/./ma3.wav"), "/data/ma3.wav");
  EXPECT_EQ(RecentFileKey("/data/a\nb.wav"), "");
  EXPECT_EQ(RecentFileKey(""), "");
  for (CommandCode code : kRecentFileItems) EXPECT_GE(RecentFileSlot(code), 0);
  EXPECT_EQ(RecentFileSlot(kOpenSound), -1);
}

TEST_F(RecentFilesTest, TheListSurvivesARestartInItsPlainTextFile) {
  {
    RecentFiles recent(store_);
    recent.Load();
    EXPECT_TRUE(recent.paths().empty());  // no file yet
    ASSERT_TRUE(recent.Add("/data/a.wav").ok());
    ASSERT_TRUE(recent.Add("/data/b.wav").ok());
    ASSERT_TRUE(recent.Add("/data/a.wav").ok());
  }
  EXPECT_EQ(Slurp(store_), "/data/a.wav\n/data/b.wav\n");
  RecentFiles again(store_);
  again.Load();
  EXPECT_EQ(again.paths(), (Paths{"/data/a.wav", "/data/b.wav"}));
  ASSERT_TRUE(again.Remove("/data/a.wav").ok());
  EXPECT_EQ(Slurp(store_), "/data/b.wav\n");
}

TEST_F(RecentFilesTest, PutKeepsTheOrderGivenAndTwoWindowsKeepEachOthersFiles) {
  RecentFiles first(store_), second(store_);
  first.Load();
  second.Load();
  ASSERT_TRUE(first.Add("/x.wav").ok());
  // The second window read the list before the first wrote it; its change reads it again.
  ASSERT_TRUE(second.Put(Paths{"/b.wav", "/c.wav", "/x.wav"}).ok());
  EXPECT_EQ(second.paths(), (Paths{"/b.wav", "/c.wav", "/x.wav"}));
  ASSERT_TRUE(first.Add("/a.wav").ok());
  EXPECT_EQ(first.paths(), (Paths{"/a.wav", "/b.wav", "/c.wav", "/x.wav"}));
}

TEST_F(RecentFilesTest, AListWithoutAStoreLastsForTheRun) {
  RecentFiles recent;
  ASSERT_TRUE(recent.Add("/a.wav").ok());
  recent.Load();
  EXPECT_EQ(recent.paths(), (Paths{"/a.wav"}));
  EXPECT_FALSE(fs::exists(dir_ + "/config"));
}

TEST_F(RecentFilesTest, AStoreThatCannotBeWrittenSaysSo) {
  // The config "folder" is a file: nothing can be created under it.
  std::ofstream(dir_ + "/config") << "x";
  RecentFiles recent(store_);
  EXPECT_FALSE(recent.Add("/a.wav").ok());
  EXPECT_EQ(recent.paths(), (Paths{"/a.wav"}));  // still offered in this run
}

TEST_F(RecentFilesTest, TheLastFolderIsTheChosenFilesWhileItIsThere) {
  const std::string store = dir_ + "/config/voxtrel/" + kLastFolderName;
  EXPECT_EQ(LoadLastFolder(store), "");
  fs::create_directories(dir_ + "/sounds");
  ASSERT_TRUE(SaveLastFolder(store, dir_ + "/sounds/../sounds/ma3.wav").ok());
  EXPECT_EQ(LoadLastFolder(store), dir_ + "/sounds");
  fs::remove_all(dir_ + "/sounds");
  EXPECT_EQ(LoadLastFolder(store), "");  // a folder that is gone is not offered
}

TEST(ConfigDirectory, FollowsTheXdgRule) {
  const struct {
    const char* xdg;
    const char* home;
    const char* folder;
  } cases[] = {
      {"/cfg", "/home/u", "/cfg/voxtrel"},
      {nullptr, "/home/u", "/home/u/.config/voxtrel"},
      {"", "/home/u", "/home/u/.config/voxtrel"},
      {"relative/cfg", "/home/u", "/home/u/.config/voxtrel"},  // not absolute: passed over
      {nullptr, nullptr, ""},
      {nullptr, "relative", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UserConfigDirectory(c.xdg, c.home), c.folder) << (c.xdg ? c.xdg : "(unset)");
  }
}

}  // namespace
}  // namespace voxtrel
