// The fast method's results pinned bit for bit. Its inner loops are tuned for speed (filters computed a
// block of outputs at a time, buffers kept between calls), and a sum added up in another order, a buffer
// that keeps a value from the call before or a block tail filtered twice moves a level or a period by one
// unit: nothing a test with a tolerance notices, but the pitch band, the batch command and the live trace
// would no longer agree with tracks computed before. Each fixture's digest covers every per-frame array the
// extractor exposes, its pulses, its work signal and its range; the digests were computed by the plain
// one-output-at-a-time code.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "../../bench/bench_signals.h"
#include "dsp/pitch_extractor.h"
#include "pitch_signals.h"
#include "sound/sound_file_reader.h"

namespace voxtrel {
namespace {

using testing::Append;

class Digest {
 public:
  template <typename T>
  void Add(std::span<const T> values) {
    Add(static_cast<uint64_t>(values.size()));
    const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
    for (size_t i = 0; i < values.size_bytes(); ++i) Byte(bytes[i]);
  }
  void Add(uint64_t v) {
    for (int b = 0; b < 8; ++b) Byte(static_cast<unsigned char>(v >> (8 * b)));
  }
  uint64_t value() const { return h_; }

 private:
  // FNV-1a, 64 bits.
  void Byte(unsigned char b) {
    h_ ^= b;
    h_ *= 0x100000001b3ull;
  }
  uint64_t h_ = 0xcbf29ce484222325ull;
};

uint64_t DigestOf(const PitchExtractor& p, int returned) {
  Digest d;
  d.Add(static_cast<uint64_t>(static_cast<int64_t>(returned)));
  d.Add(static_cast<uint64_t>(p.frames()));
  d.Add(static_cast<uint64_t>(p.MinPeriod()));
  d.Add(static_cast<uint64_t>(p.MaxPeriod()));
  d.Add(p.PitchTrack());
  d.Add(p.PitchRawTrack());
  d.Add(p.Level());
  d.Add(p.LevelCopy());
  d.Add(p.LowBandLevel());
  d.Add(p.ZeroCrossings());
  d.Add(p.PositivePeriod());
  d.Add(p.NegativePeriod());
  d.Add(p.PositivePulses());
  d.Add(p.NegativePulses());
  d.Add(p.WorkSignal());
  return d.value();
}

// Syllables of gliding F0 between short pauses with a little noise: a learner's take, a full screen long.
std::vector<int16_t> Take(int rate, double seconds) {
  std::mt19937 gen(static_cast<unsigned>(rate));
  std::uniform_real_distribution<double> f0(90.0, 300.0), length(0.3, 1.2), pause(0.1, 0.4);
  std::vector<int16_t> s;
  const size_t n = static_cast<size_t>(seconds * rate);
  while (s.size() < n) {
    Append(s, testing::VoicedSignal(rate, length(gen), f0(gen), f0(gen), 3000.0 + 20000.0 * pause(gen)));
    Append(s, testing::WhiteNoise(static_cast<size_t>(pause(gen) * rate), 40.0, gen()));
  }
  s.resize(n);
  return s;
}

// The demo recording (11,025 Hz) taken to `rate` by linear interpolation and repeated to `seconds`: real
// speech with its noise and offsets at every rate.
std::vector<int16_t> Demo(int rate, double seconds) {
  const LoadedSound demo = ReadSoundFile(std::string(VOXTREL_SOURCE_DIR) + "/resources/demo/demo.wav", false);
  const std::vector<int16_t>& in = demo.channel1;
  std::vector<int16_t> out(static_cast<size_t>(seconds * rate));
  if (in.size() < 2 || demo.sample_rate <= 0) return out;
  const double step = static_cast<double>(demo.sample_rate) / rate;
  const size_t period = static_cast<size_t>(static_cast<double>(in.size() - 1) / step);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i % period) * step;
    const size_t k = static_cast<size_t>(t);
    const double a = t - static_cast<double>(k);
    out[i] = static_cast<int16_t>(std::lround((1.0 - a) * in[k] + a * in[k + 1]));
  }
  return out;
}

// A signal of a few blocks: the views the live trace analyses early in a take, of lengths that are no
// multiple of a frame or of a filter block.
std::vector<int16_t> ShortVowel(int rate) {
  std::vector<int16_t> s = testing::Silence(static_cast<size_t>(rate / 20));
  Append(s, testing::VoicedSignal(rate, 0.37, 140.0, 190.0, 9000.0));
  s.resize(s.size() + 17);
  return s;
}

