#include "workspace/live_model.h"

#include <filesystem>
#include <sstream>
#include <system_error>

#include "sound/sound_file_reader.h"
#include "text/atomic_file.h"
#include "text/config_directory.h"
#include "text/regular_file.h"
#include "workspace/view_pitch.h"

namespace voxtrel {
namespace {

// Two short lines, with room to spare; anything longer is no settings file of ours.
constexpr size_t kMaxSettingBytes = 65536;
constexpr char kLivePitchKey[] = "live_pitch";
constexpr char kModelVoiceKey[] = "model_voice";

}  // namespace

int32_t FirstVoicedColumn(std::span<const float> values) {
  for (size_t c = 0; c < values.size(); ++c) {
    if (values[c] > 1.0f) return static_cast<int32_t>(c);
  }
  return -1;
}

std::optional<ModelContour> LoadModelContour(const std::string& path, int32_t client_width, int time_scale) {
  if (path.empty()) return std::nullopt;
  const LoadedSound sound = ReadSoundFile(path, false);
  if (!IsLoaded(sound.result) || sound.sample_rate <= 0) return std::nullopt;
  ModelContour model;
  model.sample_rate = sound.sample_rate;
  const int64_t columns =
      std::min<int64_t>(static_cast<int64_t>(sound.channel1.size()) * time_scale / sound.sample_rate, PitchCurveSize);
  if (sound.pitch_loaded) {
    model.periods.assign(sound.pitch.begin(), sound.pitch.begin() + std::min<int64_t>(columns, sound.pitch.size()));
  } else {
    std::vector<float> curve(PitchCurveSize, PitchNotComputed), backup(PitchCurveSize, PitchNotComputed);
    PitchExtractor extractor;
    PagedViewPitch(sound.channel1, sound.sample_rate, curve, backup, extractor, client_width,
                   static_cast<int16_t>(time_scale), 1);
    model.periods.assign(curve.begin(), curve.begin() + columns);
  }
  for (float& p : model.periods) p = p > 1.0f ? p : 0.0f;  // not computed or undecided: no pitch to draw
  model.first_voiced = FirstVoicedColumn(model.periods);
  if (model.first_voiced < 0) return std::nullopt;
  return model;
}

std::string LiveSettingsPath() {
  const std::string folder = UserConfigDirectory();
  return folder.empty() ? std::string() : folder + "/" + kLiveSettingsFileName;
}

LiveTraceSettings ReadLiveSettings(const std::string& path) {
  LiveTraceSettings settings;
  if (path.empty()) return settings;
  const RegularFileText text = ReadRegularFile(path, kMaxSettingBytes);
  if (!text.bytes) return settings;
  std::istringstream lines(*text.bytes);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == kLivePitchKey && (value == "on" || value == "off")) settings.live_pitch = value == "on";
    if (key == kModelVoiceKey) settings.model_voice = value;
  }
  return settings;
}

bool WriteLiveSettings(const std::string& path, const LiveTraceSettings& settings) {
  if (path.empty() || settings.model_voice.find_first_of("\r\n") != std::string::npos) return false;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  const std::string text = std::string(kLivePitchKey) + "=" + (settings.live_pitch ? "on" : "off") + "\n" +
                           kModelVoiceKey + "=" + settings.model_voice + "\n";
  return WriteFileAtomically(path, text).ok();
}

}  // namespace voxtrel
