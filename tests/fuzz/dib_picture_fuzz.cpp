// The .bmp reader on arbitrary bytes, then the conversion the start screen draws from: an accepted picture
// must hold every pixel row its header promises.
#include <vector>

#include "workspace/dib_picture.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace voxtrel;
  const std::vector<uint8_t> bytes(data, data + size);
  DibPicture picture;
  const bool loaded = picture.LoadFromBytes(bytes);
  FUZZ_CHECK(loaded == !picture.empty());
  if (!loaded) {
    FUZZ_CHECK(!picture.error().empty());
    return 0;
  }
  FUZZ_CHECK(picture.width() > 0 && picture.height() > 0);
  FUZZ_CHECK(picture.palette().size() <= 256);
  const int64_t rows_bytes = DibPicture::RowStride(picture.header().bit_count, picture.width()) * picture.height();
  FUZZ_CHECK(int64_t(picture.pixels().size()) == rows_bytes);
  FUZZ_CHECK(picture.pixels().size() <= size);
  const std::vector<uint8_t> rgb = picture.ToRgbTopDown();
  FUZZ_CHECK(rgb.size() == size_t(picture.width()) * size_t(picture.height()) * 3);
  return 0;
}
