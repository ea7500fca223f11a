#pragma once
// Writing a file so that a failure never leaves a half-written one: the bytes go to a new file in the same
// folder, which is flushed and then renamed over the old one; on any failure the new file is removed and
// the old one stays as it was. (A shared helper of the same contract is coming to the text layer; this one
// keeps the intonation files safe until then.)

#include <cstdint>
#include <span>
#include <string>

namespace voxtrel {

bool ReplaceFileContents(const std::string& path, std::span<const uint8_t> bytes);
bool ReplaceFileContents(const std::string& path, const std::string& bytes);

}  // namespace voxtrel
