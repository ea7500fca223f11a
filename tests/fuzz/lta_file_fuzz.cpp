// .lta files on arbitrary bytes: only a whole 2052-byte file with finite values and a positive rate is
// taken, and what is taken writes back as the bytes it came from.
#include <span>

#include "frame/lta.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace voxtrel::frame;
  const auto file = ReadLtaBytes(std::span<const uint8_t>(data, size));
  if (!file) return 0;
  FUZZ_CHECK(size == kLtaFileBytes);
  const auto again = WriteLtaBytes(*file);
  FUZZ_CHECK(again.size() == size);
  for (size_t i = 0; i < size; ++i) FUZZ_CHECK(again[i] == data[i]);
  (void)CompareLta(file->values, file->values, file->sample_rate);
  return 0;
}
