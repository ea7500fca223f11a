#include "text/praat_number.h"

#include <cstdio>
#include <cstdlib>

namespace voxtrel {

std::string PraatNumber(double v) {
  char text[40];
  for (int digits = 15; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    if (std::strtod(text, nullptr) == v) break;
  }
  return text;
}

}  // namespace voxtrel
