#pragma once
// One analysed utterance: its syllables, prosodic segments, pitch ranges and normalised contours, field by
// field as an .itn record stores it (3998 bytes, little-endian). The analysis fills it in place; loading a
// file puts a stored record back into it.
//
// Frames are 10 ms and count from the selection start. Syllable k (0 ... S − 1, S = B − 1) runs from
// syllable_bounds[k] + 1 (from the sentence start for k = 0) to syllable_bounds[k + 1], its voiced part from
// voicing_onsets[k]. Segment g (0 ... G − 1) covers the frames segment_bounds[g] ... segment_bounds[g + 1]
// and the syllables segment_syllables[g] ... segment_syllables[g + 1] − 1.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace voxtrel {

inline constexpr int kMaxSyllables = 29;
inline constexpr int kSyllableBoundCapacity = kMaxSyllables + 1;  // 30
inline constexpr int kMaxSegments = 15;
inline constexpr int kSegmentBoundCapacity = kMaxSegments + 1;  // 16
inline constexpr int kContourPoints = 13;
inline constexpr int kVoicedContourPoints = 9;
// Hz values above this are voiced in the contours; 0 marks an unvoiced point.
inline constexpr float kVoicedHz = 1.0f;
// Starting value of a segment's lowest F0, above any voice.
inline constexpr float kNoLowestF0Hz = 10000.0f;

inline constexpr size_t kIntonationRecordBytes = 3998;

using SegmentFloats = std::array<float, kSegmentBoundCapacity>;

// A computed value as the float32 a record stores: beyond the float range it is infinite, as the hardware's
// conversion would make it (a record read from a file may hold any float, so results can be extreme).
inline float StoredFloat(double v) {
  constexpr double kTop = std::numeric_limits<float>::max();
  if (v > kTop) return std::numeric_limits<float>::infinity();
  if (v < -kTop) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

// A computed coordinate or frame as an int, saturated, NaN as `otherwise`.
inline int SaturatedInt(double v, int otherwise = 0) {
  if (std::isnan(v)) return otherwise;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

struct IntonationRecord {
  int16_t segment_count = 1;  // G
  int16_t bound_count = 1;    // B: syllable_bounds in use, S = B − 1 syllables
  // Carried through loading and saving, not interpreted.
  int16_t reserved_short = 0;
  float reserved_float = 0.0f;
  std::array<int16_t, kSegmentBoundCapacity> segment_syllables{};
  std::array<int16_t, kSegmentBoundCapacity> segment_bounds{};
  std::array<int16_t, kSyllableBoundCapacity> voicing_onsets{};
  std::array<int16_t, kSyllableBoundCapacity> syllable_bounds{};
  SegmentFloats high_hz{}, low_hz{};    // determined range, 0 = not determined
  SegmentFloats max_f0{}, min_f0{};     // extremes of the segment's voiced frames
  SegmentFloats high_st{}, low_st{};    // determined range in semitones above 64 Hz
  std::array<std::array<float, kContourPoints>, kSyllableBoundCapacity> contour13{};
  std::array<std::array<float, kVoicedContourPoints>, kSyllableBoundCapacity> voiced_contour9{};
  std::array<std::array<int16_t, kContourPoints>, kSyllableBoundCapacity> contour_offsets{};

  int SyllableCount() const { return bound_count - 1; }
  int SegmentSyllableCount(int g) const { return segment_syllables[g + 1] - segment_syllables[g]; }
  bool RangeDetermined(int g) const { return high_hz[g] > 0.0f; }

  bool operator==(const IntonationRecord&) const = default;
};

}  // namespace voxtrel
