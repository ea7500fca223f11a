#pragma once
// Text as a JSON string for the batch commands' JSON output: quotes and backslashes escaped, control
// characters as \u00XX; every other byte (UTF-8 included) as it stands.

#include <string>

namespace voxtrel::cli {

std::string JsonString(const std::string& text);

}  // namespace voxtrel::cli
