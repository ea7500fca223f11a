// The virtual sound device's WAV reader (its microphone file) on arbitrary files: an accepted file has a
// usable format and whole frames.
#include "fuzz_support.h"
#include "platform/wave_pcm_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace voxtrel;
  static fuzz::InputFile file;
  std::string error;
  const std::optional<PcmSound> sound = ReadPcmWavFile(file.Write(data, size), &error);
  if (!sound) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(sound->format.sample_rate > 0);
  FUZZ_CHECK(sound->format.channels == 1 || sound->format.channels == 2);
  FUZZ_CHECK(sound->samples.size() % size_t(sound->format.channels) == 0);
  FUZZ_CHECK(2 * sound->samples.size() <= size);
  return 0;
}
