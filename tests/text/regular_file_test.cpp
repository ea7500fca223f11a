#include "text/regular_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "audio/threshold_file.h"
#include "sound/sound_file_reader.h"

namespace voxtrel {
namespace {

namespace fs = std::filesystem;

// A named pipe no one writes to: every reader must refuse it at once instead of waiting in open(2).
class PipeNamedLikeAFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "voxtrel-fifo-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
    pipe_ = (dir_ / "x.wav").string();
    ASSERT_EQ(::mkfifo(pipe_.c_str(), 0600), 0);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs `read` on another thread; a reader that blocks is released by opening the pipe's other end, so
  // the test fails instead of hanging.
  template <typename Read>
  void ExpectPromptRefusal(Read read) {
    auto result = std::async(std::launch::async, read);
    if (result.wait_for(std::chrono::seconds(1)) != std::future_status::ready) {
      const int fd = ::open(pipe_.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
      ADD_FAILURE() << "the reader blocked on a named pipe";
    }
    EXPECT_TRUE(result.get());
  }

  fs::path dir_;
  std::string pipe_;
};

TEST_F(PipeNamedLikeAFile, EveryReaderRefusesItWithinASecond) {
  ExpectPromptRefusal([&] { return ReadSoundFile(pipe_, false).result == SoundFileResult::kCannotOpen; });
  ExpectPromptRefusal([&] { return ReadNextNumberedFile(pipe_, 11025).result == SoundFileResult::kCannotOpen; });
  ExpectPromptRefusal([&] { return !ReadThresholdFile(pipe_).has_value(); });
  ExpectPromptRefusal([&] { return !ReadRegularFile(pipe_, 100).bytes.has_value(); });
  ExpectPromptRefusal([&] { return OpenRegularFileForReading(pipe_) < 0 && errno == ENODEV; });
}

TEST(RegularFile, DevicesAndFoldersAreRefusedAndTheLimitHolds) {
  EXPECT_FALSE(ReadRegularFile("/dev/zero", 1 << 20).bytes);  // would never end
  EXPECT_FALSE(ReadRegularFile("/dev/null", 1 << 20).bytes);
  EXPECT_FALSE(ReadRegularFile(fs::temp_directory_path().string(), 1 << 20).bytes);

  const fs::path file = fs::temp_directory_path() / ("voxtrel-limit-" + std::to_string(::getpid()));
  std::ofstream(file, std::ios::binary) << std::string(100, 'a');
  EXPECT_EQ(ReadRegularFile(file.string(), 100).bytes, std::string(100, 'a'));
  const RegularFileText over = ReadRegularFile(file.string(), 99);
  EXPECT_FALSE(over.bytes);
  EXPECT_TRUE(over.too_large);
  fs::remove(file);
}

}  // namespace
}  // namespace voxtrel
