// Thrsh.dat on arbitrary files: shorter than its six bytes it gives nothing, otherwise exactly the gain and
// threshold its first six bytes hold, whatever follows.
#include <cstring>

#include "audio/threshold_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace voxtrel;
  static fuzz::InputFile file;
  const std::optional<RecordingLevels> levels = ReadThresholdFile(file.Write(data, size));
  FUZZ_CHECK(levels.has_value() == (size >= 6));
  if (!levels) return 0;
  FUZZ_CHECK(std::memcmp(&levels->gain, data, 4) == 0);
  FUZZ_CHECK(levels->threshold == int16_t(uint16_t(data[4] | data[5] << 8)));
  return 0;
}
