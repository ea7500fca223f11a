#pragma once
// The size of the signal store that sound files are read into, and of the pitch curve a file's pitch trailer
// fills. The workspace owns both; the readers and writers only need their limits.

#include <cstdint>

namespace voxtrel {

// ---- Signal store -----------------------------------------------------------------------------------
// 1.5 x 2^20 samples: about 142 s at 11,025 Hz, 98 s at 16,000 Hz.
inline constexpr int32_t SignalCapacity = 1'572'864;
// Slack behind the signal for readers that run a little past the end of what they were given.
inline constexpr int32_t SignalSlackBytes = 20'000;
inline constexpr int32_t SignalBufferSamples = SignalCapacity + SignalSlackBytes / 2;
inline constexpr int32_t DefaultSampleRate = 11'025;
// The first samples of every loaded signal are cleared (some recordings start with a click).
inline constexpr int32_t ClearedLeadSamples = 100;

// ---- Pitch curve ------------------------------------------------------------------------------------
// One pitch value per 10-ms column, the columns of the top band at its default time scale.
inline constexpr int32_t PitchColumnsPerSecond = 100;
// The lowest sample rate whose whole-store pitch curve must fit: SignalCapacity at 8,000 Hz gives 19,660
// columns of 10 ms, and the pitch trailer of a saved file carries two extra entries behind them.
inline constexpr int32_t LowestPitchCurveRate = 8'000;
inline constexpr int32_t PitchTrailerExtraEntries = 2;
inline constexpr int32_t PitchCurveSize =
    SignalCapacity / (LowestPitchCurveRate / PitchColumnsPerSecond) + PitchTrailerExtraEntries;  // 19,662
inline constexpr float PitchNotComputed = -1.0f;

}  // namespace voxtrel
