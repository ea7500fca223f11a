/*
 * Keeps a record's prosodic segments in step with its pitch track. The click tools turn a column
 * into a frame, change segment_bounds, and recompute the extremes, which depend on the bounds. A
 * record with G segments holds G + 1 ascending bounds, the outer two being the sentence's start
 * and end. The edits do not touch segment_syllables or contour_offsets; a caller that needs those
 * must run UpdateSegmentSyllables and UpdateContourOffsets afterwards.
 */
#include "intonation/segments.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dsp/semitones.h"

namespace voxtrel {
namespace {

bool VoicedPeriod(float period) { return period > 1.0f; }

float PeriodAt(const SentencePitch& pitch, int i) {
  return i >= 0 && i < static_cast<int>(pitch.period.size()) ? pitch.period[static_cast<size_t>(i)] : 0.0f;
}

bool SegmentHasVoice(const SentencePitch& pitch, int from, int to) {
  for (int i = std::max(from, 0); i <= std::min(to, pitch.LastFrame()); ++i) {
    if (pitch.f0[static_cast<size_t>(i)] > kVoicedHz) return true;
  }
  return false;
}

// A bound frame belongs to the segment on its left. Bounds 10, 40, 80 mean frames 10 ... 40 and 41
// ... 80, so no frame counts twice.
int FirstFrameOfSegment(const IntonationRecord& r, int g) {
  return r.segment_bounds[static_cast<size_t>(g)] + (g > 0 ? 1 : 0);
}

}  // namespace

void UpdateSegmentExtremes(const SentencePitch& pitch, IntonationRecord& record) {
  const int segments = std::clamp<int>(record.segment_count, 0, kMaxSegments);
  for (int g = 0; g < kSegmentBoundCapacity; ++g) {
    record.max_f0[static_cast<size_t>(g)] = 0.0f;
    // The minimum search needs a start value above real pitch; slots past the last segment are
    // cleared to 0 so that nothing remains from an earlier, longer division.
    record.min_f0[static_cast<size_t>(g)] = g < segments ? kNoLowestF0Hz : 0.0f;
  }
  for (int g = 0; g < segments; ++g) {
    const int from = std::max(FirstFrameOfSegment(record, g), 0);
    const int to = std::min<int>(record.segment_bounds[static_cast<size_t>(g) + 1], pitch.LastFrame());
    float& hi = record.max_f0[static_cast<size_t>(g)];
    float& lo = record.min_f0[static_cast<size_t>(g)];
    for (int i = from; i <= to; ++i) {
      const float hz = pitch.f0[static_cast<size_t>(i)];
      if (!(hz > kVoicedHz)) continue;
      hi = std::max(hi, hz);
      lo = std::min(lo, hz);
    }
  }
}

std::optional<int> SyllableEndNearClick(const SentencePitch& pitch, int x) {
  // The search starts at column 0 at the earliest, and the step needs the frame after it.
  const int first = std::max(x - kSetSearchFarPx, 0);
  // A click at x = 100 searches frames 72 ... 87 and takes the earliest step. When the limits
  // cross, the loop does not run and nothing is found.
  const int last = std::min(x - kSetSearchNearPx, pitch.LastFrame() - 1);
  for (int i = first; i <= last; ++i) {
    if (VoicedPeriod(PeriodAt(pitch, i)) && PeriodAt(pitch, i + 1) < 1.0f)
      return i;
  }
  return std::nullopt;
}

BoundaryEdit InsertSegmentBoundary(const SentencePitch& pitch, IntonationRecord& record, int frame) {
  const int g = record.segment_count;
  if (g >= kMaxSegments) return BoundaryEdit::kTooManySegments;
  // The sentence's own ends are excluded, as a boundary there would split nothing off.
  if (frame <= pitch.start || frame >= pitch.end) return BoundaryEdit::kOutsideSentence;
  for (int i = 0; i <= g; ++i) {
    if (record.segment_bounds[static_cast<size_t>(i)] == frame) return BoundaryEdit::kDuplicate;
  }
  // The edit is made on a copy, so a refusal below leaves the caller's record untouched. The new
  // frame takes the slot of the sentence end, which moves one up, and the sort then brings the
  // frame into place: 10, 40, 80 with frame 25 becomes 10, 40, 25, 80 and then 10, 25, 40, 80.
  IntonationRecord r = record;
  r.segment_bounds[static_cast<size_t>(g)] = static_cast<int16_t>(frame);
  r.segment_bounds[static_cast<size_t>(g) + 1] = static_cast<int16_t>(pitch.end);
  r.segment_count = static_cast<int16_t>(g + 1);
  std::sort(r.segment_bounds.begin(), r.segment_bounds.begin() + g + 1);
  for (int s = 0; s < r.segment_count; ++s) {
    if (!SegmentHasVoice(pitch, FirstFrameOfSegment(r, s), r.segment_bounds[static_cast<size_t>(s) + 1]))
      return BoundaryEdit::kEmptySegment;
  }
  UpdateSegmentExtremes(pitch, r);
  record = r;
  return BoundaryEdit::kInserted;
}

BoundaryEdit SetBoundaryByClick(const SentencePitch& pitch, IntonationRecord& record, int x) {
  if (!(pitch.start + kPanelLeftPx < x && x < pitch.end + kSetRightLimitPx)) return BoundaryEdit::kOutsideSentence;
  const std::optional<int> i = SyllableEndNearClick(pitch, x);
  if (!i) return BoundaryEdit::kNoSyllableEnd;
  return InsertSegmentBoundary(pitch, record, *i);
}

BoundaryEdit RemoveBoundaryByClick(const SentencePitch& pitch, IntonationRecord& record, int x) {
  if (!(pitch.start + kPanelLeftPx < x && x < pitch.end + kPanelLeftPx)) return BoundaryEdit::kOutsideSentence;
  const int g = record.segment_count;
  // A single segment has only the sentence's start and end as bounds, and those cannot be removed.
  if (g < 2) return BoundaryEdit::kNoInnerBoundary;
  for (int i = 1; i < g; ++i) {
    const int b = record.segment_bounds[static_cast<size_t>(i)];
    // Both limits are exclusive: x = 100 matches bounds 76 ... 84.
    if (x - kRemoveFarPx < b && b < x - kRemoveNearPx) {
      // Closes the gap, outer end included: removing 25 from 10, 25, 40, 80 gives 10, 40, 80, 80,
      // and the spare last slot is then cleared.
      std::copy(record.segment_bounds.begin() + i + 1, record.segment_bounds.begin() + g + 1,
                record.segment_bounds.begin() + i);
      record.segment_bounds[static_cast<size_t>(g)] = 0;
      record.segment_count = static_cast<int16_t>(g - 1);
      UpdateSegmentExtremes(pitch, record);
      return BoundaryEdit::kRemoved;
    }
  }
  return BoundaryEdit::kNoBoundaryNear;
}

std::optional<int> SegmentAtClick(const SentencePitch& pitch, const IntonationRecord& record, int x) {
  if (!(pitch.start + kPanelLeftPx < x && x < pitch.end + kPanelLeftPx)) return std::nullopt;
  // With bounds 10, 40, 80, x = 70 is frame 50 and gives segment 1; x = 60 falls on bound 40
  // itself and gives no segment.
  const int frame = x - kPanelLeftPx;
  for (int g = 0; g < std::min<int>(record.segment_count, kMaxSegments); ++g) {
    if (record.segment_bounds[static_cast<size_t>(g)] < frame && frame < record.segment_bounds[static_cast<size_t>(g) + 1])
      return g;
  }
  return std::nullopt;
}

void UpdateSegmentSyllables(IntonationRecord& record) {
  const int segments = std::clamp<int>(record.segment_count, 0, kMaxSegments);
  const int bounds = std::clamp<int>(record.bound_count, 0, kSyllableBoundCapacity);
  record.segment_syllables[0] = 0;
  int j = 1;
  // Syllable ends are bounds 1 ... B − 1; bound B does not exist.
  for (int k = 1; k < bounds && j <= segments; ++k) {
    // The tolerance is needed at the sentence end, where the last syllable bound is the last
    // voiced frame and the segment bound the frame after it. Syllable bounds 10, 25, 40, 79 and
    // segment bounds 10, 40, 80 give 0, 2, 3. Both lists must ascend, and j moves on only at a
    // match, so each segment bound needs a syllable end beside it.
    if (std::abs(record.syllable_bounds[static_cast<size_t>(k)] - record.segment_bounds[static_cast<size_t>(j)]) < 2) {
      record.segment_syllables[static_cast<size_t>(j)] = static_cast<int16_t>(k);
      ++j;
    }
  }
}

double PlotTop(const IntonationRecord& record) {
  double top_hz = 0.0;
  const int segments = std::clamp<int>(record.segment_count, 0, kMaxSegments);
  for (int g = 0; g < segments; ++g) top_hz = std::max<double>(top_hz, record.high_hz[static_cast<size_t>(g)]);
  // Without a stored range the contours set the top, so they must be built first. A highest value
  // of 256 Hz gives 144·log2(4) = 288.
  if (!(top_hz > 0.0)) {
    for (const auto& c : record.contour13)
      for (float hz : c) top_hz = std::max<double>(top_hz, hz);
  }
  return top_hz > 0.0 ? kPlotPixelsPerOctave * std::log2(top_hz / kSemitoneReferenceHz) : 0.0;
}

void UpdateContourOffsets(IntonationRecord& record) {
  const double top = PlotTop(record);
  for (size_t s = 0; s < record.contour13.size(); ++s) {
    for (size_t j = 0; j < kContourPoints; ++j) {
      const float hz = record.contour13[s][j];
      if (!(hz >= kVoicedHz)) {
        record.contour_offsets[s][j] = kNoOffset;
        continue;
      }
      // Offsets grow downwards from the top: with a top of 288, 256 Hz lies at 0 and 128 Hz at
      // 144.
      const double y = std::trunc(top - kPlotPixelsPerOctave * std::log2(hz / kSemitoneReferenceHz));
      // A point that has no place on the plot (from a record of extreme values) is left out like a voiceless one.
      record.contour_offsets[s][j] =
          std::isfinite(y) ? static_cast<int16_t>(std::clamp<double>(y, std::numeric_limits<int16_t>::min(),
                                                                      std::numeric_limits<int16_t>::max()))
                           : kNoOffset;
    }
  }
}

}  // namespace voxtrel
