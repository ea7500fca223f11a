#pragma once
// Reading and replacing the statistics files and reports. A file is replaced, never rewritten in place:
// the new contents go to a temporary file in the same folder that is flushed and renamed over the old one,
// so a failed write leaves the groups already saved as they were.
// The writing itself is the text layer's WriteFileAtomically.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace voxtrel::stats {

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path);
bool FileExists(const std::string& path);

// Writes bytes to path by way of a temporary file renamed over it. False (and the old file untouched,
// no temporary left) on any failure.
bool ReplaceFile(const std::string& path, std::span<const uint8_t> bytes);
bool ReplaceFile(const std::string& path, const std::string& bytes);

// The path without the extension of its file name: cut at the last '.' after the last '/', so that a dot
// in a folder name is kept ("/a.b/c.pit" → "/a.b/c", "/a.b/c" → "/a.b/c").
std::string BaseName(const std::string& path);

}  // namespace voxtrel::stats
