#pragma once
// Published mean positions of the main vowels of Mandarin and English speakers, to compare a chart with.
//
// Labels are one-byte letters or IPA codes of text/ipa_codes.h. A vowel is drawn when both its F1 and F2
// lie within 100 … 3500 Hz, as a cross with its label at (x − 3, y + 3); on a hertz chart by the hertz
// mapping (200 Hz at y = 220 on the point chart, 170 elsewhere), on a Bark chart by the Bark mapping with the
// chart's reference pitch. They are not points of the chart.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "vowel/chart_mapping.h"

namespace voxtrel::vowel {

enum class MeanVowelGroup : int {
  kMandarinMale = 0,
  kMandarinFemale = 1,
  kMandarinChild = 2,
  kEnglishMale = 3,
  kEnglishFemale = 4,
  kEnglishChild = 5,
};
inline constexpr int kMeanVowelGroupCount = 6;

struct MeanVowel {
  uint16_t label;  // a letter (< 0x80) or an IPA code
  int f1, f2;      // Hz
};

std::span<const MeanVowel> MeanVowels(MeanVowelGroup group);

// The label as the program shows it (UTF-8).
std::string MeanVowelLabel(uint16_t label);

struct MeanVowelMark {
  int x = 0, y = 0;
  std::string label;  // UTF-8
};

// in_point_chart: the main window is in the point-chart mode (200 Hz at y = 220; else 170) — hertz only.
std::vector<MeanVowelMark> MeanVowelMarks(MeanVowelGroup group, Coordinates coordinates, int reference_f0,
                                          bool in_point_chart);

}  // namespace voxtrel::vowel
