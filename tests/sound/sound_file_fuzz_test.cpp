// Every reader on damaged files: truncated at every length, counts and sizes overwritten with extreme
// values, random bytes. Nothing may crash or read outside what it was given (the sanitizer build checks);
// whatever is accepted must be consistent.
#include <gtest/gtest.h>

#include <random>

#include "sound/sound_file_reader.h"
#include "workspace/sound_store.h"
#include "wav_test_files.h"

namespace voxtrel {
namespace {

using namespace voxtrel::testing;

// into_workspace: also open it into the workspace (slower: every accepted open rewrites the whole store).
void ReadEveryWay(const std::string& path, bool into_workspace = true) {
  const LoadedSound reads[] = {ReadSoundFile(path, false), ReadSoundFile(path, true),
                               ReadNextNumberedFile(path, 11025)};
  for (const LoadedSound& s : reads) {
    if (!IsLoaded(s.result)) {
      EXPECT_TRUE(s.channel1.empty());
      continue;
    }
    EXPECT_LE(s.channel1.size(), size_t(SignalCapacity));
    EXPECT_TRUE(s.channel2.empty() || s.channel2.size() == s.channel1.size());
    EXPECT_GT(s.sample_rate, 0);
    EXPECT_LE(s.pitch.size(), size_t(PitchCurveSize));
    EXPECT_LE(s.source.clipped_samples, int64_t(s.channel1.size() + s.channel2.size()));
  }
  if (!into_workspace) return;
  Workspace& ws = TheWorkspace();
  if (IsLoaded(OpenSoundFileInto(ws, path))) {
    ResetAfterOpen(ws);
    EXPECT_LE(ws.ViewLength, ws.SampleCount);
  }
}

uint16_t LoadLe16Of(const Bytes& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }

Bytes Seed() {
  Bytes f = Riff({FmtChunk({.extra = 2}), Chunk("LIST", Bytes(9, 'i')), Chunk("data", SampleBytes(Ramp(120)))});
  Append(f, Trailer({0.0f, 90.0f, 0.0f, 0.0f}, 4));
  return f;
}

// One small file of each sample format the reader converts, bytes of every kind in its data (floats beyond
// full scale, NaN and infinities among them).
std::vector<Bytes> FormatSeeds() {
  Bytes data;
  for (int i = 0; i < 96; ++i) data.push_back(uint8_t(i * 37 + 11));
  for (uint32_t v : {0x7FC00000u, 0x7F800000u, 0xFF800000u, 0x3FC00000u}) Put32(data, v);
  const Bytes chunk = Chunk("data", data);
  std::vector<Bytes> seeds;
  const Format formats[] = {
      {.rate = 8000, .block_align = 1, .bits = 8},
      {.channels = 2, .rate = 96000, .block_align = 6, .bits = 24},
      {.rate = 48000, .block_align = 4, .bits = 32},
      {.tag = 3, .channels = 2, .rate = 44100, .block_align = 8, .bits = 32},
      {.tag = 3, .rate = 192000, .block_align = 8, .bits = 64},
      {.tag = 6, .rate = 8000, .block_align = 1, .bits = 8},
      {.tag = 7, .channels = 2, .rate = 8000, .block_align = 2, .bits = 8},
      {.tag = 0xFFFE, .rate = 22050, .block_align = 4, .bits = 32, .extra = 24, .subformat = 3},
  };
  for (const Format& f : formats) {
    seeds.push_back(Riff({FmtChunk(f), Chunk("LIST", Bytes(3, 'i')), chunk}));
    Append(seeds.back(), Trailer({0.0f, 90.0f}, 2));  // not ours behind converted data: never taken
  }
  return seeds;
}

TEST(SoundFileFuzz, TruncatedAtEveryLength) {
  TempDir dir;
  ResetWorkspace();
  const Bytes seed = Seed();
  for (size_t n = 0; n <= seed.size(); ++n) {
    SCOPED_TRACE(n);
    ReadEveryWay(dir.Write("t.wav", Bytes(seed.begin(), seed.begin() + n)));
  }
  for (const Bytes& format_seed : FormatSeeds()) {
    for (size_t n = 0; n <= format_seed.size(); ++n) {
      SCOPED_TRACE(::testing::Message() << "format " << LoadLe16Of(format_seed, 20) << ", length " << n);
      ReadEveryWay(dir.Write("t.wav", Bytes(format_seed.begin(), format_seed.begin() + n)), n % 8 == 0);
    }
  }
}

TEST(SoundFileFuzz, ExtremeFieldValues) {
  TempDir dir;
  ResetWorkspace();
  const uint32_t values[] = {0, 1, 2, 3, 4, 6, 7, 8, 15, 16, 17, 24, 32, 64, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF,
                             0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
  std::vector<Bytes> seeds = FormatSeeds();
  seeds.insert(seeds.begin(), Seed());
  for (const Bytes& seed : seeds) {
    // Every 16-bit and 32-bit field position of the first 80 bytes and of the trailer; of the other formats'
    // files the fmt fields and the chunk sizes behind them.
    const bool sixteen_bit = &seed == &seeds.front();
    std::vector<size_t> offsets;
    for (size_t o = sixteen_bit ? 4 : 20; o < (sixteen_bit ? 80 : 56); o += 2) offsets.push_back(o);
    for (size_t o = seed.size() - 22; sixteen_bit && o < seed.size(); o += 2) offsets.push_back(o);
    for (size_t o : offsets) {
      for (uint32_t v : values) {
        for (int width : {2, 4}) {
          if (o + width > seed.size()) continue;
          Bytes f = seed;
          for (int i = 0; i < width; ++i) f[o + i] = uint8_t(v >> (8 * i));
          SCOPED_TRACE(::testing::Message() << "format " << LoadLe16Of(seed, 20) << " offset " << o << " value " << v
                                            << " width " << width);
          ReadEveryWay(dir.Write("x.wav", f), /*into_workspace=*/false);
        }
      }
    }
  }
}

TEST(SoundFileFuzz, RandomBytes) {
  TempDir dir;
  ResetWorkspace();
  std::mt19937 rng(20261218);
  const Bytes seed = Seed();
  const std::vector<Bytes> format_seeds = FormatSeeds();
  for (int round = 0; round < 300; ++round) {
    Bytes f;
    if (round % 2 == 0) {
      f.resize(rng() % 200);
      for (uint8_t& b : f) b = uint8_t(rng());
      if (round % 4 == 0 && f.size() >= 12) std::copy_n("RIFF....WAVE", 12, f.begin());
    } else {
      // A valid file, 16-bit or of another format, with a few bytes flipped.
      f = round % 3 == 0 ? seed : format_seeds[size_t(round) % format_seeds.size()];
      for (int k = 0; k < 4; ++k) f[rng() % f.size()] = uint8_t(rng());
    }
    SCOPED_TRACE(round);
    ReadEveryWay(dir.Write("r.wav", f));
  }
}

}  // namespace
}  // namespace voxtrel
