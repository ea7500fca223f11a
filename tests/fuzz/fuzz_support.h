#pragma once
// What the fuzz targets share: a check that stops the run with a message (libFuzzer then keeps the input
// as a crash), and a temporary file for readers that take a path.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// A property of an accepted input that does not hold is as much a fault as a crash.
#define FUZZ_CHECK(cond)                                                               \
  do {                                                                                 \
    if (!(cond)) {                                                                     \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);   \
      std::abort();                                                                    \
    }                                                                                  \
  } while (0)

namespace voxtrel::fuzz {

// One file per process, rewritten for every input and removed at exit, in TMPDIR (the test script points it
// at a folder it removes, so a crashed run leaves nothing behind), else /dev/shm, else /tmp.
class InputFile {
 public:
  InputFile() {
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string dir = tmpdir && *tmpdir ? tmpdir : access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = dir + "/voxtrel-fuzz-XXXXXX";
    fd_ = mkstemp(pattern.data());
    if (fd_ < 0) {
      std::perror("mkstemp");
      std::abort();
    }
    path_ = pattern;
  }
  ~InputFile() {
    close(fd_);
    unlink(path_.c_str());
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // The file holds exactly `size` bytes of `data`.
  const std::string& Write(const uint8_t* data, size_t size) {
    FUZZ_CHECK(ftruncate(fd_, 0) == 0);
    size_t done = 0;
    while (done < size) {
      const ssize_t n = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
      FUZZ_CHECK(n > 0);
      done += static_cast<size_t>(n);
    }
    return path_;
  }
  // Extends the file with zero bytes (a hole, so nothing is written) to `size` bytes.
  void ExtendTo(int64_t size) { FUZZ_CHECK(ftruncate(fd_, static_cast<off_t>(size)) == 0); }

  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace voxtrel::fuzz
