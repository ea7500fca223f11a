#include "sound/sound_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <optional>

#include "sound/wav_header.h"
#include "text/regular_file.h"

namespace voxtrel {

namespace {

using R = SoundFileResult;

// A regular file read by offset. Anything else (folders, devices, pipes) does not open, and the open never
// waits for a pipe's writer.
class InputFile {
 public:
  // On failure fd_ stays -1 and size_ 0; callers test ok() before parsing. The size is taken once
  // here, and the chunk walk and the trailer check both measure against it.
  explicit InputFile(const std::string& path) {
    fd_ = OpenRegularFileForReading(path);
    if (fd_ < 0) return;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
    size_ = st.st_size;
  }
  ~InputFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  // The destructor closes the descriptor, so a copy would close it a second time.
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  int64_t size() const { return size_; }

  // Up to n bytes at offset; returns how many were read.
  int64_t ReadAt(int64_t offset, void* dst, int64_t n) const {
    auto* out = static_cast<uint8_t*>(dst);
    int64_t done = 0;
    // pread may deliver less than asked, so the loop goes on until n bytes are in. An interrupted
    // call is repeated; end of file and other errors both end the loop and look to the caller like
    // a short read.
    while (done < n) {
      const ssize_t got = ::pread(fd_, out + done, static_cast<size_t>(n - done), offset + done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += got;
    }
    return done;
  }

 private:
  int fd_ = -1;
  int64_t size_ = 0;
};

// Swaps the bytes in place on a big-endian host (0x1234 becomes 0x3412) and does nothing on a
// little-endian one, where the file's bytes already are the samples.
void FromLittleEndian(int16_t* samples, int64_t n) {
  if constexpr (std::endian::native == std::endian::big) {
    for (int64_t i = 0; i < n; ++i) {
      const auto u = static_cast<uint16_t>(samples[i]);
      samples[i] = static_cast<int16_t>(static_cast<uint16_t>((u >> 8) | (u << 8)));
    }
  } else {
    (void)samples;
    (void)n;
  }
}

// Reads `count` 16-bit mono samples at byte `offset` straight into the result (fewer if the file ends first).
std::vector<int16_t> ReadMono16(const InputFile& f, int64_t offset, int64_t count) {
  std::vector<int16_t> out(static_cast<size_t>(std::max<int64_t>(count, 0)));
  const int64_t got = f.ReadAt(offset, out.data(), 2 * count) / 2;
  out.resize(static_cast<size_t>(got));
  FromLittleEndian(out.data(), got);
  return out;
}

// Reads `frames` frames from frame `first` of the data on, converting them to 16 bits; channel 2 is decoded
// (and its clipped samples counted) only when asked for. Stops at the last whole frame the file holds.
void ReadFrames(const InputFile& f, const WavLayout& layout, int64_t first, int64_t frames, bool keep_second,
                LoadedSound* s) {
  frames = std::max<int64_t>(frames, 0);
  if (layout.channels == 1 && layout.encoding == SampleEncoding::kInt16) {
    s->channel1 = ReadMono16(f, layout.data_offset + 2 * first, frames);
    return;
  }
  constexpr int64_t kBlockBytes = int64_t{1} << 18;
  const int align = layout.block_align;
  const int64_t block_frames = std::max<int64_t>(1, kBlockBytes / align);
  std::vector<uint8_t> block(static_cast<size_t>(block_frames * align));
  s->channel1.resize(static_cast<size_t>(frames));
  if (keep_second) s->channel2.resize(static_cast<size_t>(frames));
  const int second_offset = BytesPerSample(layout.encoding);
  int64_t done = 0;
  while (done < frames) {
    const int64_t want = std::min(block_frames, frames - done);
    const int64_t got = f.ReadAt(layout.data_offset + (first + done) * align, block.data(), want * align) / align;
    DecodeSamples(layout.encoding, block.data(), align, got, s->channel1.data() + done, &s->source.clipped_samples);
    if (keep_second)
      DecodeSamples(layout.encoding, block.data() + second_offset, align, got, s->channel2.data() + done,
                    &s->source.clipped_samples);
    done += got;
    if (got < want) break;
  }
  s->channel1.resize(static_cast<size_t>(done));
  if (keep_second) s->channel2.resize(static_cast<size_t>(done));
}

bool IsKnownTag(int tag) {
  return tag == kFormatTagPcm || tag == kFormatTagIeeeFloat || tag == kFormatTagALaw || tag == kFormatTagMuLaw;
}

// The fmt chunk's fields checked and taken into `out`; kLoaded when the samples can be read.
R ParseFormat(const uint8_t* fmt, int64_t fmt_bytes, WavLayout* out) {
  const int tag = LoadLe16(fmt);
  const int channels = LoadLe16(fmt + 2);
  const uint32_t rate = LoadLe32(fmt + 4);
  const int block_align = LoadLe16(fmt + 12);
  const int bits = LoadLe16(fmt + 14);
  SourceFormat& format = out->format;
  format.known = true;
  format.extensible = tag == kFormatTagExtensible && fmt_bytes == kExtensibleFormatBytes;
  format.tag = format.extensible ? LoadLe16(fmt + 24) : tag;
  format.bits = bits;
  format.channels = channels;
  format.sample_rate = rate;
  format.encoding = EncodingOf(format.tag, bits);
  // Compressed samples read as PCM would be noise; an extensible chunk too short for its sub-format says
  // nothing of its samples.
  if (!IsKnownTag(format.tag)) return R::kNotPcmFormat;
  if (format.encoding == SampleEncoding::kUnknown || channels < 1 || channels > 2) return R::kNotPcm16;
  // A block align that disagrees with the channels makes the file's frames unknowable (stereo data with a
  // block align of 2 would read as mono of twice the length).
  if (block_align != channels * BytesPerSample(format.encoding)) return R::kChannelMismatch;
  if (rate == 0 || rate > static_cast<uint32_t>(kMaxSampleRate)) return R::kBadSampleRate;
  out->sample_rate = static_cast<int32_t>(rate);
  out->channels = channels;
  out->block_align = block_align;
  out->encoding = format.encoding;
  return R::kLoaded;
}

R ParseWav(const InputFile& f, WavLayout* out) {
  const int64_t size = f.size();
  if (size == 0) return R::kEmptyFile;
  uint8_t riff[12];
  const int64_t got = f.ReadAt(0, riff, sizeof riff);
  if (got < 4 || std::memcmp(riff, "RIFF", 4) != 0) return R::kNotWav;
  if (got < 12) return R::kTruncatedHeader;
  if (std::memcmp(riff + 8, "WAVE", 4) != 0) return R::kNotWav;

  bool have_format = false;
  int64_t pos = 12;
  while (pos + 8 <= size) {
    uint8_t head[8];
    if (f.ReadAt(pos, head, 8) != 8) return R::kTruncatedHeader;
    const uint32_t chunk_bytes = LoadLe32(head + 4);
    const int64_t body = pos + 8;
    if (std::memcmp(head, "fmt ", 4) == 0) {
      if (chunk_bytes < 16) return R::kNotPcm16;
      uint8_t fmt[kExtensibleFormatBytes];
      const int64_t want = chunk_bytes >= kExtensibleFormatBytes ? kExtensibleFormatBytes : 16;
      if (f.ReadAt(body, fmt, want) != want) return R::kTruncatedHeader;
      if (R r = ParseFormat(fmt, want, out); r != R::kLoaded) return r;
      have_format = true;
    } else if (std::memcmp(head, "data", 4) == 0) {
      if (!have_format) return R::kDataBeforeFormat;  // samples of no stated format
      out->data_offset = body;
      out->declared_data_bytes = chunk_bytes;
      out->data_bytes = std::min<int64_t>(chunk_bytes, size - body);
      return R::kLoaded;
    }
    pos = body + chunk_bytes + (chunk_bytes & 1);
  }
  return have_format ? R::kNoDataChunk : R::kTruncatedHeader;
}

void ReadPitchTrailer(const InputFile& f, int64_t at, LoadedSound* s) {
  uint8_t head[kPitchTrailerHeadBytes];
  if (f.ReadAt(at, head, sizeof head) != kPitchTrailerHeadBytes ||
      !std::equal(kPitchTrailerTag.begin(), kPitchTrailerTag.end(), head))
    return;
  // The count is a signed 16-bit field, so 32,768 and above turn negative and are refused below,
  // before any memory is sized by it.
  const int32_t count = static_cast<int16_t>(LoadLe16(head + 4));
  const int64_t left = f.size() - at - kPitchTrailerHeadBytes;
  if (count < 0 || 4 * int64_t{count} > left) return;
  // Columns the pitch curve cannot hold are dropped (a signal in the store never has that many).
  const int32_t kept = std::min(count, PitchCurveSize);
  std::vector<uint8_t> bytes(4 * static_cast<size_t>(kept));
  // A short read returns before `s` is touched, leaving pitch empty and pitch_loaded false.
  if (f.ReadAt(at + kPitchTrailerHeadBytes, bytes.data(), 4 * int64_t{kept}) != 4 * int64_t{kept}) return;
  s->pitch.resize(static_cast<size_t>(kept));
  for (int32_t i = 0; i < kept; ++i) s->pitch[i] = std::bit_cast<float>(LoadLe32(&bytes[4 * size_t(i)]));
  s->pitch_loaded = true;
}

LoadedSound StartOfResult(const WavLayout& layout) {
  LoadedSound s;
  s.sample_rate = layout.sample_rate;
  s.channels = layout.channels;
  s.file_sample_count = layout.FileSampleCount();
  s.source.format = layout.format;
  return s;
}

// Only our own files carry a trailer, and the program writes 16-bit files only.
void ReadTrailerOfWholeData(const InputFile& f, const WavLayout& layout, bool whole, LoadedSound* s) {
  if (whole && layout.encoding == SampleEncoding::kInt16 && layout.data_bytes == layout.declared_data_bytes)
    ReadPitchTrailer(f, layout.data_offset + layout.declared_data_bytes, s);
}

LoadedSound ReadWavBody(const InputFile& f, const WavLayout& layout, bool both_channels, bool next_path,
                        const StartChooser& choose_start) {
  LoadedSound s = StartOfResult(layout);
  bool whole = false;
  if (layout.channels == 1) {
    if (both_channels) {
      LoadedSound refused;
      refused.result = R::kNotTwoChannel;
      refused.source.format = layout.format;
      return refused;
    }
    const int64_t total = s.file_sample_count;
    int64_t first = 0;
    int64_t count = total;
    s.result = R::kLoaded;
    if (layout.IsLongMono()) {
      s.result = R::kLoadedPart;
      const int64_t start = std::clamp<int64_t>(choose_start ? choose_start(layout) : 0, 0, total);
      const int64_t rest = total - start;
      if (rest > int64_t{SignalCapacity}) {
        first = start;
        count = SignalCapacity;
      } else if (2 * rest < 3 * int64_t{layout.sample_rate}) {
        // Too near the end: the last 1.5 s (3 x SampleRate bytes of 16-bit samples).
        count = std::min<int64_t>(3 * int64_t{layout.sample_rate} / 2, total);
        first = total - count;
      } else {
        first = start;
        count = rest;
      }
    }
    ReadFrames(f, layout, first, count, /*keep_second=*/false, &s);
    whole = first == 0 && int64_t(s.channel1.size()) == total;
  } else {
    const bool keep_second = both_channels && !next_path;
    s.result = keep_second ? R::kLoaded : R::kLoadedFirstChannel;
    const int64_t frames = std::min<int64_t>(s.file_sample_count, SignalCapacity);
    ReadFrames(f, layout, 0, frames, keep_second, &s);
    whole = int64_t(s.channel1.size()) == s.file_sample_count;
  }
  ReadTrailerOfWholeData(f, layout, whole, &s);
  return s;
}

// What a read returns when the file cannot be opened or its header is refused; nothing when `layout` now
// holds a header the body can be read by.
std::optional<LoadedSound> RefusedWav(const InputFile& f, WavLayout& layout) {
  if (!f.ok()) return LoadedSound{};
  if (R r = ParseWav(f, &layout); r != R::kLoaded) {
    LoadedSound refused;
    refused.result = r;
    refused.source.format = layout.format;
    return refused;
  }
  return std::nullopt;
}

}  // namespace

LoadedSound ReadSoundFile(const std::string& path, bool both_channels, const StartChooser& choose_start) {
  InputFile f(path);
  WavLayout layout;
  if (std::optional<LoadedSound> refused = RefusedWav(f, layout)) return *refused;
  return ReadWavBody(f, layout, both_channels, /*next_path=*/false, choose_start);
}

LoadedSound ReadWholeChannel(const std::string& path, int channel) {
  InputFile f(path);
  WavLayout layout;
  if (std::optional<LoadedSound> refused = RefusedWav(f, layout)) return *refused;
  LoadedSound s = StartOfResult(layout);
  s.result = R::kLoaded;
  if (layout.channels == 1) {
    ReadFrames(f, layout, 0, s.file_sample_count, /*keep_second=*/false, &s);
    ReadTrailerOfWholeData(f, layout, int64_t(s.channel1.size()) == s.file_sample_count, &s);
    return s;
  }
  ReadFrames(f, layout, 0, s.file_sample_count, /*keep_second=*/channel == 2, &s);
  if (channel == 2) s.channel1.swap(s.channel2);
  s.channel2.clear();
  s.channel2.shrink_to_fit();
  return s;
}

LoadedSound ReadNextNumberedFile(const std::string& path, int32_t current_sample_rate,
                                 const StartChooser& choose_start) {
  InputFile f(path);
  if (!f.ok()) return LoadedSound{};
  uint8_t tag[4];
  if (f.ReadAt(0, tag, 4) == 4 && std::memcmp(tag, "RIFF", 4) == 0) {
    WavLayout layout;
    if (std::optional<LoadedSound> refused = RefusedWav(f, layout)) return *refused;
    return ReadWavBody(f, layout, /*both_channels=*/false, /*next_path=*/true, choose_start);
  }
  LoadedSound s;
  s.result = R::kLoaded;
  s.sample_rate = current_sample_rate;
  s.channels = 1;
  const int64_t bytes = std::clamp<int64_t>(f.size() - kRawHeaderBytes, 0, 2 * int64_t{SignalCapacity});
  const int64_t count = std::max<int64_t>(0, bytes / 2 - kRawDroppedSamples);
  s.channel1 = ReadMono16(f, kRawHeaderBytes, count);
  s.file_sample_count = int64_t(s.channel1.size());
  s.source.format = {.known = true, .tag = kFormatTagPcm, .bits = 16, .channels = 1,
                     .sample_rate = static_cast<uint32_t>(current_sample_rate), .encoding = SampleEncoding::kInt16};
  return s;
}

std::string RefusalText(SoundFileResult result, const SoundSource& source) {
  std::string text(SoundFileMessage(result));
  if (IsFormatRefusal(result) && source.format.known)
    text += std::string(sound_text::kFormatLinePrefix) + DescribeFormat(source.format);
  return text;
}

bool WasConverted(const SoundSource& source) { return IsConverted(source.format); }

std::string ConversionNote(const SoundSource& source) {
  if (!WasConverted(source)) return {};
  return std::string(sound_text::kConvertedFrom) + DescribeSamples(source.format) + std::string(sound_text::kConvertedTo);
}

std::string ClippingNotice(const SoundSource& source) {
  if (source.clipped_samples == 0) return {};
  return std::string(sound_text::kClippedBefore) + std::to_string(source.clipped_samples) +
         std::string(sound_text::kClippedAfter);
}

}  // namespace voxtrel
