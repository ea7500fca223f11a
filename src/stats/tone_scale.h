#pragma once
// The relative pitch scales of the tone statistics and the contour drawn through nine equally spaced F0
// values.
//
//   five-degree   T = 5·log10(F/Lo)/log10(Hi/Lo): 0 at Lo, 5 at Hi; used only when Hi/Lo ≥ 1.5
//   semitones     39.86·log10(F/ref) (= 12·log2(F/ref)); reports count them above 64 Hz
//   hertz chart   35·log2(F/64) + 35 pixels: 35 per octave, 64 Hz 35 pixels above the base line

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace voxtrel::stats {

inline constexpr int kContourPoints = 9;  // F0 values per syllable
using Contour = std::array<int16_t, kContourPoints>;

inline constexpr double kFiveDegreeTop = 5.0;
inline constexpr double kMinFiveDegreeRatio = 1.5;  // Hi/Lo below this: too narrow a range for five degrees
inline constexpr double kSemitoneFactor = 39.86;    // semitones per decade
inline constexpr double kSemitoneReferenceHz = 64.0;

// Hi/Lo ≥ 1.5 with Lo > 0.
bool FiveDegreeRangeOk(double lo, double hi);
// T of F between Lo and Hi; nothing for F ≤ 0 (unvoiced) or a range that is not usable.
std::optional<double> FiveDegree(double f, double lo, double hi);
// Semitones of F above ref; nothing for F ≤ 0.
std::optional<double> Semitones(double f, double ref = kSemitoneReferenceHz);

// The contour through a(0) … a(8) at `points` equally spaced positions, first a(0), last a(8): four
// parabolas through (a0,a1,a2), (a2,a3,a4), (a4,a5,a6), (a6,a7,a8) at t = 0, ½, 1, f(t) = ((p2 − B −
// p0)·t + B)·t + p0 with B = 4·p1 − p2 − 3·p0, each value truncated. Exactly `points` values; none for 0.
std::vector<int> InterpolateContour(const Contour& a, int points);

// The five-degree band (1 … 5) a value T falls in: band k covers T in [k − 1, k), 5 takes T = 5.
int FiveDegreeBand(double t);

}  // namespace voxtrel::stats
