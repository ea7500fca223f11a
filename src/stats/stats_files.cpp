/*
 * Reads files whole into memory, replaces them through the atomic writer and answers small path
 * questions. Failures come back as an empty optional or false, with no reason given.
 */
#include "stats/stats_files.h"

#include "text/atomic_file.h"

#include <sys/stat.h>

#include <cstdio>

namespace voxtrel::stats {

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::vector<uint8_t> bytes;
  uint8_t block[65536];
  size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, f)) > 0) bytes.insert(bytes.end(), block, block + got);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return bytes;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  // A folder of that name does not count as a file.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReplaceFile(const std::string& path, std::span<const uint8_t> bytes) {
  return WriteFileAtomically(path, bytes).ok();
}

bool ReplaceFile(const std::string& path, const std::string& bytes) {
  return ReplaceFile(path, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

}  // namespace voxtrel::stats
