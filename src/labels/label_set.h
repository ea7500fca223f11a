#pragma once
// The four label tiers of the recording and the rules of the editor's tools.
//
// A tier holds up to 20 markers (sample indices, always ascending) and up to 20 labels in the order they
// were added. A point label sits on one marker (Start = End = the marker); a segment label covers the
// stretch between two neighbouring markers, [marker left of it or 0, marker right of it or SampleCount).
// Texts are the bytes of the files (GBK with the IPA codes of text/ipa_codes.h); a label text holds at
// most 12 bytes, cut before a double-byte character that would not fit whole.
//
// The tools find their marker by pixel, x of a marker s = trunc((s − first) / spp) + 20 (label_view.h):
//   add marker      walk the markers ascending to the first one with |xm − x| < 2 (refused: a marker is
//                   there) or xm − x > 2; that one refuses when it is the End of a label of the tier (the
//                   segment it closes, or a point label on it, would be split). Right of the last marker
//                   the segment is [last, SampleCount): a label ending at SampleCount refuses too.
//                   A marker exactly 2 pixels off is passed over.
//   delete marker   the first marker with |xm − x| < 2; refused while a label starts or ends on it.
//   add label       a marker with |xm − x| < 3: a point label on it (an empty text too); else the segment
//                   of SegmentAtClick, and an empty text adds nothing.
//   delete label    near a marker the first point label on it, else the first label of the segment.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace voxtrel::labels {

inline constexpr int kTierCount = 4;
inline constexpr int kTierSlots = 20;          // markers, and labels, per tier
inline constexpr size_t kLabelTextBytes = 12;  // what the text dialog keeps
inline constexpr int kMarkerHitPixels = 2;     // a marker is "here" when |xm − x| < 2
inline constexpr int kLabelHitPixels = 3;      // a label tool takes the marker when |xm − x| < 3

struct LabelRecord {
  int32_t start = 0;
  int32_t end = 0;
  std::string text;  // file bytes, no terminator
  bool IsPoint() const { return start == end; }
  friend bool operator==(const LabelRecord&, const LabelRecord&) = default;
};

struct Tier {
  std::vector<int32_t> markers;  // ascending
  std::vector<LabelRecord> labels;
  friend bool operator==(const Tier&, const Tier&) = default;
};

struct LabelSet {
  std::array<Tier, kTierCount> tiers;
  bool AnyMarker() const;
  bool AnyLabel() const;
  friend bool operator==(const LabelSet&, const LabelSet&) = default;
};

struct Segment {
  int32_t start = 0;
  int32_t end = 0;
  friend bool operator==(const Segment&, const Segment&) = default;
};

// Where the view puts samples on screen.
struct PixelMap {
  double samples_per_pixel = 1.0;
  int32_t first_sample = 0;
  int PixelOf(int32_t sample) const;
  int32_t SampleAt(int x) const;
};

// The stretch between the markers around a click: the first marker whose pixel lies right of x closes it.
Segment SegmentAtClick(const Tier& tier, int x, const PixelMap& map, int32_t sample_count);

// What a tool did. message is empty when it was accepted (or when the click found nothing to act on,
// changed false); else it is the refusal to show and nothing changed.
struct ToolResult {
  bool changed = false;
  const char* message = "";
};

ToolResult AddMarker(Tier& tier, int x, const PixelMap& map, int32_t sample_count);
// no_marker_anywhere: no tier of the set has a marker (the refusal "没有标志！").
ToolResult DeleteMarker(Tier& tier, int x, const PixelMap& map, bool no_marker_anywhere);

// The label tool's target at a click: a marker (point label) or a segment.
struct LabelTarget {
  bool point = false;
  Segment segment;  // start = end = the marker for a point
};
LabelTarget LabelTargetAt(const Tier& tier, int x, const PixelMap& map, int32_t sample_count);
// Refused while the tier holds 20 labels (asked before the text is asked for).
const char* AddLabelRefusal(const Tier& tier);
// Appends the label with the text cut to 12 bytes; an empty text adds a point label only.
ToolResult AddLabel(Tier& tier, const LabelTarget& target, std::string_view text);
ToolResult DeleteLabel(Tier& tier, const LabelTarget& target);

// The first bytes of a GBK text, at most max_bytes of them, never half a double-byte character.
std::string CutGbkText(std::string_view text, size_t max_bytes);

}  // namespace voxtrel::labels
