/*
 * Keeps one function-local static, built on first use; resetting assigns over it, so held
 * references stay valid.
 */
#include "dsp/spectrogram_state.h"

namespace voxtrel {

namespace {
SpectrogramState& State() {
  static SpectrogramState state;
  return state;
}
}  // namespace

SpectrogramState& TheSpectrogramState() { return State(); }

void ResetSpectrogramState() { State() = SpectrogramState(); }

}  // namespace voxtrel
