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
  }
  if (!into_workspace) return;
  Workspace& ws = TheWorkspace();
  if (IsLoaded(OpenSoundFileInto(ws, path))) {
    ResetAfterOpen(ws);
    EXPECT_LE(ws.ViewLength, ws.SampleCount);
  }
}

Bytes Seed() {
  Bytes f = Riff({FmtChunk({.extra = 2}), Chunk("LIST", Bytes(9, 'i')), Chunk("data", SampleBytes(Ramp(120)))});
  Append(f, Trailer({0.0f, 90.0f, 0.0f, 0.0f}, 4));
  return f;
}

TEST(SoundFileFuzz, TruncatedAtEveryLength) {
  TempDir dir;
  ResetWorkspace();
  const Bytes seed = Seed();
  for (size_t n = 0; n <= seed.size(); ++n) {
    SCOPED_TRACE(n);
    ReadEveryWay(dir.Write("t.wav", Bytes(seed.begin(), seed.begin() + n)));
  }
}

TEST(SoundFileFuzz, ExtremeFieldValues) {
  TempDir dir;
  ResetWorkspace();
  const Bytes seed = Seed();
  const uint32_t values[] = {0, 1, 2, 3, 4, 15, 16, 17, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE,
                             0xFFFFFFFF};
  // Every 16-bit and 32-bit field position of the first 80 bytes and of the trailer.
  std::vector<size_t> offsets;
  for (size_t o = 4; o < 80; o += 2) offsets.push_back(o);
  for (size_t o = seed.size() - 22; o < seed.size(); o += 2) offsets.push_back(o);
  for (size_t o : offsets) {
    for (uint32_t v : values) {
      for (int width : {2, 4}) {
        if (o + width > seed.size()) continue;
        Bytes f = seed;
        for (int i = 0; i < width; ++i) f[o + i] = uint8_t(v >> (8 * i));
        SCOPED_TRACE(::testing::Message() << "offset " << o << " value " << v << " width " << width);
        ReadEveryWay(dir.Write("x.wav", f), /*into_workspace=*/false);
      }
    }
  }
}

TEST(SoundFileFuzz, RandomBytes) {
  TempDir dir;
  ResetWorkspace();
  std::mt19937 rng(20261218);
  const Bytes seed = Seed();
  for (int round = 0; round < 300; ++round) {
    Bytes f;
    if (round % 2 == 0) {
      f.resize(rng() % 200);
      for (uint8_t& b : f) b = uint8_t(rng());
      if (round % 4 == 0 && f.size() >= 12) std::copy_n("RIFF....WAVE", 12, f.begin());
    } else {
      f = seed;  // the valid file with a few bytes flipped
      for (int k = 0; k < 4; ++k) f[rng() % f.size()] = uint8_t(rng());
    }
    SCOPED_TRACE(round);
    ReadEveryWay(dir.Write("r.wav", f));
  }
}

}  // namespace
}  // namespace voxtrel
