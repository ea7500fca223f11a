/*
 * Converts between 16-bit PCM WAV files and interleaved samples in memory. The reader walks the
 * RIFF chunks in file order, takes the layout from "fmt ", skips chunks it does not know and stops
 * at the first "data" chunk; each refusal goes through one helper that sets the caller's error
 * text. The writer puts a fixed 44-byte header before the samples and hands both to an atomic
 * writer, whose commit decides the result. Numbers are put together byte by byte, so the host's
 * byte order does not matter to either side.
 */
#include "platform/wave_pcm_file.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "text/atomic_file.h"
#include "text/regular_file.h"

namespace voxtrel {
namespace {

// The top byte is made unsigned before its shift, as an int would overflow from 0x80 up. The bytes
// 44 AC 00 00 give 44100.
uint32_t U32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24; }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void Put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

constexpr uint16_t kPcmTag = 1;
constexpr uint16_t kExtensibleTag = 0xFFFE;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::optional<PcmSound> ReadPcmWavFile(const std::string& path, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<PcmSound> {
    if (error) *error = path + ": " + why;
    return std::nullopt;
  };
  // A pipe named as the microphone would block the device's open for good.
  const int fd = OpenRegularFileForReading(path);
  if (fd < 0) return fail("cannot be opened (or not a regular file)");
  std::unique_ptr<std::FILE, FileCloser> f(::fdopen(fd, "rb"));
  // On success the stream owns the descriptor and closes it; only this failure branch has to close
  // fd itself.
  if (!f) {
    ::close(fd);
    return fail("cannot be opened");
  }
  unsigned char riff[12];
  if (std::fread(riff, 1, 12, f.get()) != 12 || std::memcmp(riff, "RIFF", 4) || std::memcmp(riff + 8, "WAVE", 4))
    return fail("not a WAV file");
  PcmSound sound;
  bool have_format = false;
  for (;;) {
    unsigned char head[8];
    if (std::fread(head, 1, 8, f.get()) != 8) return fail("no data chunk");
    const uint32_t size = U32(head + 4);
    if (!std::memcmp(head, "fmt ", 4)) {
      // The basic PCM fields take 16 bytes, and the upper limit keeps the read inside fmt.
      if (size < 16 || size > 64) return fail("bad format chunk");
      unsigned char fmt[64];
      if (std::fread(fmt, 1, size, f.get()) != size) return fail("truncated format chunk");
      const uint16_t tag = U16(fmt), channels = U16(fmt + 2), bits = U16(fmt + 14);
      // The extensible form is PCM only with the PCM sub-format (its first two bytes at offset 24).
      const bool pcm = tag == kPcmTag || (tag == kExtensibleTag && size >= 26 && U16(fmt + 24) == kPcmTag);
      if (!pcm || bits != 16 || channels < 1 || channels > 2 || U16(fmt + 12) != 2 * channels)
        return fail("not 16-bit PCM");
      sound.format = {static_cast<int>(U32(fmt + 4)), channels};
      if (sound.format.sample_rate <= 0) return fail("bad sampling rate");
      have_format = true;
      // RIFF chunks are padded to an even length, so the pad byte must be passed before the next
      // header is read.
      if (size % 2) std::fgetc(f.get());
    } else if (!std::memcmp(head, "data", 4)) {
      if (!have_format) return fail("data before format");
      std::vector<unsigned char> bytes;
      unsigned char chunk[65536];
      size_t want = size, got;
      // Reading piece by piece lets memory grow with the bytes actually present, not with the size
      // the header claims.
      while (want > 0 && (got = std::fread(chunk, 1, std::min(want, sizeof chunk), f.get())) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
        want -= got;
      }
      // The division drops an incomplete last frame: 10 bytes of stereo make 2 frames, so 4
      // samples are kept.
      const size_t frames = bytes.size() / sound.format.BytesPerFrame();
      sound.samples.resize(frames * sound.format.channels);
      for (size_t i = 0; i < sound.samples.size(); ++i) sound.samples[i] = static_cast<int16_t>(U16(&bytes[2 * i]));
      return sound;
    } else if (std::fseek(f.get(), static_cast<long>(size + size % 2), SEEK_CUR) != 0) {
      return fail("truncated");
    }
  }
}

bool WritePcmWavFile(const std::string& path, const PcmSound& sound) {
  const uint32_t data_bytes = static_cast<uint32_t>(sound.samples.size() * 2);
  unsigned char h[44];
  std::memcpy(h, "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 100 samples are 200 data bytes, which gives
  // 236.
  Put32(h + 4, 36 + data_bytes);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);
  Put16(h + 20, 1);
  Put16(h + 22, static_cast<uint16_t>(sound.format.channels));
  Put32(h + 24, static_cast<uint32_t>(sound.format.sample_rate));
  Put32(h + 28, static_cast<uint32_t>(sound.format.BytesPerSecond()));
  Put16(h + 32, static_cast<uint16_t>(sound.format.BytesPerFrame()));
  Put16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, data_bytes);
  std::vector<unsigned char> bytes(data_bytes);
  for (size_t i = 0; i < sound.samples.size(); ++i) Put16(&bytes[2 * i], static_cast<uint16_t>(sound.samples[i]));
  AtomicFileWriter f(path);
  f.Write(h, sizeof h);
  f.Write(bytes.data(), bytes.size());
  return f.Commit().ok();
}

}  // namespace voxtrel
