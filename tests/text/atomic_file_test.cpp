/*
 * Drives WriteFileAtomically and AtomicFileWriter against real files in a fresh folder for each
 * test, and checks both the returned error and what is left on disk. Failures come from a replaced
 * write function, from special files and from folder permissions. The folder's listing is compared
 * as well, since a temporary file left behind would appear there.
 */
#include "text/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace voxtrel {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so it needs a buffer of its own that may be
    // changed.
    std::string tmpl = (fs::temp_directory_path() / "voxtrel-atomic-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
  }
  void TearDown() override {
    // The write function is shared by the whole process. Without this reset a failing one would
    // reach the next test, even when an assertion ended this one early.
    SetFileWriteFunctionForTesting(nullptr);
    fs::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // The stream is a temporary, so the file is flushed and closed when the statement ends and can
  // be read at once.
  static void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  static std::string Get(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    return names;
  }
  fs::path dir_;
};

TEST_F(AtomicFileTest, ReplacesTheFileKeepingItsPermissionsAndLeavesNoTemporary) {
  const std::string path = Path("take1.wav");
  Put(path, "old contents");
  // 0640 differs from the 0600 mkstemp gives and from the 0644 usual for new files, so a match
  // means the mode was carried over.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileAtomically(path, std::string_view("new")).ok());
  EXPECT_EQ(Get(path), "new");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Names(), std::vector<std::string>{"take1.wav"});

  // A new name is created too; an empty file is a file.
  ASSERT_TRUE(WriteFileAtomically(Path("empty.dat"), std::string_view()).ok());
  EXPECT_TRUE(fs::exists(Path("empty.dat")));
  EXPECT_EQ(fs::file_size(Path("empty.dat")), 0u);
}

// Every write after the first kilobyte fails with the errno the test sets, as a disk that fills up would.
int g_fail_errno = 0;
// Bytes still accepted before writes fail; FailingWrite uses it up.
size_t g_allowed = 0;
// Makes a short write first, then errors. With 1024 allowed, a write of 4096 stores 1024 and
// returns that count, and the attempt at the rest fails with g_fail_errno.
ssize_t FailingWrite(int fd, const void* data, size_t bytes) {
  if (bytes > g_allowed) {
    if (g_allowed == 0) {
      errno = g_fail_errno;
      return -1;
    }
    bytes = g_allowed;
  }
  g_allowed -= bytes;
  return ::write(fd, data, bytes);
}

TEST_F(AtomicFileTest, AFailedWriteKeepsTheOldFileWholeRemovesTheNewOneAndSaysWhy) {
  const struct {
    int errno_value;
    FileWriteError expected;
  } cases[] = {
      {ENOSPC, FileWriteError::kDiskFull},
      {EDQUOT, FileWriteError::kDiskFull},
      {EIO, FileWriteError::kIo},
  };
  const std::string path = Path("take1.wav");
  const std::string old(40'000, 'o');
  Put(path, old);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.errno_value);
    g_fail_errno = c.errno_value;
    // The previous case used this up to 0, so it is set again for each one.
    g_allowed = 1024;
    SetFileWriteFunctionForTesting(&FailingWrite);
    AtomicFileWriter writer(path);
    const std::string chunk(4096, 'n');
    // The results of the single writes are ignored: the writer has to remember the failure and its
    // errno until Commit, however many writes follow.
    for (int i = 0; i < 16; ++i) writer.Write(chunk.data(), chunk.size());
    const FileWriteResult r = writer.Commit();
    EXPECT_EQ(r.error, c.expected);
    EXPECT_EQ(r.errno_value, c.errno_value);
    EXPECT_FALSE(FileWriteErrorText(r.error).empty());
    EXPECT_EQ(Get(path), old);
    // The writer is still in scope here, so Commit itself must have removed the temporary file,
    // not the destructor.
    EXPECT_EQ(Names(), std::vector<std::string>{"take1.wav"});
  }
}

TEST_F(AtomicFileTest, NamesThatCannotBeAFileAreRefusedAndWhatTheyNameIsKept) {
  ASSERT_EQ(::mkfifo(Path("pipe.wav").c_str(), 0600), 0);
  fs::create_directory(Path("folder.wav"));
  // A rename would put a regular file in the pipe's place, so the kind of the target has to be
  // checked beforehand.
  EXPECT_EQ(WriteFileAtomically(Path("pipe.wav"), std::string_view("x")).error, FileWriteError::kNotRegularFile);
  EXPECT_TRUE(fs::is_fifo(Path("pipe.wav")));
  EXPECT_EQ(WriteFileAtomically(Path("folder.wav"), std::string_view("x")).error, FileWriteError::kBadName);
  EXPECT_TRUE(fs::is_directory(Path("folder.wav")));
  EXPECT_EQ(WriteFileAtomically(Path("no/such/folder/a.wav"), std::string_view("x")).error, FileWriteError::kBadName);
  EXPECT_EQ(WriteFileAtomically(Path("ends-in-slash/"), std::string_view("x")).error, FileWriteError::kBadName);
  // The pipe and the folder alone: the refusals left no temporary file.
  EXPECT_EQ(Names().size(), 2u);
}

TEST_F(AtomicFileTest, AFolderThatMayNotBeWrittenIsAPermissionFailure) {
  fs::create_directory(Path("locked"));
  if (::geteuid() == 0) {
    // Root writes into any folder, but not onto a read-only file system.
    if (::mount("tmpfs", Path("locked").c_str(), "tmpfs", MS_RDONLY, "size=16k") != 0) {
      GTEST_SKIP() << "root writes into any folder and cannot mount a read-only one here";
    }
    // The result is kept until after the unmount, because TearDown cannot remove a folder that is
    // still mounted.
    const FileWriteResult r = WriteFileAtomically(Path("locked/a.dat"), std::string_view("new"));
    ::umount(Path("locked").c_str());
    EXPECT_EQ(r.error, FileWriteError::kNoPermission);
    EXPECT_FALSE(FileWriteErrorText(r.error).empty());
    return;
  }
  Put(Path("locked/a.dat"), "old");
  // Without the write bit no new name can be made in the folder, although a.dat itself stays
  // writable. The mode is restored before the checks so that TearDown can empty the folder.
  ASSERT_EQ(::chmod(Path("locked").c_str(), 0500), 0);
  const FileWriteResult r = WriteFileAtomically(Path("locked/a.dat"), std::string_view("new"));
  ::chmod(Path("locked").c_str(), 0700);
  EXPECT_EQ(r.error, FileWriteError::kNoPermission);
  EXPECT_EQ(Get(Path("locked/a.dat")), "old");
}

// Renaming onto the link's own name would replace the link and leave real/a.txt old, so the writer
// must follow the link first.
TEST_F(AtomicFileTest, ALinkStaysALinkAndTheFileItNamesIsReplaced) {
  fs::create_directory(Path("real"));
  Put(Path("real/a.txt"), "old");
  fs::create_symlink(Path("real/a.txt"), Path("link.txt"));
  ASSERT_TRUE(WriteFileAtomically(Path("link.txt"), std::string_view("new")).ok());
  EXPECT_TRUE(fs::is_symlink(Path("link.txt")));
  EXPECT_EQ(Get(Path("real/a.txt")), "new");
}

}  // namespace
}  // namespace voxtrel
