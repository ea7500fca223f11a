#pragma once
// The IPA letters of the program's texts: two-byte codes 0xAAA1 … 0xAAFE, the first row of GBK's
// user-defined area, each standing for one IPA symbol. Vowel-chart labels, label tiers and IPA files store
// the codes; the program shows the symbols.
//
// The row, by second byte (0xAA is the first byte of every code):
//   A1–B6  vowels: ɑ ɐ ɒ ə ɛ ɤ ɯ ɨ ʉ ɵ ø œ ɶ ɘ ɜ ɞ æ ʏ ɝ ᴀ ʊ ᴇ
//   B7–C5  nasals and fricatives: ŋ ɲ ɳ ɱ ɴ ʂ ʐ ɕ ʑ ʃ ʒ θ ð ɣ χ
//   C6–C7  vowels: ɔ ʌ
//   C8–D3  fricatives, laterals, retroflex stops: ʁ ħ ʕ ɦ ɸ β ç ʝ ɬ ɮ ʈ ɖ
//   D4–D7  apical vowels: ɿ ʅ ʮ ʯ
//   D8     vowel: ɪ
//   D9–E2  approximants, taps and trills: ɻ ɹ ɭ ʎ ɾ ɽ ʀ ʋ ɥ ɰ
//   E3     r-coloured vowel: ɚ
//   E4–EA  glottal, palatal, uvular and implosive stops: ʔ ɟ ɡ ɢ ɓ ɗ ɠ
//   EB–F0  affricate ligatures: ʦ ʨ ʧ ʤ ʣ ʥ
//   F1–F9  diacritics and length: ʰ ʷ ʲ ː ˑ ˈ ˌ, combining tilde (nasalised), combining ring below (voiceless)
//   FA–FE  tone letters: ˥ ˦ ˧ ˨ ˩
// The vowel tables of the vowel charts fix eleven of them (ɑ ɛ ɤ æ ʊ ɔ ʌ ɿ ʅ ɪ ɚ); the rest are laid out
// for Mandarin and English transcription. scripts/make_texts.py prints the same table into Ipacode.txt.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace voxtrel {

inline constexpr uint8_t kIpaLeadByte = 0xAA;
inline constexpr uint8_t kIpaFirstTrail = 0xA1;
inline constexpr uint8_t kIpaLastTrail = 0xFE;
inline constexpr int kIpaCodeCount = kIpaLastTrail - kIpaFirstTrail + 1;  // 94

struct IpaCode {
  uint16_t code;        // 0xAAA1 … 0xAAFE
  const char* symbol;   // UTF-8
};

// The whole row in code order.
std::span<const IpaCode> IpaCodeTable();

// The symbol of a code, or "" for a code outside the row.
std::string_view IpaSymbol(uint16_t code);

// A text of the program's files (GBK with IPA codes) as UTF-8: each 0xAA xx pair of the row becomes its
// symbol, the rest is read as GBK. Bytes that are neither count in `replaced` and read as '?'.
std::string IpaTextToUtf8(std::string_view bytes, int* replaced = nullptr);

// The reverse: IPA symbols of the row become their codes, the rest is written as GBK; characters that have
// neither form become '?' and count in `replaced`.
std::string Utf8ToIpaText(std::string_view utf8, int* replaced = nullptr);

}  // namespace voxtrel
