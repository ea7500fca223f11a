/*
 * Picks the sound backend from environment variables, read afresh on each call: the virtual device
 * with its file and speed settings, or else the PulseAudio one.
 */
#include "platform/wave_devices.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/wave_pulse.h"
#include "platform/wave_virtual.h"

namespace voxtrel {
namespace {
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}
}  // namespace

bool VirtualAudioSelected() { return Env("VOXTREL_AUDIO") == "virtual"; }

double VirtualAudioSpeed() {
  const std::string text = Env("VOXTREL_AUDIO_SPEED");
  char* end = nullptr;
  const double speed = std::strtod(text.c_str(), &end);
  // The whole text must be a number from 1 up to, but not including, 1e6: "2.5" gives 2.5, while
  // "2x", "0.5" and "nan" give 1.
  return (!text.empty() && *end == '\0' && speed >= 1.0 && speed < 1e6) ? speed : 1.0;
}

std::unique_ptr<WaveOut> CreateWaveOut() {
  if (VirtualAudioSelected()) return std::make_unique<VirtualWaveOut>(Env("VOXTREL_AUDIO_OUT"), VirtualAudioSpeed());
  return std::make_unique<PulseWaveOut>();
}

std::unique_ptr<WaveIn> CreateWaveIn() {
  if (VirtualAudioSelected()) return std::make_unique<VirtualWaveIn>(Env("VOXTREL_AUDIO_IN"), VirtualAudioSpeed());
  return std::make_unique<PulseWaveIn>();
}

}  // namespace voxtrel
