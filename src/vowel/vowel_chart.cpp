/*
 * Keeps the list of vowel points and the rules for adding and removing them. A measured or typed
 * pair of formants is checked, mapped to pixels in the chart's present coordinates and appended
 * through one shared step, which also updates the last and previous positions. Text from an edit
 * field is parsed separately, before the values reach the manual check.
 */
#include "vowel/vowel_chart.h"

#include <algorithm>
#include <limits>

namespace voxtrel::vowel {

namespace {
// Clamped first, since a plain cast would wrap 40000 to a negative pixel; it becomes 32767.
int16_t Pixel(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

void Store(VowelChart& chart, double f1, double f2, double f3) {
  const ChartPosition p = ChartPositionOf(chart.coordinates, f1, f2, f3, chart.reference_f0);
  // The previous position must be saved before the new one overwrites it.
  chart.prev_x = chart.last_x;
  chart.prev_y = chart.last_y;
  chart.last_x = Pixel(p.x);
  chart.last_y = Pixel(p.y);
  // Without an F3 mark the chart keeps the x of the last mark it had, while the point itself gets
  // 0.
  if (p.has_f3_mark) chart.last_x3 = Pixel(p.x3);
  ChartPoint point;
  point.x = chart.last_x;
  point.y = chart.last_y;
  point.x3 = p.has_f3_mark ? Pixel(p.x3) : int16_t{0};
  point.shape = chart.current_shape;
  point.f1 = static_cast<float>(f1);
  point.f2 = static_cast<float>(f2);
  point.f3 = static_cast<float>(f3);
  point.coordinates = chart.coordinates;
  chart.points.push_back(point);
}
}  // namespace

bool ChartFull(const VowelChart& chart) { return chart.points.size() >= kMaxChartPoints; }

bool PointItemsEnabled(const VowelChart& chart) { return !chart.points.empty(); }

AddResult AddMeasuredPoint(VowelChart& chart, const VowelFormants& formants) {
  // Room is tested first, so a full chart answers kFull even for formants that would be rejected.
  if (ChartFull(chart)) return AddResult::kFull;
  if (!Accepted(formants)) return AddResult::kRejected;
  Store(chart, formants.f1(), formants.f2(), formants.f3());
  return AddResult::kAdded;
}

AddResult AddManualPoint(VowelChart& chart, uint32_t f1, uint32_t f2) {
  // The two ranges overlap from 420 to 1500, so the order needs its own test: F1 = 900 with F2 =
  // 800 is within both ranges but refused.
  if (f1 < kManualMinF1 || f1 > kManualMaxF1 || f2 < kManualMinF2 || f2 > kManualMaxF2 || f1 >= f2) {
    return AddResult::kBadValues;
  }
  if (ChartFull(chart)) return AddResult::kFull;
  Store(chart, f1, f2, 0.0);
  return AddResult::kAdded;
}

bool RemoveLastPoint(VowelChart& chart) {
  if (chart.points.empty()) return false;
  chart.points.pop_back();
  return true;
}

void ClearPoints(VowelChart& chart) { chart.points.clear(); }

std::optional<uint32_t> ReadUnsignedField(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const size_t digits = i;
  uint64_t v = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    v = v * 10 + static_cast<uint64_t>(text[i] - '0');
    // Testing after each digit keeps v within 32 bits, so the next multiplication cannot overflow
    // 64 bits however long the text is.
    if (v > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    ++i;
  }
  // No digit was read: an empty field, blanks alone or a sign give nothing, not 0.
  if (i == digits) return std::nullopt;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  // Anything left over refuses the whole field, so "12 3" is not read as 12.
  if (i != text.size()) return std::nullopt;
  return static_cast<uint32_t>(v);
}

}  // namespace voxtrel::vowel
