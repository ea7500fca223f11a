#pragma once
// Whole-file reading and the safe replacement of a file, for the vowel files and their reports.
//
// ReplaceFile is the statistics files' own (stats/stats_files.h), over the project's atomic file writer: a
// new file beside the target, flushed and renamed over it, so that a failure leaves the old file as it was.

#include <optional>
#include <string>
#include <string_view>

#include "stats/stats_files.h"

namespace voxtrel::vowel {

// The bytes of a regular file, or nothing when it cannot be read (missing, not a regular file, unreadable).
std::optional<std::string> ReadWholeFile(const std::string& path);

bool FileExists(const std::string& path);

// true when the file now holds exactly `bytes`.
using stats::ReplaceFile;

// A report (UTF-8 with "\r\n" line ends) as the program writes it: GBK, IPA symbols as their codes.
std::string ReportBytes(std::string_view utf8);
bool WriteReport(const std::string& path, std::string_view utf8);

}  // namespace voxtrel::vowel
