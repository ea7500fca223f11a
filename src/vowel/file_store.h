#pragma once
// Whole-file reading and the safe replacement of a file, for the vowel files and their reports.
//
// ReplaceFile writes the new contents to a temporary file in the same folder, flushes it to the disk and
// renames it over the target, so that a failure at any point leaves the old file as it was (and removes the
// temporary one). It stands in for the project-wide atomic file writer until that lands.

#include <optional>
#include <string>
#include <string_view>

namespace voxtrel::vowel {

// The bytes of a regular file, or nothing when it cannot be read (missing, not a regular file, unreadable).
std::optional<std::string> ReadWholeFile(const std::string& path);

bool FileExists(const std::string& path);

// true when the file now holds exactly `bytes`.
bool ReplaceFile(const std::string& path, std::string_view bytes);

// A report (UTF-8 with "\r\n" line ends) as the program writes it: GBK, IPA symbols as their codes.
std::string ReportBytes(std::string_view utf8);
bool WriteReport(const std::string& path, std::string_view utf8);

}  // namespace voxtrel::vowel
