#pragma once
// The wave devices the program uses: the sound server's (wave_pulse.h), or, with VOXTREL_AUDIO=virtual,
// the virtual device (wave_virtual.h) with VOXTREL_AUDIO_IN, VOXTREL_AUDIO_OUT and VOXTREL_AUDIO_SPEED.
// Create them on the GUI thread: their handlers run there.

#include <memory>

#include "audio/wave_in.h"
#include "audio/wave_out.h"

namespace voxtrel {

bool VirtualAudioSelected();
// VOXTREL_AUDIO_SPEED as a factor of at least 1 (1 when unset or not a number).
double VirtualAudioSpeed();

std::unique_ptr<WaveOut> CreateWaveOut();
std::unique_ptr<WaveIn> CreateWaveIn();

}  // namespace voxtrel
