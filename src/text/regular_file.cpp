#include "text/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace voxtrel {

int OpenRegularFileForReading(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -1;
  if (!S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
    return -1;
  }
  // The name may have been replaced by a pipe since the stat: open without waiting and look again.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = ENODEV;
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

RegularFileText ReadRegularFile(const std::string& path, size_t max_bytes) {
  RegularFileText result;
  const int fd = OpenRegularFileForReading(path);
  if (fd < 0) return result;
  std::string bytes;
  char chunk[65536];
  // One byte past the limit tells a file that is too large, whatever its size claims (files in /proc
  // claim 0).
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return result;
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<size_t>(n) > max_bytes) {
      ::close(fd);
      result.too_large = true;
      return result;
    }
    bytes.append(chunk, static_cast<size_t>(n));
  }
  ::close(fd);
  result.bytes = std::move(bytes);
  return result;
}

std::optional<std::vector<uint8_t>> ReadRegularFileBytes(const std::string& path, size_t max_bytes) {
  RegularFileText text = ReadRegularFile(path, max_bytes);
  if (!text.bytes) return std::nullopt;
  return std::vector<uint8_t>(text.bytes->begin(), text.bytes->end());
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string PathWithoutExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

std::string WithDefaultExtension(const std::string& path, std::string_view extension) {
  if (PathWithoutExtension(path) != path) return path;
  return path + std::string(extension);
}

}  // namespace voxtrel
