// Files written through a new file renamed over the old one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../sound/wav_test_files.h"
#include "text/replaced_file.h"

namespace voxtrel {
namespace {

using testing::TempDir;

TEST(ReplacedFile, NewContentsOrTheOldFileWhole) {
  TempDir t;
  const std::string path = t.File("report.txt");
  ASSERT_TRUE(WriteFileReplacing(path, "old"));
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);  // as a newly created file, not mkstemp's 0600

  EXPECT_FALSE(WriteReplacing(path, [](const std::string& temporary) {
    std::ofstream(temporary) << "half";
    return false;
  }));
  auto contents = [&] {
    const testing::Bytes bytes = TempDir::Read(path);
    return std::string(bytes.begin(), bytes.end());
  };
  EXPECT_EQ(contents(), "old");
  ASSERT_TRUE(WriteFileReplacing(path, "new"));
  EXPECT_EQ(contents(), "new");
  EXPECT_FALSE(WriteFileReplacing(t.File("no/folder/x.txt"), "x"));
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1u);  // no temporary file left behind
}

}  // namespace
}  // namespace voxtrel