struct Fixture {
  std::string name;
  std::function<std::vector<int16_t>(int rate)> make;
  int mode = kPitchModeFull;
  int max_frames = kDefaultPitchFrames;
};

const std::vector<Fixture>& Fixtures() {
  static const std::vector<Fixture> fixtures = {
      {"take", [](int r) { return Take(r, 12.6); }},
      {"take voicing only", [](int r) { return Take(r, 12.6); }, kPitchModeVoicing},
      {"take, 300 frames", [](int r) { return Take(r, 12.6); }, kPitchModeFull, 300},
      {"demo", [](int r) { return Demo(r, 12.6); }},
      {"gliding vowel", [](int r) { return bench::GlidingVowel(r, 2.0, 12000.0, false); }},
      {"gliding vowel in noise", [](int r) { return bench::GlidingVowel(r, 2.0, 3000.0, true); }},
      {"pulse train", [](int r) { return testing::PulseTrain(r, 1.0, 110.0); }},
      {"white noise", [](int r) { return testing::WhiteNoise(static_cast<size_t>(2 * r), 3000.0, 11); }},
      {"silence", [](int r) { return testing::Silence(static_cast<size_t>(r)); }},
      {"short vowel", [](int r) { return ShortVowel(r); }},
  };
  return fixtures;
}

constexpr int kRates[] = {8000, 11025, 16000, 22050, 44100, 48000};

// Fixtures() × kRates, row by row.
constexpr uint64_t kDigests[][std::size(kRates)] = {
    // take
    {0xae81713f2b8c9cccull, 0x12a3bd0b15885ba1ull, 0xc01fc3cafea2a824ull,
     0x61162e670df78e97ull, 0x47eb652b151e0cf3ull, 0x565c55732574eb4aull},
    // take voicing only
    {0x5c3e0aa54cab7a27ull, 0xc01219a6c03912b5ull, 0x8f9c69407378dddaull,
     0xb16e08358b1f81dbull, 0xbe3f7a35b914039eull, 0xa33c36debabaea14ull},
    // take, 300 frames
    {0xfebb1c02e18e0147ull, 0x67c063dc4f054a28ull, 0x224f162ea338fd1full,
     0x6f2d5aac9c790d1full, 0x04bfce1c8e90b027ull, 0xdd511a955c364d28ull},
    // demo
    {0x2a28b33d77945fa9ull, 0xfd024d0ad40d6623ull, 0x15a8aaa287a67a6cull,
     0x31dba39b2eb5d583ull, 0x8af3c7f935a91381ull, 0x6e01b2f7fd2682f5ull},
    // gliding vowel
    {0xe8d9ca92a7b5f401ull, 0xdb495f0624113a01ull, 0xd4a09c9572089362ull,
     0x5354b278879ec9cfull, 0xb034db5915948e79ull, 0xa6d2358c8b40dbbcull},
    // gliding vowel in noise
    {0x1f9443486916bd04ull, 0x8c8d59bccb29c201ull, 0xdb0d8bfc03561ceaull,
     0x4a26c4acddcf8850ull, 0xd8a6e66b77c77c49ull, 0x808f78065dd8e8adull},
    // pulse train
    {0x5b0c3f3cca4ddeefull, 0x25e9dadc23e2ca23ull, 0xfed0ebbd7ed3b6e8ull,
     0xabafdcc3fddaf078ull, 0x5b32ae54f7fa5cd3ull, 0x6f9e82ef045931f5ull},
    // white noise
    {0x9af722b244a18861ull, 0x07b6e68af59992b3ull, 0x63d14523b1b599ecull,
     0x1bfb8597b33ec05eull, 0xb83ff44621315b4full, 0xa6c4e904b58f6d7aull},
    // silence
    {0xad9c90fbf06aebeeull, 0x5374f5b614d56762ull, 0xad9c90fbf06aebeeull,
     0x5374f5b614d56762ull, 0xeb15d91dd42132b3ull, 0x9faeb3c3ad90888aull},
    // short vowel
    {0x35bcb425ba7de1d7ull, 0xbf43c743a692fe19ull, 0xe1d671ea834721faull,
     0xc92a43d168c0d6c1ull, 0x10ae281f58772c0eull, 0xe5966b570fdd2a4aull},
};

