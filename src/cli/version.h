#pragma once
// voxtrel-cli --version: the program's version and the data directory it found (so that an installed copy
// can be checked for its data in one call).

#include <ostream>

namespace voxtrel::cli {

inline constexpr char kVersionOption[] = "--version";

int PrintVersion(std::ostream& out);

}  // namespace voxtrel::cli
