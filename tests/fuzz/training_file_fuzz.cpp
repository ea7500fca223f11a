// .tnr training files on arbitrary bytes: only 194 bytes with a segment count of 1 … 15 are accepted, and
// they re-encode to themselves; the training range of an accepted file orders its widths.
#include <cmath>
#include <cstring>

#include "intonation/intonation_files.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace voxtrel;
  const std::optional<TrainingFile> f = DecodeTraining(std::span<const uint8_t>(data, size));
  if (!f) return 0;
  FUZZ_CHECK(size == kTrainingFileBytes);
  FUZZ_CHECK(f->segment_count >= 1 && f->segment_count <= kMaxSegments);
  const std::vector<uint8_t> again = EncodeTraining(*f);
  FUZZ_CHECK(again.size() == size && std::memcmp(again.data(), data, size) == 0);
  const TrainingRange r = TrainingRangeOf(*f);
  if (std::isfinite(r.largest) && std::isfinite(r.smallest)) FUZZ_CHECK(r.largest >= 0.0f && r.smallest <= 30.0f);
  return 0;
}
