// .con files on arbitrary bytes: the count is checked against the bytes before a point is read; at most
// 200 points are kept, and the report of what was read is made without reading past it.
#include <span>

#include "frame/consonant.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace voxtrel::frame;
  const auto points = ReadConsonantBytes(std::span<const uint8_t>(data, size));
  if (!points) return 0;
  FUZZ_CHECK(points->size() <= static_cast<size_t>(kConsonantMaxFrames));
  FUZZ_CHECK(2 + points->size() * 16 <= size);
  (void)ConsonantReport(*points);
  return 0;
}
