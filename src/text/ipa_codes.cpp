/*
 * Translates between GBK bytes holding IPA codes and UTF-8, with one table serving both
 * directions. Both converters remember where the current run of ordinary text began; on meeting an
 * IPA symbol they pass that run to the GBK functions, append the symbol's other form and begin a
 * new run after it. What is left at the end is converted last. Decoding finds a symbol by its
 * position in the table, encoding by a search through it.
 */
#include "text/ipa_codes.h"

#include <array>

#include "text/gbk.h"

namespace voxtrel {

namespace {

// Entry i must hold code 0xAAA1 + i without gaps, because IpaSymbol indexes by the second byte and
// does not look at the code field. For 0xAAB7 the index is 0xB7 - 0xA1 = 22, the entry of ŋ.
constexpr std::array<IpaCode, kIpaCodeCount> kTable{{
    {0xAAA1, "ɑ"}, {0xAAA2, "ɐ"}, {0xAAA3, "ɒ"}, {0xAAA4, "ə"}, {0xAAA5, "ɛ"}, {0xAAA6, "ɤ"},
    {0xAAA7, "ɯ"}, {0xAAA8, "ɨ"}, {0xAAA9, "ʉ"}, {0xAAAA, "ɵ"}, {0xAAAB, "ø"}, {0xAAAC, "œ"},
    {0xAAAD, "ɶ"}, {0xAAAE, "ɘ"}, {0xAAAF, "ɜ"}, {0xAAB0, "ɞ"}, {0xAAB1, "æ"}, {0xAAB2, "ʏ"},
    {0xAAB3, "ɝ"}, {0xAAB4, "ᴀ"}, {0xAAB5, "ʊ"}, {0xAAB6, "ᴇ"},
    {0xAAB7, "ŋ"}, {0xAAB8, "ɲ"}, {0xAAB9, "ɳ"}, {0xAABA, "ɱ"}, {0xAABB, "ɴ"}, {0xAABC, "ʂ"},
    {0xAABD, "ʐ"}, {0xAABE, "ɕ"}, {0xAABF, "ʑ"}, {0xAAC0, "ʃ"}, {0xAAC1, "ʒ"}, {0xAAC2, "θ"},
    {0xAAC3, "ð"}, {0xAAC4, "ɣ"}, {0xAAC5, "χ"},
    {0xAAC6, "ɔ"}, {0xAAC7, "ʌ"},
    {0xAAC8, "ʁ"}, {0xAAC9, "ħ"}, {0xAACA, "ʕ"}, {0xAACB, "ɦ"}, {0xAACC, "ɸ"}, {0xAACD, "β"},
    {0xAACE, "ç"}, {0xAACF, "ʝ"}, {0xAAD0, "ɬ"}, {0xAAD1, "ɮ"}, {0xAAD2, "ʈ"}, {0xAAD3, "ɖ"},
    {0xAAD4, "ɿ"}, {0xAAD5, "ʅ"}, {0xAAD6, "ʮ"}, {0xAAD7, "ʯ"},
    {0xAAD8, "ɪ"},
    {0xAAD9, "ɻ"}, {0xAADA, "ɹ"}, {0xAADB, "ɭ"}, {0xAADC, "ʎ"}, {0xAADD, "ɾ"}, {0xAADE, "ɽ"},
    {0xAADF, "ʀ"}, {0xAAE0, "ʋ"}, {0xAAE1, "ɥ"}, {0xAAE2, "ɰ"},
    {0xAAE3, "ɚ"},
    {0xAAE4, "ʔ"}, {0xAAE5, "ɟ"}, {0xAAE6, "ɡ"}, {0xAAE7, "ɢ"}, {0xAAE8, "ɓ"}, {0xAAE9, "ɗ"},
    {0xAAEA, "ɠ"},
    {0xAAEB, "ʦ"}, {0xAAEC, "ʨ"}, {0xAAED, "ʧ"}, {0xAAEE, "ʤ"}, {0xAAEF, "ʣ"}, {0xAAF0, "ʥ"},
    {0xAAF1, "ʰ"}, {0xAAF2, "ʷ"}, {0xAAF3, "ʲ"}, {0xAAF4, "ː"}, {0xAAF5, "ˑ"}, {0xAAF6, "ˈ"},
    {0xAAF7, "ˌ"}, {0xAAF8, "\xCC\x83"}, {0xAAF9, "\xCC\xA5"},
    {0xAAFA, "˥"}, {0xAAFB, "˦"}, {0xAAFC, "˧"}, {0xAAFD, "˨"}, {0xAAFE, "˩"},
}};

bool InRow(uint8_t lead, uint8_t trail) {
  return lead == kIpaLeadByte && trail >= kIpaFirstTrail && trail <= kIpaLastTrail;
}

// The length of the UTF-8 character that starts with byte c (1 for a stray byte).
size_t Utf8Length(unsigned char c) {
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

// A symbol of the row that starts utf8 at i, the longest match (a letter followed by a combining mark is
// two symbols, each matched on its own).
const IpaCode* SymbolAt(std::string_view utf8, size_t i) {
  const size_t n = Utf8Length(static_cast<unsigned char>(utf8[i]));
  // substr would silently shorten a character cut off at the end of the text, so it is refused
  // first.
  if (i + n > utf8.size()) return nullptr;
  const std::string_view c = utf8.substr(i, n);
  for (const IpaCode& e : kTable) {
    if (c == e.symbol) return &e;
  }
  return nullptr;
}

}  // namespace

std::span<const IpaCode> IpaCodeTable() { return kTable; }

std::string_view IpaSymbol(uint16_t code) {
  const auto lead = static_cast<uint8_t>(code >> 8);
  const auto trail = static_cast<uint8_t>(code & 0xFF);
  if (!InRow(lead, trail)) return {};
  return kTable[trail - kIpaFirstTrail].symbol;
}

// For the bytes 61 AA A4 62, "a" is flushed at i = 1, ə is appended, the run restarts at 3, and
// the last flush adds "b".
std::string IpaTextToUtf8(std::string_view bytes, int* replaced) {
  std::string out;
  int bad = 0;
  size_t run = 0;  // start of the GBK run not yet converted
  auto flush = [&](size_t end) {
    if (end > run) {
      const GbkResult r = GbkToUtf8(bytes.substr(run, end - run));
      out += r.text;
      bad += r.replaced;
    }
  };
  size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<uint8_t>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    // Stepping over whole pairs keeps a second byte from being taken for a lead: in B0 AA A1 A1
    // the middle AA A1 is not a code.
    if (i + 1 < bytes.size() && InRow(c, static_cast<uint8_t>(bytes[i + 1]))) {
      flush(i);
      out += IpaSymbol(static_cast<uint16_t>(c << 8 | static_cast<uint8_t>(bytes[i + 1])));
      i += 2;
      run = i;
      continue;
    }
    // Another two-byte character (or a four-byte GB18030 one) stays in the run.
    i += (i + 1 < bytes.size()) ? 2 : 1;
  }
  flush(bytes.size());
  // The count is set, not added to, so a caller converting several texts must sum the counts
  // itself.
  if (replaced != nullptr) *replaced = bad;
  return out;
}

std::string Utf8ToIpaText(std::string_view utf8, int* replaced) {
  std::string out;
  int bad = 0;
  size_t run = 0;
  auto flush = [&](size_t end) {
    if (end > run) {
      const GbkResult r = Utf8ToGbk(utf8.substr(run, end - run));
      out += r.text;
      bad += r.replaced;
    }
  };
  size_t i = 0;
  while (i < utf8.size()) {
    // The table is asked before GBK, so a symbol in it gets its row code even if GBK has a form
    // for it.
    const IpaCode* e = SymbolAt(utf8, i);
    const size_t n = Utf8Length(static_cast<unsigned char>(utf8[i]));
    if (e == nullptr) {
      // For a character cut off at the end this can pass the size; the loop then stops and the
      // final flush still takes its bytes.
      i += n;
      continue;
    }
    flush(i);
    out += static_cast<char>(e->code >> 8);
    out += static_cast<char>(e->code & 0xFF);
    i += n;
    run = i;
  }
  flush(utf8.size());
  if (replaced != nullptr) *replaced = bad;
  return out;
}

}  // namespace voxtrel
