#include "text/gbk.h"

#include <iconv.h>

#include <cerrno>

namespace voxtrel {
namespace {

constexpr char kGb18030[] = "GB18030";

// Converts with iconv; a character that cannot be converted (EILSEQ) or is cut off at the end (EINVAL)
// becomes one '?', and conversion resumes after it. GBK and UTF-8 are both self-synchronising enough
// for a one-byte skip to find the next character.
GbkResult Convert(const char* to, const char* from, std::string_view input) {
  GbkResult result;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    result.text.assign(input);
    return result;
  }
  char* in = const_cast<char*>(input.data());
  size_t in_left = input.size();
  std::string out(input.size() * 2 + 16, '\0');
  size_t used = 0;
  while (in_left > 0) {
    char* out_ptr = out.data() + used;
    size_t out_left = out.size() - used;
    size_t rc = iconv(cd, &in, &in_left, &out_ptr, &out_left);
    used = out.size() - out_left;
    if (rc != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    // GBK writes the euro sign as the single byte 0x80, which GB18030 (read for its wider repertoire) does
    // not accept: take it as GBK means it.
    if (std::string_view(from) == kGb18030 && static_cast<unsigned char>(*in) == 0x80) {
      static constexpr char kEuro[] = "\xE2\x82\xAC";
      if (used + 3 > out.size()) out.resize(out.size() * 2);
      out.replace(used, 3, kEuro, 3);
      used += 3;
      ++in;
      --in_left;
      continue;
    }
    // EILSEQ or EINVAL: replace the offending byte sequence start and go on.
    if (used + 1 > out.size()) out.resize(out.size() * 2);
    out[used++] = '?';
    ++result.replaced;
    // Skip one whole UTF-8 character when the input is UTF-8, else one byte.
    size_t skip = 1;
    if (std::string_view(from) == "UTF-8") {
      while (skip < in_left && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80) ++skip;
    }
    in += skip;
    in_left -= skip;
  }
  iconv_close(cd);
  out.resize(used);
  result.text = std::move(out);
  return result;
}

}  // namespace

GbkResult Utf8ToGbk(std::string_view utf8) { return Convert("GBK", "UTF-8", utf8); }
// Read as GB18030, of which GBK is a part: GBK bytes decode the same, and a text that needs letters beyond
// GBK (the IPA of the shipped index) reads whole.
GbkResult GbkToUtf8(std::string_view gbk) { return Convert("UTF-8", kGb18030, gbk); }

}  // namespace voxtrel
