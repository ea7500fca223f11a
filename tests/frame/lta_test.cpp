#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "../dsp/test_signals.h"
#include "dsp/fft.h"
#include "frame/lta.h"

namespace voxtrel::frame {
namespace {

std::vector<int16_t> Noise(int count, double scale, unsigned seed = 7) {
  const auto n = voxtrel::testing::WhiteNoise(count, seed);
  std::vector<int16_t> s(static_cast<size_t>(count));
  // Clamped before the cast, since a large noise value would not fit 16 bits.
  for (int i = 0; i < count; ++i) s[i] = static_cast<int16_t>(std::clamp(std::lround(n[i] * scale), -32767L, 32767L));
  return s;
}

// A deterministic stretch of speech-like sound: a vowel on a gliding pitch through three resonances, with
// noise, syllables rising and falling in level, and a silent pause. Integer arithmetic only, so that the
// samples are the same on every machine.
std::vector<int16_t> SpeechLike(int rate, double seconds) {
  const auto count = static_cast<size_t>(rate * seconds);
  std::vector<double> x(count, 0.0);
  uint32_t seed = 12345;
  auto noise = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<double>(static_cast<int32_t>(seed >> 8) - (1 << 23)) / (1 << 23);
  };
  double next_pulse = 0.0;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double f0 = 100.0 + 50.0 * std::fmod(t, 1.0);
    if (static_cast<double>(i) >= next_pulse) {
      x[i] = 1.0;
      next_pulse += rate / f0;
    }
    x[i] += 0.02 * noise();
  }
  for (auto [hz, bw] : {std::pair{700.0, 90.0}, std::pair{1200.0, 110.0}, std::pair{2600.0, 160.0}}) {
    const double r = std::exp(-3.14159265358979 * bw / rate);
    const double a1 = 2 * r * std::cos(2 * 3.14159265358979 * hz / rate), a2 = -r * r;
    double y1 = 0, y2 = 0;
    for (double& v : x) {
      const double y = v + a1 * y1 + a2 * y2;
      y2 = y1, y1 = y, v = y;
    }
  }
  double peak = 0;
  for (double v : x) peak = std::max(peak, std::fabs(v));
  std::vector<int16_t> s(count);
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double level = t > 5.0 && t < 5.6 ? 0.0 : 0.15 + 0.85 * std::fabs(std::sin(3.14159265358979 * t / 0.4));
    s[i] = static_cast<int16_t>(std::lround(x[i] / peak * 20000.0 * level));
  }
  return s;
}

uint64_t BitsHash(const LtaSpectrum& v) {
  uint64_t h = 1469598103934665603ull;
  for (double d : v) {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    for (int b = 0; b < 8; ++b) h = (h ^ ((bits >> (8 * b)) & 0xFF)) * 1099511628211ull;
  }
  return h;
}

TEST(Lta, TheValuesOfAFixedStretchAreThoseOfTheFixedPointTransformToTheLastBit) {
  // Hashes of the 256 values' bits as the plain frame-by-frame transform gave them: any change to the
  // arithmetic of the accumulation (scaling, truncation, the butterflies, the decibel tables) shows here.
  struct Case {
    int rate;
    int frames;
    uint64_t hash;
  };
  const Case cases[] = {
      {8000, 4919, 0x91644e684622ec37ull},  {11025, 4919, 0xf73dbda72954fef5ull},
      {16000, 4919, 0xe722486499e91a44ull}, {22050, 4919, 0xb5d8677fa2173836ull},
      {44100, 4919, 0x6e0a6930d29baa79ull},
  };
  InitSpectralTables();
  for (const Case& c : cases) {
    const auto s = SpeechLike(c.rate, 12.3);
    int frames = 0;
    const LtaSpectrum v = ComputeLta(s, c.rate, 0, static_cast<int32_t>(s.size()), &frames);
    EXPECT_EQ(frames, c.frames) << c.rate;
    EXPECT_GT(v[20], 20.0) << c.rate;  // a real spectrum, not the floor
    EXPECT_EQ(BitsHash(v), c.hash) << c.rate;
  }
}

TEST(Lta, FramesEvery40SamplesAt16kHzWithProgressOfAQuarterSecond) {
  InitSpectralTables();
  const auto s = Noise(16000 * 13, 3000);
  LtaAccumulator a(s, 16000, 0, 16000 * 12);
  // One step of 100 frames advances 100 · 40 = 4000 samples, which is 0.25 s at 16 kHz.
  ASSERT_TRUE(a.Step(kLtaProgressFrames));
  EXPECT_EQ(a.Frames(), 100);
  EXPECT_DOUBLE_EQ(a.SecondsAnalysed(), 0.25);
  while (a.Step(kLtaProgressFrames)) {
  }
  // Only whole 80-sample frames count: (192000 − 80) / 40 + 1 = 4799, the last one ending exactly
  // at the selection's end.
  EXPECT_EQ(a.Frames(), (16000 * 12 - 80) / 40 + 1);
  for (double v : a.Result()) {
    ASSERT_TRUE(std::isfinite(v));
    ASSERT_GE(v, 0.0);
  }
}

