#pragma once
// The vowel reports as the program writes them: GBK text, the IPA symbols as their codes, written by way of
// a new file renamed over the old one (text/atomic_file.h).

#include <string>
#include <string_view>

namespace voxtrel::vowel {

// A report (UTF-8 with "\r\n" line ends) as the program writes it: GBK, IPA symbols as their codes.
std::string ReportBytes(std::string_view utf8);
bool WriteReport(const std::string& path, std::string_view utf8);

}  // namespace voxtrel::vowel
