#pragma once
// Prosodic segments of an analysed sentence: boundaries set and removed at syllable ends by clicks in the
// pitch panel, each segment's extremes, the segments counted in syllables and the contour offsets of the
// range plot.
//
// The pitch panel draws frame i at pixel column x = i + 20.

#include <optional>

#include "intonation/intonation_record.h"
#include "intonation/sentence_analysis.h"

namespace voxtrel {

inline constexpr int kPanelLeftPx = 20;  // column of frame 0
// A click sets a boundary at a syllable end 13 ... 28 columns left of it (the end of the syllable the user
// clicked near, drawn under the pointer's hot spot), and removes one 15 ... 25 columns left of it.
inline constexpr int kSetSearchNearPx = 13;
inline constexpr int kSetSearchFarPx = 28;
inline constexpr int kSetRightLimitPx = 10;
inline constexpr int kRemoveNearPx = 15;
inline constexpr int kRemoveFarPx = 25;

// Range plot geometry: 12 pixels per semitone, one syllable every 39 pixels with its 13 points 3 apart.
inline constexpr double kPlotPixelsPerSemitone = 12.0;
inline constexpr double kPlotPixelsPerOctave = 12.0 * kPlotPixelsPerSemitone;  // 144
inline constexpr int kPlotLeftPx = 30;
inline constexpr int kPlotTopPx = 20;
inline constexpr int kPlotSyllablePx = 39;
inline constexpr int kPlotPointPx = 3;
inline constexpr int16_t kNoOffset = -1;

// Recomputes max_f0 and min_f0 of every segment over its voiced frames: segment_bounds[g] (+1 for g > 0)
// ... segment_bounds[g + 1]. A segment without a voiced frame keeps 0 and 10000.
void UpdateSegmentExtremes(const SentencePitch& pitch, IntonationRecord& record);

enum class BoundaryEdit {
  kInserted,
  kRemoved,
  kOutsideSentence,  // the click lies outside the sentence's columns
  kNoSyllableEnd,    // no voiced-to-unvoiced step where the click looks
  kDuplicate,        // the syllable end is already a boundary
  kEmptySegment,     // a segment would hold no voiced frame
  kTooManySegments,  // 15 segments already
  kNoBoundaryNear,   // removing: no inner boundary where the click looks
  kNoInnerBoundary,  // removing: only one segment
};

// The syllable end a click at column x in the set-boundaries tool finds: the first frame i from x − 28 up to
// x − 13 (within the analysed frames) whose period is voiced and the next one's is not.
std::optional<int> SyllableEndNearClick(const SentencePitch& pitch, int x);
// Inserts a boundary at frame `frame` (the frames are kept ascending) and recomputes the extremes.
BoundaryEdit InsertSegmentBoundary(const SentencePitch& pitch, IntonationRecord& record, int frame);
// The set-boundaries tool: a click at column x.
BoundaryEdit SetBoundaryByClick(const SentencePitch& pitch, IntonationRecord& record, int x);
// The delete-boundaries tool: removes the first inner boundary b with x − 25 < b < x − 15.
BoundaryEdit RemoveBoundaryByClick(const SentencePitch& pitch, IntonationRecord& record, int x);
// The segment g whose frames hold the click at column x (segment_bounds[g] < x − 20 < segment_bounds[g + 1]),
// for a click inside the sentence.
std::optional<int> SegmentAtClick(const SentencePitch& pitch, const IntonationRecord& record, int x);

// segment_syllables from the segment and syllable bounds: a segment boundary within one frame of a syllable
// end counts at that syllable.
void UpdateSegmentSyllables(IntonationRecord& record);

// The range plot's vertical origin: 144·log2(Hmax/64), Hmax the largest determined high Hz (or, when no
// range is determined, the highest contour point).
double PlotTop(const IntonationRecord& record);
// contour_offsets = ⌊Top − 144·log2(F/64)⌋ for points of at least 1 Hz, −1 otherwise.
void UpdateContourOffsets(IntonationRecord& record);

}  // namespace voxtrel
