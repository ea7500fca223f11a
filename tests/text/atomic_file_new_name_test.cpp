// Files written through a new file renamed over the old one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include <filesystem>
#include <string>

#include "../sound/wav_test_files.h"
#include "text/atomic_file.h"

namespace voxtrel {
namespace {

using testing::TempDir;

// A disk that takes nothing: every write fails.
ssize_t FailingWrite(int, const void*, size_t) {
  errno = EIO;
  return -1;
}

TEST(ReplacedFile, NewContentsOrTheOldFileWhole) {
  TempDir t;
  const std::string path = t.File("report.txt");
  ASSERT_TRUE(WriteFileAtomically(path, std::string_view("old")).ok());
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);  // as a newly created file, not mkstemp's 0600

  SetFileWriteFunctionForTesting(FailingWrite);
  const bool half_written = WriteFileAtomically(path, std::string_view("half")).ok();
  SetFileWriteFunctionForTesting(nullptr);
  EXPECT_FALSE(half_written);
  auto contents = [&] {
    const testing::Bytes bytes = TempDir::Read(path);
    return std::string(bytes.begin(), bytes.end());
  };
  EXPECT_EQ(contents(), "old");
  ASSERT_TRUE(WriteFileAtomically(path, std::string_view("new")).ok());
  EXPECT_EQ(contents(), "new");
  EXPECT_FALSE(WriteFileAtomically(t.File("no/folder/x.txt"), std::string_view("x")).ok());
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1u);  // no temporary file left behind
}

}  // namespace
}  // namespace voxtrel
