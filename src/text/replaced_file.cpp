/*
 * Builds the new contents in a temporary file beside the target, so that the rename stays within
 * one folder and swaps the contents in one step; a failure after the temporary exists removes it.
 */
#include "text/replaced_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace voxtrel {

namespace {

constexpr char kTemporarySuffix[] = ".new-XXXXXX";

mode_t NewFileMode() {
  // The umask can be read only by setting it, so it is put back at once; 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool WriteReplacing(const std::string& path, const std::function<bool(const std::string& temporary)>& write) {
  if (path.empty()) return false;
  std::string pattern = path + kTemporarySuffix;
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  // mkstemp creates the file with mode 0600, which the rename would otherwise carry over to the
  // target.
  const bool mode_set = ::fchmod(fd, NewFileMode()) == 0;
  ::close(fd);
  const std::string temporary(name.data());
  const bool ok = mode_set && write(temporary) && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes) {
  return WriteReplacing(path, [bytes](const std::string& temporary) {
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return false;
    // Each later step runs even after a failure, so the file gets closed and ok stays false.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(::fileno(f)) == 0 && ok;
    return std::fclose(f) == 0 && ok;
  });
}

}  // namespace voxtrel