TEST(ExtractPitch, EveryResultIsBitForBitWhatItWas) {
  ASSERT_EQ(std::size(kDigests), Fixtures().size());
  PitchExtractor reused;  // one extractor for every call, as the window and the live trace keep theirs
  std::string table;
  bool all_equal = true;
  for (size_t f = 0; f < Fixtures().size(); ++f) {
    const Fixture& fixture = Fixtures()[f];
    table += "    // " + fixture.name + "\n    {";
    for (size_t r = 0; r < std::size(kRates); ++r) {
      const std::vector<int16_t> s = fixture.make(kRates[r]);
      PitchExtractor fresh;
      const int returned = fresh.ExtractPitch(s, kRates[r], fixture.mode, fixture.max_frames);
      const uint64_t digest = DigestOf(fresh, returned);
      const int again = reused.ExtractPitch(s, kRates[r], fixture.mode, fixture.max_frames);
      EXPECT_EQ(DigestOf(reused, again), digest) << fixture.name << " at " << kRates[r]
                                                 << " Hz: a reused extractor gives another result";
      EXPECT_EQ(digest, kDigests[f][r]) << fixture.name << " at " << kRates[r] << " Hz";
      all_equal = all_equal && digest == kDigests[f][r];
      char hex[32];
      std::snprintf(hex, sizeof hex, "0x%016llxull", static_cast<unsigned long long>(digest));
      table += std::string(r == 0 ? "" : r == 3 ? ",\n     " : ", ") + hex;
    }
    table += "},\n";
  }
  if (!all_equal) std::printf("The digests of this build:\n%s", table.c_str());
}

// An incremental extractor gives after every call what a fresh one gives: over a take growing block by
// block (its loudest syllable arriving late, so that the gain changes), past the screen's frame limit, and
// through calls that break the pattern: a sample changed inside what was seen, the take cut short, the
// same samples again, the voicing mode, another rate.
TEST(ExtractPitch, IncrementalCallsGiveAFreshExtractorsResult) {
  constexpr size_t kBlock = 2200;
  struct Case {
    int rate;
    size_t blocks_per_call;
  };
  const Case cases[] = {{8000, 3}, {11025, 1}, {16000, 1}, {22050, 1}, {44100, 4}, {48000, 5}};
  PitchExtractor incremental;
  incremental.SetIncremental(true);
  auto expect_fresh = [&](std::span<const int16_t> s, int rate, int mode, const std::string& what) {
    PitchExtractor fresh;
    const int expected = fresh.ExtractPitch(s, rate, mode);
    const int got = incremental.ExtractPitch(s, rate, mode);
    ASSERT_EQ(DigestOf(incremental, got), DigestOf(fresh, expected)) << what << ", " << s.size() << " samples";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rate << " Hz");
    std::vector<int16_t> take = Take(c.rate, 13.0);
    // The loudest syllable after 9 s.
    const size_t loud = static_cast<size_t>(9.0 * c.rate);
    for (size_t i = loud; i < loud + static_cast<size_t>(c.rate / 2); ++i) {
      take[i] = static_cast<int16_t>(take[i] * 5 / 4);
    }
    const size_t step = kBlock * c.blocks_per_call;
    for (size_t n = step; n <= take.size(); n += step) {
      expect_fresh(std::span(take).first(n), c.rate, kPitchModeFull, "grown");
    }
    std::vector<int16_t> changed = take;
    changed[changed.size() / 3] = static_cast<int16_t>(changed[changed.size() / 3] + 700);
    expect_fresh(changed, c.rate, kPitchModeFull, "a sample changed");
    expect_fresh(std::span(changed).first(changed.size() / 2 + 5), c.rate, kPitchModeFull, "cut");
    expect_fresh(std::span(changed).first(changed.size() / 2 + 5), c.rate, kPitchModeFull, "the same again");
    expect_fresh(std::span(changed).first(changed.size() / 2 + 2205), c.rate, kPitchModeVoicing, "voicing");
    expect_fresh(std::span(changed).first(changed.size() / 2 + 4405), c.rate, kPitchModeFull, "after voicing");
  }
}

}  // namespace
}  // namespace voxtrel
