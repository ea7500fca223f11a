// Thrsh.dat on arbitrary files: shorter than its six bytes, or with a gain that is not a finite number, it
// gives nothing; otherwise exactly the gain and threshold its first six bytes hold, whatever follows.
#include <bit>
#include <cmath>
#include <cstring>

#include "audio/threshold_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace voxtrel;
  static fuzz::InputFile file;
  const std::optional<RecordingLevels> levels = ReadThresholdFile(file.Write(data, size));
  const bool finite_gain = size >= 4 && std::isfinite(std::bit_cast<float>(uint32_t(data[0] | data[1] << 8 |
                                                                                     data[2] << 16 | uint32_t(data[3]) << 24)));
  FUZZ_CHECK(levels.has_value() == (size >= 6 && finite_gain));
  if (!levels) return 0;
  FUZZ_CHECK(std::memcmp(&levels->gain, data, 4) == 0);
  FUZZ_CHECK(levels->threshold == int16_t(uint16_t(data[4] | data[5] << 8)));
  return 0;
}
