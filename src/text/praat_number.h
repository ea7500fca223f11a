#pragma once
// Numbers in Praat's text files as Praat itself writes them, so that a time or a frequency read back by
// Praat (or by us) is the same double that was written.

#include <string>

namespace voxtrel {

// The shortest of 15, 16 or 17 significant digits that reads back as the same double.
std::string PraatNumber(double v);

}  // namespace voxtrel
