/*
 * Builds a WAV file from one or two channels and hands it piece by piece to an AtomicFileWriter:
 * header first, then samples, then the trailer of a mono file. The first failed write stops the
 * later ones, and the outcome of Commit is what becomes the SoundFileResult.
 */
#include "sound/sound_file_writer.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "sound/sound_limits.h"
#include "sound/wav_header.h"
#include "text/atomic_file.h"

namespace voxtrel {

namespace {

// On a little-endian host the samples in memory already have the file's byte order and go out
// without a copy.
bool WriteSamples(AtomicFileWriter& f, std::span<const int16_t> samples) {
  if constexpr (std::endian::native == std::endian::little) {
    return f.Write(samples.data(), samples.size_bytes());
  } else {
    std::vector<uint8_t> bytes(samples.size_bytes());
    for (size_t i = 0; i < samples.size(); ++i) StoreLe16(&bytes[2 * i], static_cast<uint16_t>(samples[i]));
    return f.Write(bytes);
  }
}

SoundFileResult SaveResult(const FileWriteResult& r) {
  switch (r.error) {
    case FileWriteError::kNone: return SoundFileResult::kSaved;
    case FileWriteError::kDiskFull: return SoundFileResult::kSaveDiskFull;
    case FileWriteError::kNoPermission: return SoundFileResult::kSaveNoPermission;
    case FileWriteError::kBadName:
    case FileWriteError::kNotRegularFile: return SoundFileResult::kSaveFailed;
    case FileWriteError::kIo: return SoundFileResult::kSaveWriteError;
  }
  return SoundFileResult::kSaveWriteError;
}

}  // namespace

SoundFileResult WriteWavFile(const std::string& path, int32_t sample_rate, std::span<const int16_t> channel1,
                             std::span<const int16_t> channel2, std::optional<std::span<const float>> pitch_trailer) {
  const bool two = !channel2.empty();
  // Checked before the writer exists. A longer channel2 passes, but its surplus is not written,
  // since channel1 sets the frame count.
  if (two && channel2.size() < channel1.size()) return SoundFileResult::kSaveFailed;
  AtomicFileWriter f(path);

  const auto frames = static_cast<int32_t>(channel1.size());
  const auto header = MakeWavHeader(two ? 2 : 1, sample_rate, frames);
  bool ok = f.Write(header.data(), header.size());
  if (!two) {
    ok = ok && WriteSamples(f, channel1);
    if (ok && pitch_trailer) ok = f.Write(MakePitchTrailer(*pitch_trailer));
  } else {
    constexpr size_t kBlockFrames = 16384;
    std::vector<int16_t> block(2 * kBlockFrames);
    // 20,000 frames go out as blocks of 16,384 and 3,616; the span passed below is cut to 2 * n so
    // that leftovers of the previous block stay out of the file.
    for (size_t done = 0; ok && done < channel1.size(); done += kBlockFrames) {
      const size_t n = std::min(kBlockFrames, channel1.size() - done);
      for (size_t i = 0; i < n; ++i) {
        block[2 * i] = channel1[done + i];
        block[2 * i + 1] = channel2[done + i];
      }
      ok = WriteSamples(f, std::span<const int16_t>(block.data(), 2 * n));
    }
  }
  return SaveResult(f.Commit());
}

// "a.WAV" becomes "a.WAV.wav".
std::string WithWavSuffix(std::string name) {
  if (!name.ends_with(".wav")) name += ".wav";
  return name;
}

bool WholePitchComputed(std::span<const float> pitch, int32_t sample_count, int32_t sample_rate,
                        int16_t time_scale) {
  const int32_t columns = PitchColumnCount(sample_count, sample_rate, time_scale);
  // 100 columns need at least 102 entries; this also bounds the index in the loop below.
  if (size_t(columns) + PitchTrailerExtraEntries > pitch.size()) return false;
  // Column 0 is not examined. The -0.5 limit lies between the PitchNotComputed mark of -1 and a
  // value of 0.
  for (int32_t j = 1; j < columns; ++j)
    if (pitch[j] < -0.5f) return false;
  return true;
}

}  // namespace voxtrel
