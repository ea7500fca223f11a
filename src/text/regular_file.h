#pragma once
// Opening a file for reading only when it is a regular file. A named pipe, a device or a folder given as a
// file name would block the program in open(2) or in the first read (a pipe with no writer, /dev/zero
// without end), so these are refused before they are read, and the open itself never waits.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace voxtrel {

// A read-only descriptor of the regular file at `path`, or -1 (errno is EISDIR for a folder, ENODEV for
// anything else that is not a regular file, or the open's own error).
int OpenRegularFileForReading(const std::string& path);

struct RegularFileText {
  std::optional<std::string> bytes;  // nothing when the file is not read
  bool too_large = false;            // the file holds more than the limit
};

// The whole regular file when it holds at most `max_bytes`.
RegularFileText ReadRegularFile(const std::string& path, size_t max_bytes);

// The data files of the areas are far smaller than this; a larger file is none of them.
inline constexpr size_t kLargestDataFileBytes = size_t{64} << 20;
// The same as bytes; nothing when the file is not read or holds more than `max_bytes`.
std::optional<std::vector<uint8_t>> ReadRegularFileBytes(const std::string& path,
                                                         size_t max_bytes = kLargestDataFileBytes);
bool IsRegularFile(const std::string& path);

// The path without the extension of its file name: cut at the last '.' after the last '/', so that a dot
// in a folder name is kept ("/a.b/c.pit" → "/a.b/c", "/a.b/c" → "/a.b/c").
std::string PathWithoutExtension(const std::string& path);
// The path with `extension` (".itn") added when its file name has none: a save dialog's default extension.
std::string WithDefaultExtension(const std::string& path, std::string_view extension);

}  // namespace voxtrel
