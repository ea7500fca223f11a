#pragma once
// The model voice ("参考语音") of the live pitch trace: a recording whose pitch contour is drawn faintly
// behind the learner's while a take is recorded, so that the shapes can be compared.
//
// The contour is the file's pitch trailer when it carries one, otherwise the fast method over the file as
// the main window pages through it. The two contours are aligned at their first voiced column.
//
// The settings of the live trace (whether it is drawn, and the model) are kept apart from Thrsh.dat,
// whose fixed 6-byte layout other programs read as well, in the user's configuration folder:
// $XDG_CONFIG_HOME/voxtrel/recording.conf (or ~/.config/voxtrel/recording.conf), lines "key=value" in
// UTF-8: live_pitch=on|off, model_voice=PATH (empty: no model). A missing file or key keeps the default.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace voxtrel {

inline constexpr char kLiveSettingsFileName[] = "recording.conf";
inline constexpr char kModelVoiceUnreadable[] = "参考语音文件读不出或没有浊音，已不用参考语音：";

struct ModelContour {
  int32_t sample_rate = 0;
  std::vector<float> periods;  // one per 10-ms column from the file's start; periods at sample_rate, 0 unvoiced
  int32_t first_voiced = -1;   // the first column with a period, −1 when none
};

// The contour of a WAV file; nothing when the file cannot be read or has no voiced column.
std::optional<ModelContour> LoadModelContour(const std::string& path, int32_t client_width, int time_scale);

// The first column of `values` holding a period (above 1), −1 when none.
int32_t FirstVoicedColumn(std::span<const float> values);

struct LiveTraceSettings {
  bool live_pitch = true;   // the pitch trace grows on the strip chart while recording
  std::string model_voice;  // the model's WAV file; empty for none ("参考语音" off)
  bool operator==(const LiveTraceSettings&) const = default;
};

// Where the settings are kept (text/config_directory.h); empty when there is no such folder.
std::string LiveSettingsPath();
// The stored settings; the defaults for what is missing or cannot be read (unknown lines are skipped).
LiveTraceSettings ReadLiveSettings(const std::string& path);
// False when the file cannot be written (the choice then holds until the program ends).
bool WriteLiveSettings(const std::string& path, const LiveTraceSettings& settings);

}  // namespace voxtrel
