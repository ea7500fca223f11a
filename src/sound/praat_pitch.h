#pragma once
// Pitch tracks as Praat keeps them, moved to and from the pitch trailer's columns.
//
// Praat's text files ("ooTextFile", long or short form) hold their fields as numbers and quoted strings
// among labels ("xmin = 0", "points [1]:") that a reader passes over, as Praat does; "!" starts a comment
// to the end of the line. Praat writes ASCII when it can and UTF-16 with a byte-order mark otherwise; both
// are read. Binary files ("ooBinaryFile") are refused with a message.
//
//   PitchTier   xmin, xmax, n, then n points (time in s, F0 in Hz). Between two points Praat interpolates
//               linearly; a tier made from a pitch analysis has points at voiced frames only.
//   Pitch 1     xmin, xmax, nx, dx, x1, ceiling, maxnCandidates, then per frame an intensity, a candidate
//               count and that many (frequency, strength) pairs; the first candidate is the chosen one, and a
//               frequency of 0 or above the ceiling is unvoiced.
//
// The trailer's column c stands for the time c / time_scale from the start of the signal and holds a
// period in samples (0 unvoiced).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace voxtrel {

struct PraatPitchPoint {
  double time_s = 0.0;
  double f0_hz = 0.0;  // 0: unvoiced (Pitch frames only; tier points are voiced by nature)
};

enum class PraatPitchKind { kPitchTier, kPitch };

struct PraatPitchTrack {
  PraatPitchKind kind = PraatPitchKind::kPitchTier;
  double xmin_s = 0.0, xmax_s = 0.0;
  double frame_step_s = 0.0;            // Pitch only: dx
  std::vector<PraatPitchPoint> points;  // tier points sorted by time, or every frame of a Pitch in order
};

struct PraatPitchRead {
  std::optional<PraatPitchTrack> track;
  std::string error;  // why the text was refused, when it was
};

PraatPitchRead ParsePraatPitch(std::string_view file_bytes);

// A PitchTier in Praat's long text form.
std::string PitchTierText(double xmin_s, double xmax_s, std::span<const PraatPitchPoint> points);

// The voiced columns of a trailer-style curve (periods in samples) as tier points in Hz.
std::vector<PraatPitchPoint> VoicedColumnPoints(std::span<const float> periods, int32_t sample_rate,
                                                int16_t time_scale);

// Two tier points farther apart than this leave the columns between them unvoiced; the default, one and
// a half columns, keeps an unvoiced column between two voiced ones unvoiced, as a tier written from the
// columns carries it. A stylised tier with sparse points needs a larger gap.
inline constexpr double kDefaultTierGapColumns = 1.5;
// A column this near (in columns) to the first or last point of a run takes that point's value, the point
// lying within its span (Praat's frames fall about half a column away from ours).
inline constexpr double kTierEdgeColumns = 0.5;

// `columns` trailer values (periods in samples at sample_rate, 0 unvoiced) from a Praat track.
// max_gap_s: the largest distance between two tier points that is interpolated across (tiers only).
std::vector<float> PraatTrackToColumns(const PraatPitchTrack& track, int32_t columns, int32_t sample_rate,
                                       int16_t time_scale, double max_gap_s);

}  // namespace voxtrel