TEST(Lta, ASelectionOfLessThan12SecondsOrAnUnsetMarkIsRefused) {
  EXPECT_TRUE(LtaSelectionAllowed(0, 12 * 16000, 16000));
  // The limit is inclusive: 192000 samples pass, 191999 do not.
  EXPECT_FALSE(LtaSelectionAllowed(0, 12 * 16000 - 1, 16000));
  EXPECT_FALSE(LtaSelectionAllowed(-1000, 12 * 16000, 16000));
  EXPECT_FALSE(LtaSelectionAllowed(0, -1000, 16000));
}

TEST(Lta, ComparedWithItselfAndWithALouderCopyTheDifferenceIsFlat) {
  InitSpectralTables();
  const auto s = Noise(16000 * 13, 2000);
  std::vector<int16_t> louder(s);
  for (auto& v : louder) v = static_cast<int16_t>(v * 2);
  const LtaSpectrum a = ComputeLta(s, 16000, 0, 16000 * 12);
  const LtaSpectrum b = ComputeLta(louder, 16000, 0, 16000 * 12);
  const LtaComparison self = CompareLta(a, a, 16000);
  EXPECT_EQ(LtaRmsText(self), "均方差=0.00(db)");
  EXPECT_EQ(LtaLargestText(self), "最大差=0.0db");
  EXPECT_EQ(LtaWhereText(self), "在0Hz");
  // Doubling the samples raises each level by about 6 dB, nearly a constant, so only a small
  // residue may remain.
  EXPECT_LT(CompareLta(a, b, 16000).rms_db, 0.1);
  // A constant offset is taken out by the zero-mean normalisation.
  LtaSpectrum shifted = a;
  for (double& v : shifted) v += 12.0;
  EXPECT_NEAR(CompareLta(a, shifted, 16000).rms_db, 0.0, 1e-9);
}

TEST(Lta, FullScaleFramesStayBelowTheCeiling) {
  InitSpectralTables();
  std::vector<int16_t> square(16000 * 13);
  // The sign flips every 40 samples, giving a 200 Hz square wave at full amplitude.
  for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 40) % 2 ? 32767 : -32767;
  for (double v : ComputeLta(square, 16000, 0, 16000 * 12)) {
    ASSERT_TRUE(std::isfinite(v));
    ASSERT_LT(v, 2.0 * (140 - kLtaFloorDb));
  }
}

TEST(LtaFile, RoundTripAndEveryCutOrBadFileIsRefused) {
  LtaFile f;
  for (int k = 0; k < kLtaBins; ++k) f.values[k] = k * 0.5;
  f.sample_rate = 16000;
  const auto bytes = WriteLtaBytes(f);
  ASSERT_EQ(bytes.size(), 2052u);
  const auto back = ReadLtaBytes(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->values, f.values);
  EXPECT_EQ(back->sample_rate, 16000);
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    ASSERT_FALSE(ReadLtaBytes(std::span<const uint8_t>(bytes.data(), cut))) << cut;
  }
  auto longer = bytes;
  longer.push_back(0);
  EXPECT_FALSE(ReadLtaBytes(longer));
  auto bad_rate = bytes;
  // The rate takes the last four bytes, after 2048 bytes of values; zero is not a valid rate.
  bad_rate[2048] = bad_rate[2049] = bad_rate[2050] = bad_rate[2051] = 0;
  EXPECT_FALSE(ReadLtaBytes(bad_rate));
  auto nan = bytes;
  // Bytes 6 and 7 are the top of the first little-endian double; 0x7FF8 there makes it a NaN.
  nan[6] = 0xF8, nan[7] = 0x7F;
  EXPECT_FALSE(ReadLtaBytes(nan));

  const auto path = (std::filesystem::temp_directory_path() / "voxtrel_test.lta").string();
  ASSERT_TRUE(SaveLtaFile(path, f));
  ASSERT_TRUE(LoadLtaFile(path));
  std::filesystem::resize_file(path, 2000);
  EXPECT_FALSE(LoadLtaFile(path));
  std::filesystem::remove(path);
  EXPECT_FALSE(LoadLtaFile(path));
}

}  // namespace
}  // namespace voxtrel::frame
