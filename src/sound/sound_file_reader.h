#pragma once
// Reading sound files into a temporary LoadedSound; nothing here touches the workspace, so a refused file
// leaves the signal store as it was (StoreLoadedSound moves an accepted one in).
//
// WAV files: RIFF/WAVE. Every chunk from offset 12 on is walked (sizes are 32-bit, odd sizes padded to even)
// until "fmt " and then "data" are found, so LIST, fact, bext or JUNK chunks anywhere before the data are
// passed over; the "fmt " chunk must come before "data". The samples may be 8-bit unsigned, 16-, 24- or
// 32-bit integer, 32- or 64-bit float, A-law or mu-law (format tags 1, 3, 6, 7, or the extensible form with
// one of these as its sub-format), one or two channels, with a block align of channels x bytes per sample and
// a rate of 1 ... 192,000 Hz. Anything but 16-bit integer is converted to 16 bits as it is read (see
// sample_formats.h); the result carries what the file held, so that the window can say it. More channels
// are refused rather than some of them dropped unseen: which two of them would be the speech is unknowable.
// A data size larger than the file (streamed files write 0xFFFFFFFF) reads what the file holds.
//
//   mono, fits the store          whole data
//   mono, longer than the store   from a start sample the caller chooses (see start_choice.h): at most
//                                 SignalCapacity samples; a start too near the end reads the last
//                                 3 x SampleRate / 2 samples of the data
//   two channels                  the first SignalCapacity frames; channel 2 kept only when asked for
//
// A pitch trailer ("PCH\0", count K, K floats) right behind a 16-bit data chunk that was read whole is taken
// when K fits both the bytes left in the file and the pitch curve; otherwise the file counts as having none.
// Files of other sample formats never carry one of ours (the program writes only 16-bit files), so bytes
// behind their data are not taken for pitch values.
//
// Raw files (open-next path only, any file not starting with "RIFF"): 16-bit mono samples from byte 44 on,
// at most 2 x SignalCapacity bytes, of which the last 24 samples are dropped; the rate is kept.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sound/sample_formats.h"
#include "sound/sound_limits.h"
#include "sound/sound_file_messages.h"

namespace voxtrel {

inline constexpr int32_t kMaxSampleRate = 192'000;
inline constexpr int kExtensibleFormatBytes = 40;  // fmt chunk of the extensible form, sub-format included
inline constexpr int64_t kRawHeaderBytes = 44;
inline constexpr int32_t kRawDroppedSamples = 24;

struct WavLayout {
  int32_t sample_rate = 0;
  int channels = 0;     // 1 or 2
  int block_align = 0;  // bytes per frame: channels x bytes per sample
  SampleEncoding encoding = SampleEncoding::kInt16;
  int64_t data_offset = 0;
  int64_t declared_data_bytes = 0;  // the data chunk's size field
  int64_t data_bytes = 0;           // what the file holds of it
  SourceFormat format;              // as the fmt chunk states it, for messages
  int64_t FileSampleCount() const { return block_align > 0 ? data_bytes / block_align : 0; }
  bool IsLongMono() const { return channels == 1 && FileSampleCount() > int64_t{SignalCapacity}; }
};

// What a read found out about the file besides its samples, for the messages and the title.
struct SoundSource {
  SourceFormat format;          // known once the fmt chunk was read, also for a refused file
  int64_t clipped_samples = 0;  // float samples beyond the 16-bit range (or NaN) among those decoded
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
  SoundSource source;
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

// The message for a refused file: the result's own text and, where the format was the reason and the fmt
// chunk was read, a line saying what the file holds ("文件格式：24 位整数，3 个声道，96,000 Hz").
std::string RefusalText(SoundFileResult result, const SoundSource& source);
// Whether the samples were changed on the way in (the title says so), and what into: "由 24 位整数转为 16 位".
bool WasConverted(const SoundSource& source);
std::string ConversionNote(const SoundSource& source);
// The one notice of a load whose float samples went beyond the 16-bit range; empty when none did.
std::string ClippingNotice(const SoundSource& source);

}  // namespace voxtrel
