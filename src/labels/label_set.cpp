/*
 * Carries out the label editor's clicks on one tier. PixelMap converts between samples and screen
 * columns, and nearness to a marker is judged in pixels, so the tolerance looks the same at every
 * zoom. LabelTargetAt turns a click into a point or a segment, which AddLabel and DeleteLabel then
 * act on. Markers must stay ascending, because the searches stop at the first one that fits.
 * Labels refer to markers only by sample position.
 */
#include "labels/label_set.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "labels/label_messages.h"

namespace voxtrel::labels {
namespace {

constexpr int kPlotLeft = 20;

bool EndsAt(const Tier& tier, int32_t sample) {
  return std::any_of(tier.labels.begin(), tier.labels.end(), [&](const LabelRecord& l) { return l.end == sample; });
}

// The first marker within `pixels` of x, or -1.
int MarkerNear(const Tier& tier, int x, const PixelMap& map, int pixels) {
  // The leftmost marker in reach wins, even when another is closer to x.
  for (size_t i = 0; i < tier.markers.size(); ++i) {
    if (std::abs(map.PixelOf(tier.markers[i]) - x) < pixels) return static_cast<int>(i);
  }
  return -1;
}

// The second byte of a GBK character can fall in this range too, so the test only holds when the
// text is walked from its start.
bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

}  // namespace

bool LabelSet::AnyMarker() const {
  return std::any_of(tiers.begin(), tiers.end(), [](const Tier& t) { return !t.markers.empty(); });
}
bool LabelSet::AnyLabel() const {
  return std::any_of(tiers.begin(), tiers.end(), [](const Tier& t) { return !t.labels.empty(); });
}

int PixelMap::PixelOf(int32_t sample) const {
  // With 100 samples per pixel and first_sample = 1000, sample 1250 gives trunc(2.5) + 20 = 22.
  // The clamp keeps far-off samples within what an int can hold.
  const double x = std::trunc((static_cast<double>(sample) - first_sample) / samples_per_pixel) + kPlotLeft;
  return static_cast<int>(std::clamp(x, -1e6, 1e6));
}

int32_t PixelMap::SampleAt(int x) const {
  // Yields the edge of the column, not the sample once drawn there: in the same view column 22
  // gives 1200, not 1250.
  return static_cast<int32_t>(std::trunc((x - kPlotLeft) * samples_per_pixel)) + first_sample;
}

// With markers at 1000 and 5000 and 8000 samples, a click between them gives {1000, 5000}, one
// right of both {5000, 8000}. A tier without markers is one segment over the whole signal.
Segment SegmentAtClick(const Tier& tier, int x, const PixelMap& map, int32_t sample_count) {
  for (size_t i = 0; i < tier.markers.size(); ++i) {
    if (map.PixelOf(tier.markers[i]) > x) return {i == 0 ? 0 : tier.markers[i - 1], tier.markers[i]};
  }
  return {tier.markers.empty() ? 0 : tier.markers.back(), sample_count};
}

ToolResult AddMarker(Tier& tier, int x, const PixelMap& map, int32_t sample_count) {
  if (tier.markers.size() >= kTierSlots) return {false, kTierFull};
  const int32_t s = map.SampleAt(x);
  bool right_of_all = true;
  for (int32_t m : tier.markers) {
    const int d = map.PixelOf(m) - x;
    if (std::abs(d) < kMarkerHitPixels) return {false, kMarkerHere};
    if (d > kMarkerHitPixels) {
      // This marker closes the segment the new one would split. Those after it lie no further
      // left, so the search can stop.
      if (EndsAt(tier, m)) return {false, kLabelInSegment};
      right_of_all = false;
      break;
    }
  }
  // The last segment ends at SampleCount; its label would be split like any other.
  if (right_of_all && EndsAt(tier, sample_count)) return {false, kLabelInSegment};
  tier.markers.push_back(s);
  std::sort(tier.markers.begin(), tier.markers.end());
  return {true, ""};
}

ToolResult DeleteMarker(Tier& tier, int x, const PixelMap& map, bool no_marker_anywhere) {
  if (no_marker_anywhere) return {false, kNoMarkers};
  const int i = MarkerNear(tier, x, map, kMarkerHitPixels);
  // No marker in reach: nothing changes and no refusal is given.
  if (i < 0) return {};
  const int32_t m = tier.markers[static_cast<size_t>(i)];
  // Labels on either side and on the marker itself all hold it, since removing it would leave
  // their bounds without a marker.
  if (std::any_of(tier.labels.begin(), tier.labels.end(),
                  [&](const LabelRecord& l) { return l.start == m || l.end == m; })) {
    return {false, kMarkerHasLabel};
  }
  tier.markers.erase(tier.markers.begin() + i);
  return {true, ""};
}

LabelTarget LabelTargetAt(const Tier& tier, int x, const PixelMap& map, int32_t sample_count) {
  // Markers are tried first, so a click close to one means the point and not the segment beside
  // it.
  const int i = MarkerNear(tier, x, map, kLabelHitPixels);
  if (i >= 0) {
    const int32_t m = tier.markers[static_cast<size_t>(i)];
    return {true, {m, m}};
  }
  return {false, SegmentAtClick(tier, x, map, sample_count)};
}

const char* AddLabelRefusal(const Tier& tier) { return tier.labels.size() >= kTierSlots ? kTierFull : ""; }

ToolResult AddLabel(Tier& tier, const LabelTarget& target, std::string_view text) {
  if (tier.labels.size() >= kTierSlots) return {false, kTierFull};
  // Only a point label may have an empty text.
  if (!target.point && text.empty()) return {};
  tier.labels.push_back({target.segment.start, target.segment.end, CutGbkText(text, kLabelTextBytes)});
  return {true, ""};
}

ToolResult DeleteLabel(Tier& tier, const LabelTarget& target) {
  // Both ends must match exactly; of several labels on the same target, the first in the list
  // goes.
  const auto it = std::find_if(tier.labels.begin(), tier.labels.end(), [&](const LabelRecord& l) {
    return l.start == target.segment.start && l.end == target.segment.end;
  });
  if (it == tier.labels.end()) return {};
  tier.labels.erase(it);
  return {true, ""};
}

std::string CutGbkText(std::string_view text, size_t max_bytes) {
  size_t i = 0;
  while (i < text.size()) {
    // A character is taken whole or not at all: five two-byte characters cut to 9 bytes keep four,
    // 8 bytes. A lead byte at the very end counts as one byte.
    const size_t step = IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    if (i + step > max_bytes) break;
    i += step;
  }
  return std::string(text.substr(0, i));
}

}  // namespace voxtrel::labels
