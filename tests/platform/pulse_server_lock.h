#pragma once
// Serialises the tests that play and record on the private sound server of scripts/test.sh: ctest runs
// tests side by side, and two tests on the one null sink would hear each other through its monitor.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

namespace voxtrel::testing {

class PulseServerLock {
 public:
  PulseServerLock() {
    const char* path = std::getenv("VOXTREL_PULSE_LOCK");
    if (path == nullptr) return;
    fd_ = ::open(path, O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~PulseServerLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  PulseServerLock(const PulseServerLock&) = delete;
  PulseServerLock& operator=(const PulseServerLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace voxtrel::testing
