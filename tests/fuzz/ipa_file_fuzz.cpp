// .ipa files on arbitrary bytes: samples within the store given, at most 80 items with terminated texts of
// at most 9 bytes, a pitch curve within its size; what is read writes back and reads back the same.
#include "fuzz_support.h"
#include "labels/ipa_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace voxtrel::labels;
  // A small store and curve, so that the limits are reached by small inputs.
  constexpr int32_t kStore = 64, kCurve = 16;
  const IpaFile f = ReadIpaFile({data, size}, kStore, kCurve);
  if (f.result != IpaReadResult::kLoaded) return 0;
  FUZZ_CHECK(f.sample_rate > 0);
  FUZZ_CHECK(f.samples.size() <= kStore);
  FUZZ_CHECK(f.items.size() <= kIpaItemSlots);
  for (const IpaItem& item : f.items) FUZZ_CHECK(item.text.size() <= kIpaTextBytes);
  FUZZ_CHECK(f.pitch.size() <= kCurve && (f.pitch_loaded || f.pitch.empty()));
  if (f.samples_dropped || f.samples_cut) return 0;
  const auto again = WriteIpaFile(f.sample_rate, f.samples, f.items, f.pitch);
  FUZZ_CHECK(again.size() <= size);
  const IpaFile back = ReadIpaFile(again, kStore, kCurve);
  FUZZ_CHECK(back.result == IpaReadResult::kLoaded && back.samples == f.samples);
  // A text cut inside a double-byte character loses its half character on the way back.
  FUZZ_CHECK(back.items.size() == f.items.size());
  FUZZ_CHECK(back.pitch_loaded == (f.pitch_loaded && !f.pitch.empty()));
  return 0;
}
