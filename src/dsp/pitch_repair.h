#pragma once
// Repair and smoothing of a fast-method pitch track: the last stage of the pitch extractor.
//
// The track holds one period per 10-ms frame at the extractor's working rate: 0 = unvoiced, 1.0 = voiced
// but undecided, anything else a period in samples.
//
// CorrectOctaves(track, n, level, MinPeriod, MaxPeriod):
//   1. Frames 0, n, n+1 become 0; a voiced frame (level ≠ 0) outside MinPeriod ... MaxPeriod becomes
//      undecided, an unvoiced one 0.
//   2. Fill undecided frames from their neighbours (mean of two above MinPeriod, else the one above it,
//      0 beside an unvoiced frame); passes repeat while frames wait and something changes.
//   3. PeriodStep[j] = v[j] − v[j−1] where both are decided.
//   4. In each voiced run, cut segments at jumps (a change of 15 % or more whose step is not continued by
//      the previous one); the longest segment of at least 4 frames is the reference and the frames on both
//      sides are repaired outward from it: octave errors halved or doubled, outliers drawn towards their
//      neighbour, and a run end that still disagrees cleared. Segments longer than 5 frames are left alone.
//      A run without a 4-frame segment becomes undecided; the 30th jump in a run clears what lies before.
//   5. Remaining undecided frames take the mean (or the one) of their neighbours above 10.
//   6. SmoothPeriods.
//
// SmoothPeriods(v, n): first the steps of one frame are split (u, x, w with x off u by more than 20 % and w
// off u by more than 15 % gives x = (u + w)/2), then every frame from 1 on is smoothed with a weighted
// five-point average of its valid (> 1) neighbours, using the already smoothed earlier values, and the first
// and last frames of a run are extrapolated from the two next to them. The last frame becomes 0.

#include <cstdint>
#include <span>

namespace voxtrel {

inline constexpr float kUndecidedPeriod = 1.0f;

// track needs n + 2 entries, level and period_step n + 1. Returns 0.
int CorrectOctaves(std::span<float> track, int n, std::span<const int16_t> level, int min_period,
                   int max_period, std::span<float> period_step);

// Periods at the working rate to periods at SampleRate: decided frames (> 1.0) times the decimation factor.
// An undecided frame has no period and becomes 0 (unvoiced), never a period of D samples.
void ScalePeriods(std::span<float> track, int n, int decimation);

// Smooths v[1 ... n−1] in place (values at n and beyond read as 0) and sets v[n−1] = 0.
void SmoothPeriods(std::span<float> v, int n);

}  // namespace voxtrel
