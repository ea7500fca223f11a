/*
 * Converts pitch both ways on a logarithmic scale; 32 Hz gives −12, which converts back to 0 Hz.
 */
#include "dsp/semitones.h"

#include <cmath>

namespace voxtrel {

double HzToSemitone(double hz) {
  return hz >= kLowestSemitonePitchHz ? 12.0 * std::log2(hz / kSemitoneReferenceHz) : 0.0;
}

double SemitoneToHz(double semitones) {
  return semitones > 0.0 ? kSemitoneReferenceHz * std::exp2(semitones / 12.0) : 0.0;
}

}  // namespace voxtrel
