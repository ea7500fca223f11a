// The WAV reader on arbitrary files, through the three ways the program opens a sound: the ordinary open,
// the two-channel open and open-next (which also takes raw files). Every way is run on the reader alone, one
// of them into the workspace too; an accepted mono file is read once more with its data made longer than
// the store, so that the start choice of long files is reached as well, and an accepted two-channel file
// with data longer than one read block. Every sample format the reader converts is reached the same way (the
// seeds hold one file of each).
#include <algorithm>
#include <cstring>

#include "workspace/workspace.h"
#include "fuzz_support.h"
#include "sound/sound_file_reader.h"
#include "workspace/sound_store.h"

namespace voxtrel {
namespace {

void CheckAccepted(const LoadedSound& s, bool both_channels) {
  if (!IsLoaded(s.result)) {
    FUZZ_CHECK(s.channel1.empty() && s.channel2.empty() && !s.pitch_loaded);
    FUZZ_CHECK(!RefusalText(s.result, s.source).empty());
    return;
  }
  FUZZ_CHECK(s.sample_rate > 0);
  FUZZ_CHECK(s.channels == 1 || s.channels == 2);
  FUZZ_CHECK(s.channel1.size() <= size_t{SignalCapacity});
  FUZZ_CHECK(int64_t(s.channel1.size()) <= s.file_sample_count);
  // What the file holds is read: a whole mono signal, or the first frames of two channels up to the store.
  if (s.result == SoundFileResult::kLoaded && s.channels == 1)
    FUZZ_CHECK(int64_t(s.channel1.size()) == s.file_sample_count);
  if (s.channels == 2)
    FUZZ_CHECK(int64_t(s.channel1.size()) == std::min<int64_t>(s.file_sample_count, SignalCapacity));
  if (both_channels && s.channels == 2)
    FUZZ_CHECK(s.channel2.size() == s.channel1.size());
  else
    FUZZ_CHECK(s.channel2.empty());
  FUZZ_CHECK(s.pitch.size() <= size_t{PitchCurveSize});
  FUZZ_CHECK(s.pitch_loaded || s.pitch.empty());
  // What the file held is known, a pitch trailer comes only behind 16-bit data, and only float samples clip
  // (each at most once).
  FUZZ_CHECK(s.source.format.known);
  FUZZ_CHECK(!s.pitch_loaded || s.source.format.encoding == SampleEncoding::kInt16);
  const bool is_float = s.source.format.encoding == SampleEncoding::kFloat32 ||
                        s.source.format.encoding == SampleEncoding::kFloat64;
  FUZZ_CHECK(s.source.clipped_samples >= 0);
  FUZZ_CHECK(s.source.clipped_samples <= int64_t(s.channel1.size() + s.channel2.size()));
  FUZZ_CHECK(is_float || s.source.clipped_samples == 0);
  FUZZ_CHECK(WasConverted(s.source) == (s.source.format.encoding != SampleEncoding::kInt16));
}

struct StoreFacts {
  int32_t sample_count, sample_rate;
  std::string current;
  bool operator==(const StoreFacts&) const = default;
};
StoreFacts FactsOf(const Workspace& ws) { return {ws.SampleCount, ws.SampleRate, ws.CurrentFileName}; }

// An open into the workspace agrees with the reader; a refused one leaves the workspace as it was.
void CheckOpen(Workspace& ws, SoundFileResult r, const LoadedSound& read, const StoreFacts& before) {
  FUZZ_CHECK(r == read.result);
  if (!IsLoaded(r)) {
    FUZZ_CHECK(FactsOf(ws) == before);
    return;
  }
  FUZZ_CHECK(ws.SampleCount == int32_t(read.channel1.size()));
  FUZZ_CHECK(ws.SampleRate == read.sample_rate);
  FUZZ_CHECK(ws.PitchLoaded == (read.pitch_loaded ? 1 : 0));
  FUZZ_CHECK(read.channel1.empty() || ws.SignalBuffer[read.channel1.size() - 1] == read.channel1.back());
  FUZZ_CHECK(ws.ViewLength >= 0 && ws.ViewLength <= ws.SampleCount);
}

// Files whose data is longer than the store: the input followed by zeros up to this many frames past it.
constexpr int64_t kLongPaddingFrames = int64_t{SignalCapacity} + int64_t{kMaxSampleRate};
// Two-channel files are made only long enough to be read in more than one block of the reader (a store's
// worth of frames would cost milliseconds per input).
constexpr int64_t kTwoChannelPadding = int64_t{1} << 19;

}  // namespace
}  // namespace voxtrel

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace voxtrel;
  static fuzz::InputFile file;
  static Workspace& ws = TheWorkspace();
  const std::string& path = file.Write(data, size);

  const LoadedSound mono = ReadSoundFile(path, false);
  CheckAccepted(mono, false);
  const LoadedSound both = ReadSoundFile(path, true);
  CheckAccepted(both, true);
  FUZZ_CHECK(both.result != SoundFileResult::kLoadedFirstChannel);
  const LoadedSound next = ReadNextNumberedFile(path, DefaultSampleRate);
  CheckAccepted(next, false);

  // Into the workspace by one of the three opens, picked by the input's length: an accepted open rewrites
  // the whole store, too slow to do three times for every input.
  const int way = static_cast<int>(size % 3);
  const StoreFacts before = FactsOf(ws);
  if (way < 2) {
    ws.TwoChannelLoaded = static_cast<int16_t>(way);
    CheckOpen(ws, OpenSoundFileInto(ws, path), way ? both : mono, before);
  } else {
    ws.TwoChannelLoaded = 0;
    ws.NextFileName = path;
    const LoadedSound expected = ReadNextNumberedFile(path, ws.SampleRate);  // raw files keep the rate
    const std::string last_before = ws.LastFileName;
    CheckOpen(ws, OpenNextNumberedFileInto(ws), expected, before);
    FUZZ_CHECK(ws.LastFileName == (IsLoaded(expected.result) ? path : last_before));
  }

  if (mono.result == SoundFileResult::kLoaded && mono.channels == 1) {
    // The start the user would type: any value, the reader keeps it inside the file.
    int32_t start = 0;
    if (size >= 4) std::memcpy(&start, data + size - 4, 4);
    bool asked = false;
    const int64_t frame_bytes = int64_t{BytesPerSample(mono.source.format.encoding)} * mono.channels;
    file.ExtendTo(int64_t(size) + frame_bytes * kLongPaddingFrames);
    const LoadedSound long_file = ReadSoundFile(path, false, [&](const WavLayout& layout) {
      asked = true;
      FUZZ_CHECK(layout.IsLongMono());
      return start;
    });
    CheckAccepted(long_file, false);
    FUZZ_CHECK(asked == (long_file.result == SoundFileResult::kLoadedPart));
    if (asked) FUZZ_CHECK(!long_file.channel1.empty());
  } else if (both.result == SoundFileResult::kLoaded) {
    file.ExtendTo(int64_t(size) + kTwoChannelPadding + int64_t(size % 4));
    CheckAccepted(ReadSoundFile(path, true), true);
  }
  return 0;
}
