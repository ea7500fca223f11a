#include "vowel/file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "text/ipa_codes.h"

namespace voxtrel::vowel {

namespace {
// A statistics or chart file is small; anything far larger is not one of ours.
constexpr off_t kLargestReadBytes = 64 * 1024 * 1024;

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
  // O_NONBLOCK: a FIFO given as a data file is refused instead of blocking the program.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kLargestReadBytes) {
    ::close(fd);
    return std::nullopt;
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ReportBytes(std::string_view utf8) { return Utf8ToIpaText(utf8); }

bool WriteReport(const std::string& path, std::string_view utf8) { return ReplaceFile(path, ReportBytes(utf8)); }

}  // namespace voxtrel::vowel
