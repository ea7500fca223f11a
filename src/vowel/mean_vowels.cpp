/*
 * Holds fixed tables of mean F1 and F2 values for six groups of speakers and turns a chosen group
 * into marks with pixel positions and text labels. The group selects a table, each row passes a
 * range test, its two frequencies go through the chart's hertz or Bark mapping, and its label code
 * becomes UTF-8. Nothing is stored between calls.
 */
#include "vowel/mean_vowels.h"

#include <array>

#include "text/ipa_codes.h"

namespace voxtrel::vowel {

namespace {
// Both limits are themselves drawn. The values in the six tables run from 270 to 3396 Hz, so no
// present row is dropped; the limits matter when a row is changed or added.
constexpr int kMinDrawnHz = 100, kMaxDrawnHz = 3500;

// Plain letters stay below 0x80 and the IPA codes that follow lie above it, which is how
// MeanVowelLabel tells them apart.
constexpr uint16_t kI = 'i', kU = 'u', kY = 'y', kA = 'a', kO = 'o', kE = 'e';
constexpr uint16_t kRamsHorn = 0xAAA6;       // ɤ
constexpr uint16_t kApicalFront = 0xAAD4;    // ɿ
constexpr uint16_t kApicalBack = 0xAAD5;     // ʅ
constexpr uint16_t kSmallCapitalI = 0xAAD8;  // ɪ
constexpr uint16_t kOpenE = 0xAAA5;          // ɛ
constexpr uint16_t kAsh = 0xAAB1;            // æ
constexpr uint16_t kScriptA = 0xAAA1;        // ɑ
constexpr uint16_t kOpenO = 0xAAC6;          // ɔ
constexpr uint16_t kUpsilon = 0xAAB5;        // ʊ
constexpr uint16_t kTurnedV = 0xAAC7;        // ʌ
constexpr uint16_t kRhoticSchwa = 0xAAE3;    // ɚ

using Table9 = std::array<MeanVowel, 9>;
using Table10 = std::array<MeanVowel, 10>;

// Each row is label, F1, F2. The doubled outer braces belong to std::array and the plain array
// inside it. The array types fix the row count, so adding a vowel means changing the 9 or 10 too.
constexpr Table9 kMandarinMale{{{kI, 283, 2350}, {kU, 351, 454}, {kY, 293, 2110}, {kA, 984, 1157},
                                {kO, 554, 711}, {kRamsHorn, 552, 1044}, {kE, 491, 2110},
                                {kApicalFront, 371, 1360}, {kApicalBack, 372, 1797}}};
constexpr Table9 kMandarinFemale{{{kI, 311, 3396}, {kU, 411, 639}, {kY, 312, 2691}, {kA, 1247, 1364},
                                  {kO, 726, 917}, {kRamsHorn, 726, 1154}, {kE, 613, 2523},
                                  {kApicalFront, 416, 1585}, {kApicalBack, 375, 2129}}};
constexpr Table9 kMandarinChild{{{kI, 392, 3236}, {kU, 564, 807}, {kY, 397, 2725}, {kA, 1192, 1292},
                                 {kO, 849, 1013}, {kRamsHorn, 876, 1037}, {kE, 747, 2555},
                                 {kApicalFront, 441, 1734}, {kApicalBack, 410, 2443}}};
constexpr Table10 kEnglishMale{{{kI, 270, 2290}, {kSmallCapitalI, 390, 1990}, {kOpenE, 530, 1840},
                                {kAsh, 660, 1720}, {kScriptA, 730, 1090}, {kOpenO, 570, 840},
                                {kUpsilon, 440, 1020}, {kU, 300, 870}, {kTurnedV, 640, 1190},
                                {kRhoticSchwa, 490, 1350}}};
constexpr Table10 kEnglishFemale{{{kI, 310, 2790}, {kSmallCapitalI, 430, 2480}, {kOpenE, 610, 2330},
                                  {kAsh, 860, 2050}, {kScriptA, 850, 1220}, {kOpenO, 590, 920},
                                  {kUpsilon, 470, 1160}, {kU, 370, 950}, {kTurnedV, 760, 1400},
                                  {kRhoticSchwa, 500, 1640}}};
constexpr Table10 kEnglishChild{{{kI, 370, 3200}, {kSmallCapitalI, 530, 2730}, {kOpenE, 690, 2610},
                                 {kAsh, 1010, 2320}, {kScriptA, 1030, 1370}, {kOpenO, 680, 1060},
                                 {kUpsilon, 560, 1410}, {kU, 430, 1170}, {kTurnedV, 850, 1590},
                                 {kRhoticSchwa, 560, 1820}}};
}  // namespace

std::span<const MeanVowel> MeanVowels(MeanVowelGroup group) {
  // The tables have static storage, so the returned span stays valid for the whole run, and it
  // hides their different lengths from the caller.
  switch (group) {
    case MeanVowelGroup::kMandarinMale: return kMandarinMale;
    case MeanVowelGroup::kMandarinFemale: return kMandarinFemale;
    case MeanVowelGroup::kMandarinChild: return kMandarinChild;
    case MeanVowelGroup::kEnglishMale: return kEnglishMale;
    case MeanVowelGroup::kEnglishFemale: return kEnglishFemale;
    case MeanVowelGroup::kEnglishChild: return kEnglishChild;
  }
  // Reached when an integer outside 0 … 5 was cast to the group type; the empty span then gives no
  // marks.
  return {};
}

std::string MeanVowelLabel(uint16_t label) {
  // A one-byte label is its own UTF-8 form, so it needs no lookup: 'i' becomes "i", while 0xAAA6
  // goes through the IPA table.
  if (label < 0x80) return std::string(1, static_cast<char>(label));
  return std::string(IpaSymbol(label));
}

std::vector<MeanVowelMark> MeanVowelMarks(MeanVowelGroup group, Coordinates coordinates, int reference_f0,
                                          bool in_point_chart) {
  std::vector<MeanVowelMark> marks;
  for (const MeanVowel& v : MeanVowels(group)) {
    if (v.f1 < kMinDrawnHz || v.f1 > kMaxDrawnHz || v.f2 < kMinDrawnHz || v.f2 > kMaxDrawnHz) continue;
    // The reference pitch counts on a Bark chart alone, and in_point_chart on a hertz chart alone.
    // The zero line must match the chart the marks are laid over, or they would sit 50 pixels too
    // high or low against its points.
    const ChartPosition p = coordinates == Coordinates::kRelativeBark
                                ? BarkPosition(v.f1, v.f2, reference_f0)
                                : HertzPosition(v.f1, v.f2, 0.0, in_point_chart ? kChartZeroY : kOverlayZeroY);
    marks.push_back({p.x, p.y, MeanVowelLabel(v.label)});
  }
  return marks;
}

}  // namespace voxtrel::vowel
