#pragma once
// The point chart: the measured or entered vowel points with their marker shapes and chart positions.
//
// Points keep the pixel position computed when they were added, in the coordinates the chart had then
// (points added in hertz stay where they are when later ones are added in Bark), and their formants, so that
// files and statistics can use the frequencies. Each point also remembers its coordinates, so that a file of
// the other coordinates can place it anew (chart_file.h).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "vowel/chart_mapping.h"
#include "vowel/point_measurement.h"

namespace voxtrel::vowel {

inline constexpr int kMaxChartPoints = 199;

enum class MarkerShape : int16_t {
  kCircle = 0,
  kSquare = 1,
  kDiamond = 2,
  kTriangle = 3,
  kInvertedTriangle = 4,
  kCross = 5,  // the mean vowels; not offered for points
};
inline constexpr int kPointShapeCount = 5;

// The limits of a point entered by hand (Hz): 150 ≤ F1 ≤ 1500, 420 ≤ F2 ≤ 4000, F1 < F2.
inline constexpr uint32_t kManualMinF1 = 150, kManualMaxF1 = 1500;
inline constexpr uint32_t kManualMinF2 = 420, kManualMaxF2 = 4000;

struct ChartPoint {
  int16_t x = 0, y = 0;
  int16_t x3 = 0;  // the F3 mark's x; 0 without a mark
  MarkerShape shape = MarkerShape::kCircle;
  float f1 = 0, f2 = 0, f3 = 0;  // Hz; F3 = 0 for a point entered by hand
  Coordinates coordinates = Coordinates::kHertz;
  // The point carries an F3 mark: measured in hertz with F3 above F2.
  bool HasF3Mark() const { return coordinates == Coordinates::kHertz && f3 > f2; }
};

struct VowelChart {
  std::vector<ChartPoint> points;  // PointCount = points.size(), 0 … 199
  MarkerShape current_shape = MarkerShape::kCircle;
  int16_t last_x = 0, last_y = 0, last_x3 = 0;
  int16_t prev_x = 0, prev_y = 0;
  bool connect_points = false;  // the segment chart joins its points
  int16_t reference_f0 = 0;     // Hz, 0 = not yet entered
  bool coordinates_chosen = false;
  Coordinates coordinates = Coordinates::kHertz;  // VowelChartBark
  int mean_vowel_group = 0;                       // the group last chosen in the mean-vowel dialog
};

enum class AddResult { kAdded, kFull, kRejected, kBadValues };

bool ChartFull(const VowelChart& chart);

// The undo and save items are enabled exactly while the chart holds a point.
bool PointItemsEnabled(const VowelChart& chart);

// A measured point: refused when the chart is full, silently rejected outside the acceptance window;
// otherwise placed in the chart's coordinates and stored with the current shape.
AddResult AddMeasuredPoint(VowelChart& chart, const VowelFormants& formants);

// A point entered by hand: checked against the manual limits first (kBadValues), then the chart's room.
AddResult AddManualPoint(VowelChart& chart, uint32_t f1, uint32_t f2);

// Removes the last point; false (and nothing changes) when there is none, so the count never goes below 0.
bool RemoveLastPoint(VowelChart& chart);

void ClearPoints(VowelChart& chart);

// An edit field read as an unsigned integer, the way the dialogs read them: optional blanks, digits, optional
// blanks; nothing for anything else or a value beyond 32 bits.
std::optional<uint32_t> ReadUnsignedField(std::string_view text);

}  // namespace voxtrel::vowel
