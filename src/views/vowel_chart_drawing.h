#pragma once
// Drawing of the vowel charts on a Canvas, from values they are given (vowel/ computes them):
//   - the point chart in the main window below the analysis display: frame (19, 179)–(640, ClientHeight + 10),
//     axes crossing at (320, 200), hertz or relative-Bark ticks, every stored point's marker (and its F3
//     mark in hertz), the Bark definition at x = 670;
//   - the markers: circle, square, diamond, triangle, inverted triangle, and the cross of the mean vowels;
//   - the connection lines of keys L and M (green), the mean vowels with their IPA labels;
//   - the group plot of the vowel statistics in the frame (690, 310)–(910, 530).
// Text is drawn in the band font "宋体" at 16 pixels; vowel labels in the IPA face.

#include <span>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "vowel/mean_vowels.h"
#include "vowel/vowel_chart.h"
#include "vowel/vowel_stats_file.h"

namespace voxtrel {

inline constexpr Rgb kVowelPointRed{200, 0, 0};
inline constexpr Rgb kConnectionGreen{0, 200, 0};
inline constexpr Rgb kGroupFrameYellow{255, 255, 0};

inline constexpr char kChartTitle[] = "声学元音图";
inline constexpr char kBarkTitle[] = "用Bark相对坐标";
inline constexpr char kHertzTitle[] = "及F1-F3 图";
inline constexpr char kBarkDefinition[] = "Bark 定义： Bark(f)=7*log((f/650)+sqrt(f*f/422500+1))";
inline constexpr char kBarkTerms[] = "B0=Bark(参考频率),  B1=Bark(f1),   B2=Bark(f2)";
inline constexpr char kBarkReferenceFormat[] = "参考频率=%d Hz;   纵坐标: B1-B0;  横坐标: B2-B1";

// The pen, brush, font and text colours the vowel pictures start from: black on white, 16-pixel 宋体.
void UseVowelPictureDefaults(Canvas& c);

// The marker of the shape centred at (x, y), in the current pen (the circle filled with the current brush).
// A shape outside the table (from a file) draws as a circle.
void DrawVowelMarker(Canvas& c, vowel::MarkerShape shape, int x, int y);

struct PointChartPicture {
  vowel::Coordinates coordinates = vowel::Coordinates::kHertz;
  std::span<const vowel::ChartPoint> points;
  int client_height = 800;  // ClientHeight
  // Bark coordinates with a reference pitch: the definition lines at x = 670 (drawn once it is known).
  bool bark_definition = false;
  int reference_f0 = 0;
};

void DrawPointChart(Canvas& c, const PointChartPicture& picture);

// Keys L and M: each point with an F3 mark joined to it over ((X + X3)/2, Y + 16), in green.
void DrawConnectionLines(Canvas& c, std::span<const vowel::ChartPoint> points);

// The crosses of the mean vowels (current pen) and their labels at (x − 3, y + 3).
void DrawMeanVowels(Canvas& c, std::span<const vowel::MeanVowelMark> marks);

void DrawGroupPlotFrame(Canvas& c);
// The diamonds of the group means in red, with the names at (x + 6, y − 8) when asked.
void DrawGroupPlotPoints(Canvas& c, std::span<const vowel::GroupSummary> groups,
                         std::span<const vowel::GroupPlotPoint> points, bool with_names);

}  // namespace voxtrel
