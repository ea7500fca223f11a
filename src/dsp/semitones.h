#pragma once
// The semitone scale of the pitch work: semitones above 64 Hz, the bottom grid line of every pitch panel.

namespace voxtrel {

// Below this a frequency is no pitch at all (an unvoiced or undecided frame) and has no semitone value.
inline constexpr double kLowestSemitonePitchHz = 10.0;
inline constexpr double kSemitoneReferenceHz = 64.0;

// 12·log2(F / 64) for F of at least 10 Hz, else 0.
double HzToSemitone(double hz);
// 64·2^(s/12) for s above 0, else 0 (0 st is the "no value" of the ranges).
double SemitoneToHz(double semitones);

}  // namespace voxtrel
