#pragma once
// Reading a whole data file into memory, bounded: a file larger than `limit` bytes is not read.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace voxtrel::frame {

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, size_t limit);

}  // namespace voxtrel::frame
