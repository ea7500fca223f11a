#pragma once
// Reading sound files into a temporary LoadedSound; nothing here touches the workspace, so a refused file
// leaves the signal store as it was (StoreLoadedSound moves an accepted one in).
//
// WAV files: RIFF/WAVE with 16-bit PCM. Every chunk from offset 12 on is walked (sizes are 32-bit, odd
// sizes padded to even) until "fmt " and then "data" are found, so LIST, fact, bext or JUNK chunks anywhere
// before the data are passed over. The format must be PCM (tag 1, or the extensible tag with the PCM
// sub-format), with 16 bits per sample, a block align of 2 (mono) or 4 (two channels) and a channel count
// that agrees with it, and a rate of 1 ... 192,000 Hz; the "fmt " chunk must come before "data". A data size
// larger than the file (streamed files write 0xFFFFFFFF) reads what the file holds.
//
//   mono, fits the store          whole data
//   mono, longer than the store   from a start sample the caller chooses (see start_choice.h): at most
//                                 SignalCapacity samples; a start too near the end reads the last
//                                 3 x SampleRate bytes of the data
//   two channels                  the first SignalCapacity frames; channel 2 kept only when asked for
//
// A pitch trailer ("PCH\0", count K, K floats) right behind a data chunk that was read whole is taken when
// K fits both the bytes left in the file and the pitch curve; otherwise the file counts as having none.
//
// Raw files (open-next path only, any file not starting with "RIFF"): 16-bit mono samples from byte 44 on,
// at most 2 x SignalCapacity bytes, of which the last 24 samples are dropped; the rate is kept.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sound/sound_limits.h"
#include "sound/sound_file_messages.h"

namespace voxtrel {

inline constexpr int32_t kMaxSampleRate = 192'000;
inline constexpr int kFormatPcm = 1;
inline constexpr int kFormatExtensible = 0xFFFE;
inline constexpr int kExtensibleFormatBytes = 40;  // fmt chunk of the extensible form, sub-format included
inline constexpr int64_t kRawHeaderBytes = 44;
inline constexpr int32_t kRawDroppedSamples = 24;

struct WavLayout {
  int32_t sample_rate = 0;
  int block_align = 0;  // 2 mono, 4 two channels
  int64_t data_offset = 0;
  int64_t declared_data_bytes = 0;  // the data chunk's size field
  int64_t data_bytes = 0;           // what the file holds of it
  int channels() const { return block_align / 2; }
  int64_t FileSampleCount() const { return block_align > 0 ? data_bytes / block_align : 0; }
  bool IsLongMono() const { return block_align == 2 && data_bytes > 2 * int64_t{SignalCapacity}; }
};

struct LoadedSound {
  SoundFileResult result = SoundFileResult::kCannotOpen;
  int32_t sample_rate = 0;
  int channels = 0;               // of the file
  int64_t file_sample_count = 0;  // frames in the file
  std::vector<int16_t> channel1;  // what the store will hold: SampleCount samples
  std::vector<int16_t> channel2;  // filled only when both channels were asked for
  bool pitch_loaded = false;
  std::vector<float> pitch;  // the trailer's values, at most PitchCurveSize
};

// Asked for a mono file longer than the store, before any sample is read; returns the first sample to load
// (the window shows its message and start dialog here; batch use passes ChooseStartSample of a second).
// Without one the file is read from its start.
using StartChooser = std::function<int32_t(const WavLayout&)>;

// The open-dialog path. both_channels: the two-channel open (a mono file is then refused).
LoadedSound ReadSoundFile(const std::string& path, bool both_channels, const StartChooser& choose_start = {});

// For batch analysis: every frame of one channel of a WAV file (channel 2 of a two-channel file when
// `channel` is 2, else channel 1), not limited to the store; the pitch trailer of a mono file as above.
LoadedSound ReadWholeChannel(const std::string& path, int channel);

// The open-next path: raw files too; a two-channel file always gives channel 1 only.
LoadedSound ReadNextNumberedFile(const std::string& path, int32_t current_sample_rate,
                                 const StartChooser& choose_start = {});

}  // namespace voxtrel
