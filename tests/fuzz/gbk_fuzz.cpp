// GBK/GB18030 text (report and database files) to UTF-8 on arbitrary bytes, and UTF-8 to GBK on the same
// bytes: what comes out is always well-formed in its encoding, so converting it again replaces nothing, and
// a text within GBK comes back unchanged.
#include <string_view>

#include "fuzz_support.h"
#include "text/gbk.h"

namespace {

bool IsWellFormedUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size() || (n == 2 && c < 0xC2)) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace voxtrel;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const GbkResult utf8 = GbkToUtf8(input);
  FUZZ_CHECK(utf8.replaced >= 0 && size_t(utf8.replaced) <= size);
  FUZZ_CHECK(IsWellFormedUtf8(utf8.text));
  // The reader takes GB18030, of which GBK is a part: what it read re-encodes to GBK unless it held letters
  // beyond GBK, and then each of them is one replacement.
  const GbkResult back = Utf8ToGbk(utf8.text);
  FUZZ_CHECK(back.replaced >= 0 && size_t(back.replaced) <= utf8.text.size());
  const GbkResult again = GbkToUtf8(back.text);
  FUZZ_CHECK(again.replaced == 0);
  if (back.replaced == 0) FUZZ_CHECK(again.text == utf8.text);

  const GbkResult gbk = Utf8ToGbk(input);
  FUZZ_CHECK(gbk.replaced >= 0 && size_t(gbk.replaced) <= size);
  const GbkResult decoded = GbkToUtf8(gbk.text);
  FUZZ_CHECK(decoded.replaced == 0);
  return 0;
}
