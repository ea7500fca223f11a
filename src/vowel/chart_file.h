#pragma once
// Vowel-chart files (.vch) and their report VchDt.txt.
//
// Layout (little-endian):
//   relative Bark:  i16 −1, i16 ReferenceF0, i16 N, N × {i16 X, i16 Y, f32 F1, f32 F2}       (12 bytes)
//   hertz:          i16 N, N × {i16 X, i16 Y, i16 X3, f32 F1, f32 F2, f32 F3}                  (18 bytes)
// The records hold no marker shape (the files of 12- and 18-byte points have no room for one): points read
// from a file are circles.
// A file that starts with −1 is a Bark chart; any other first value is the count of a hertz chart.
// A reader refuses a negative count and a count of more points than the file holds; of a file with more
// than 199 points the first 199 are read. A Bark chart carries no F3: its points read with F3 = 0 and no
// F3 mark.
//
// Saving writes every point in the file's coordinates: a point added in the other coordinates is placed
// anew from its formants (a Bark file cannot keep the F3 of a point measured in hertz; the F1–F2 position
// it gets is that of the Bark chart).
//
// VchDt.txt:
//   Bark:  "\r\n 使用 Bark 相对坐标：Bark(f)=7*log((f/650.)+sqrt(f*f/422500.+1))\r\n\t\t  参考音高F0=%d, B0=%4.2f\r\n "
//          "\r\n 点序号      F1(Hz)       B1      F2(Hz)        B2\r\n"
//          per point "%4d       %6.1f     %6.2f     %6.1f     %6.2f\r\n" (number from 1, F1, Bark(F1), F2, Bark(F2))
//   hertz: "\r\n 点序号      F1(Hz)      F2(Hz)      F3(Hz)\r\n"
//          per point "%4d       %6.1f       %6.1f       %6.1f\r\n"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vowel/vowel_chart.h"

namespace voxtrel::vowel {

inline constexpr int16_t kBarkChartMarker = -1;
inline constexpr size_t kBarkPointBytes = 12;
inline constexpr size_t kHertzPointBytes = 18;

struct ChartFileContents {
  Coordinates coordinates = Coordinates::kHertz;
  int16_t reference_f0 = 0;  // Bark charts only
  std::vector<ChartPoint> points;
};

// The points of the chart as a file of the given coordinates (normally the chart's own).
std::string EncodeChartFile(const VowelChart& chart, Coordinates file_coordinates);

std::optional<ChartFileContents> DecodeChartFile(std::string_view bytes);

// The points whose F3 a file of these coordinates cannot keep (measured F3 saved in a Bark file), so that
// the save can say so (kBarkFileDropsF3) before it writes.
int PointsLosingF3(const VowelChart& chart, Coordinates file_coordinates);

// Loading replaces every point. take_coordinates (showing a saved chart): the chart takes the file's
// coordinates and is not asked for them again; otherwise (showing its data) it keeps its coordinates. A Bark
// file sets the reference pitch either way.
void LoadChartFile(VowelChart& chart, const ChartFileContents& file, bool take_coordinates);

std::string ChartReport(const ChartFileContents& file);

}  // namespace voxtrel::vowel
