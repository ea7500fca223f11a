#include "dsp/pitch_extractor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/fir_filter.h"
#include "pitch_signals.h"

namespace voxtrel {
namespace {

using testing::Append;
using testing::Silence;
using testing::VoicedSignal;
using testing::WhiteNoise;

void ExpectFiniteTracks(const PitchExtractor& p) {
  for (int j = 0; j < p.frames(); ++j) {
    ASSERT_TRUE(std::isfinite(p.PitchTrack()[j])) << j;
    ASSERT_TRUE(std::isfinite(p.PitchRawTrack()[j])) << j;
    ASSERT_GE(p.PitchTrack()[j], 0.0f) << j;
  }
}

TEST(ExtractPitch, FollowsPulseTrainsAndGlidesAtEachRate) {
  struct Case {
    int rate;
    double f0_start, f0_end;
    int decimation, frame_step;
  };
  const Case cases[] = {
      {11025, 120, 120, 1, 110}, {11025, 100, 200, 1, 110}, {16000, 180, 180, 2, 80},
      {16000, 250, 100, 2, 80},  {22050, 220, 110, 2, 110}, {22050, 300, 300, 2, 110},
  };
  const double lead = 0.3, voiced = 2.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rate << " Hz, " << c.f0_start << " -> " << c.f0_end);
    std::vector<int16_t> s = Silence(static_cast<size_t>(lead * c.rate));
    Append(s, VoicedSignal(c.rate, voiced, c.f0_start, c.f0_end));
    Append(s, Silence(static_cast<size_t>(lead * c.rate)));
    PitchExtractor p;
    const int n = p.ExtractPitch(s, c.rate, kPitchModeFull);
    EXPECT_EQ(p.Decimation(), c.decimation);
    EXPECT_EQ(p.FrameStep(), c.frame_step);
    ASSERT_EQ(n, static_cast<int>(s.size() / c.decimation / c.frame_step));
    ExpectFiniteTracks(p);

    int inside = 0, close = 0;
    for (int j = 0; j < n; ++j) {
      // A frame's period is measured over the 20 ms from its start.
      const double t = static_cast<double>(j) * p.FrameStep() / p.WorkRate() + 0.01;
      const float period = p.PitchTrack()[j];
      if (t < lead - 0.05 || t > lead + voiced + 0.05) {
        EXPECT_EQ(period, 0.0f) << "silent frame " << j;
        continue;
      }
      if (t < lead + 0.1 || t > lead + voiced - 0.1) continue;
      ++inside;
      const double expected = c.f0_start + (c.f0_end - c.f0_start) * (t - lead) / voiced;
      if (period > 0.0f && std::fabs(c.rate / period - expected) < 0.04 * expected) ++close;
    }
    // The stretch is cut at a few weak frames (long voiced stretches are split); the rest is on pitch.
    EXPECT_GE(close, inside * 95 / 100) << close << " of " << inside;
  }
}

// Share of the frames inside a 1-s stretch (0.3 s of silence on each side) that are on f0 within 20 %, and
// of those left unvoiced.
struct Accuracy {
  int inside = 0, gross = 0, unvoiced = 0;
};
Accuracy MeasureSteady(const std::vector<int16_t>& voiced, int rate, double f0) {
  const double lead = 0.3;
  std::vector<int16_t> s = Silence(static_cast<size_t>(lead * rate));
  Append(s, voiced);
  Append(s, Silence(static_cast<size_t>(lead * rate)));
  PitchExtractor p;
  const int n = p.ExtractPitch(s, rate, kPitchModeFull);
  Accuracy a;
  const double seconds = static_cast<double>(voiced.size()) / rate;
  for (int j = 0; j < n; ++j) {
    const double t = static_cast<double>(j) * p.FrameStep() / p.WorkRate();
    if (t < lead + 0.05 || t + 0.02 > lead + seconds - 0.05) continue;
    ++a.inside;
    const float period = p.PitchTrack()[j];
    if (period == 0.0f) {
      ++a.unvoiced;
    } else if (std::fabs(rate / period - f0) > 0.2 * f0) {
      ++a.gross;
    }
  }
  return a;
}

TEST(ExtractPitch, NarrowPulsesAndTonesAtEveryRate) {
  // Decimation keeps narrow pulses (it low-passes first) and the range estimate counts a tone's periods,
  // not the half periods between the peaks of |x|.
  for (const int rate : {8000, 11025, 16000, 22050, 32000, 44100, 48000}) {
    for (const double f0 : {100.0, 200.0, 300.0, 450.0}) {
      SCOPED_TRACE(::testing::Message() << rate << " Hz, pulses at " << f0 << " Hz");
      const Accuracy a = MeasureSteady(testing::PulseTrain(rate, 1.0, f0), rate, f0);
      EXPECT_LE(a.gross, a.inside / 100);
      EXPECT_LE(a.unvoiced, a.inside * 5 / 100);
    }
    SCOPED_TRACE(::testing::Message() << rate << " Hz, 300 Hz tone");
    const Accuracy a = MeasureSteady(testing::Tone(rate, 1.0, 300.0), rate, 300.0);
    EXPECT_LE(a.gross, a.inside / 100);
    EXPECT_LE(a.unvoiced, a.inside * 5 / 100);
  }
}

TEST(ExtractPitch, LowVoiceKeepsTheFramesBetweenItsPulses) {
  // At 80 Hz half a frame can hold no pulse; the short runs between such frames are the same voice, not
  // weak onsets to be cut.
  const Accuracy a = MeasureSteady(testing::PulseTrain(11025, 1.0, 80.0), 11025, 80.0);
  EXPECT_EQ(a.gross, 0);
  EXPECT_LE(a.unvoiced, a.inside / 10);
}

TEST(ExtractPitch, NoiseAtTenDecibelsIsUnvoicedUpToTheEndOfTheView) {
  // Syllables in white noise 10 dB below them, the view ending in a second of the noise alone: the noise-run
  // test never reaches a run at the end of the view; the noise floor does.
  for (const int rate : {11025, 16000}) {
    SCOPED_TRACE(::testing::Message() << rate << " Hz");
    std::vector<int16_t> s;
    for (int k = 0; k < 3; ++k) {
      Append(s, VoicedSignal(rate, 0.8, 150, 150));
      Append(s, Silence(static_cast<size_t>(rate / 2)));
    }
    Append(s, Silence(static_cast<size_t>(rate)));
    double power = 0.0;
    for (int16_t v : s) power += static_cast<double>(v) * v;
    const double speech_rms = std::sqrt(power / (3 * 0.8 * rate));
    const std::vector<int16_t> noise = WhiteNoise(s.size(), speech_rms / std::sqrt(10.0));
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(std::clamp(s[i] + noise[i], -32767, 32767));
    PitchExtractor p;
    const int n = p.ExtractPitch(s, rate, kPitchModeFull);
    int padding = 0, padding_voiced = 0, inside = 0, on_pitch = 0;
    for (int j = 0; j < n; ++j) {
      const double t = static_cast<double>(j) * p.FrameStep() / p.WorkRate();
      const float period = p.PitchTrack()[j];
      if (t > 3.95) {
        ++padding;
        padding_voiced += period > 0.0f;
      }
      const double in_syllable = t - 1.3 * static_cast<int>(t / 1.3);
      if (t < 3.9 && in_syllable > 0.1 && in_syllable < 0.65) {
        ++inside;
        on_pitch += period > 0.0f && std::fabs(rate / period - 150.0) < 6.0;
      }
    }
    EXPECT_LE(padding_voiced, padding * 5 / 100) << padding_voiced << " of " << padding;
    EXPECT_GE(on_pitch, inside * 9 / 10) << on_pitch << " of " << inside;
  }
}

TEST(ExtractPitch, SilenceAndNearSilenceAreUnvoiced) {
  struct Case {
    const char* what;
    std::vector<int16_t> samples;
  };
  std::vector<int16_t> lsb(30000, 0);
  for (size_t i = 0; i < lsb.size(); i += 37) lsb[i] = 1;
  const Case cases[] = {
      {"silence", Silence(30000)},
      {"one-bit clicks", lsb},
  };
  for (const Case& c : cases) {
    PitchExtractor p;
    const int n = p.ExtractPitch(c.samples, 11025, kPitchModeFull);
    EXPECT_TRUE(n == 0 || n == 30000 / 110) << c.what;
    ExpectFiniteTracks(p);
    for (int j = 0; j < p.frames(); ++j) EXPECT_EQ(p.PitchTrack()[j], 0.0f) << c.what << " frame " << j;
  }

  // The signal is normalised before the voicing decision: a vowel with a peak of 150 is still a vowel.
  {
    PitchExtractor p;
    const std::vector<int16_t> whisper = VoicedSignal(11025, 2.0, 150, 150, 150.0);
    ASSERT_GT(p.ExtractPitch(whisper, 11025, kPitchModeFull), 0);
    EXPECT_NEAR(11025.0 / p.PitchTrack()[100], 150.0, 6.0);
  }

  // Fewer samples than one frame: no frames, nothing read beyond them.
  PitchExtractor p;
  EXPECT_EQ(p.ExtractPitch(std::vector<int16_t>(100, 3000), 11025, kPitchModeFull), 0);
  EXPECT_EQ(p.ExtractPitch({}, 22050, kPitchModeFull), 0);
}

TEST(ExtractPitch, NoUsablePeriodReturnsZero) {
  // 50 Hz is below the lowest period the range estimate accepts (WorkRate/64 samples).
  std::vector<int16_t> s = Silence(30 * 110);
  Append(s, VoicedSignal(11025, 1.0, 50, 50));
  Append(s, Silence(30 * 110));
  PitchExtractor p;
  EXPECT_EQ(p.ExtractPitch(s, 11025, kPitchModeFull), 0);
  for (float v : p.PitchTrack()) EXPECT_EQ(v, 0.0f);
  for (float v : p.PitchRawTrack()) EXPECT_EQ(v, 0.0f);
}

TEST(ExtractPitch, ShortBlipsAreDroppedFromFourFramesOnTheyStay) {
  constexpr int kRate = 11025, kFrame = 110, kBlipAt = 160;
  for (const int frames : {3, 4}) {
    std::vector<int16_t> s = Silence(30 * kFrame);
    Append(s, VoicedSignal(kRate, 1.0, 150, 150));
    s.resize(kBlipAt * kFrame, 0);
    std::vector<int16_t> blip = VoicedSignal(kRate, 0.1, 150, 150);
    blip.resize(static_cast<size_t>(frames * kFrame));
    Append(s, blip);
    Append(s, Silence(50 * kFrame));
    PitchExtractor p;
    ASSERT_GT(p.ExtractPitch(s, kRate, kPitchModeFull), 0);
    int voiced = 0;
    for (int j = kBlipAt - 2; j < kBlipAt + frames + 2; ++j) {
      const float period = p.PitchTrack()[j];
      if (period == 0.0f) continue;
      ++voiced;
      EXPECT_NEAR(kRate / period, 150.0, 6.0) << "frame " << j;
    }
    if (frames == 3) {
      EXPECT_EQ(voiced, 0);
    } else {
      EXPECT_EQ(voiced, 4);
    }
  }
}

TEST(ExtractPitch, QuietNoiseBetweenVowelsIsUnvoiced) {
  for (const int rate : {11025, 16000, 22050}) {
    std::vector<int16_t> s = VoicedSignal(rate, 1.0, 150, 150);
    Append(s, WhiteNoise(static_cast<size_t>(rate), 500.0));
    Append(s, VoicedSignal(rate, 0.5, 150, 150));
    PitchExtractor p;
    ASSERT_GT(p.ExtractPitch(s, rate, kPitchModeFull), 0);
    ExpectFiniteTracks(p);
    int voiced = 0;
    for (int j = 103; j < 197; ++j) voiced += p.PitchTrack()[j] > 0.0f;
    EXPECT_LE(voiced, 5) << rate;
  }
}

TEST(ExtractPitch, UndecidedFramesNeverBecomeAPeriodOfDSamples) {
  // Loud noise next to vowels leaves many frames whose two pulse trains disagree. At 22050 Hz (D = 2) an
  // undecided frame scaled by D would read as a period of 2 samples, 11 kHz.
  std::vector<int16_t> s = VoicedSignal(22050, 1.0, 150, 150);
  Append(s, WhiteNoise(22050, 3000.0, 3));
  Append(s, VoicedSignal(22050, 0.5, 150, 150));
  Append(s, WhiteNoise(22050, 1500.0, 4));
  PitchExtractor p;
  ASSERT_GT(p.ExtractPitch(s, 22050, kPitchModeFull), 0);
  ExpectFiniteTracks(p);
  const float shortest = 0.5f * p.Decimation() * (p.WorkRate() / 512);
  for (int j = 0; j < p.frames(); ++j) {
    for (float v : {p.PitchTrack()[j], p.PitchRawTrack()[j]}) {
      if (v != 0.0f) {
        EXPECT_GT(v, shortest) << "frame " << j;
      }
    }
  }
}

TEST(ExtractPitch, VoicingToTheLastSampleAndAbruptOffsets) {
  // The look-ahead of the last frames finds zeros past the samples; the level ratio at each offset meets
  // frames of level 0.
  std::vector<int16_t> s = Silence(3000);
  for (int k = 0; k < 6; ++k) {
    Append(s, VoicedSignal(16000, 0.25, 130 + 20 * k, 140 + 20 * k, 12000.0));
    Append(s, Silence(1600 + 160 * static_cast<size_t>(k)));
  }
  Append(s, VoicedSignal(16000, 0.5, 200, 200, 12000.0));
  PitchExtractor p;
  const int n = p.ExtractPitch(s, 16000, kPitchModeFull);
  ASSERT_GT(n, 0);
  ExpectFiniteTracks(p);
  EXPECT_NEAR(16000.0 / p.PitchTrack()[n - 10], 200.0, 8.0);
}

TEST(ExtractPitch, FiltersAreDesignedForTheDecimatedRate) {
  // In voicing mode the work signal is the 1 kHz low-passed, normalised signal: an impulse shows the taps.
  // At 22050 Hz the signal is analysed at 11025 Hz, and so must the filter be.
  std::vector<int16_t> s(22050, 0);
  s[2 * 500] = 20000;
  PitchExtractor p;
  ASSERT_GT(p.ExtractPitch(s, 22050, kPitchModeVoicing), 0);
  std::vector<double> taps(7);
  ASSERT_TRUE(DesignFir(1000, 0.98, 3, false, 11025, taps));
  const std::span<const int32_t> w = p.WorkSignal();
  const int centre = 500 + 3;  // the causal filter lags by 3 samples
  for (int d = 1; d <= 3; ++d) {
    EXPECT_NEAR(static_cast<double>(w[centre + d]) / w[centre], taps[3 + d] / taps[3], 0.02) << d;
  }
}

TEST(SimilarityWeight, GuardsTheOffsetAndThePole) {
  // 11025 Hz: WorkRate/200 = 55.
  EXPECT_DOUBLE_EQ(SimilarityWeight(11025, 100, 100, 40), 55.0 - 40);         // g = 1
  EXPECT_DOUBLE_EQ(SimilarityWeight(11025, 100, 200, 40), 55.0 / 2.0 - 40);   // g = 0.5
  EXPECT_DOUBLE_EQ(SimilarityWeight(11025, 120, 0, 40), 55.0 - 40);           // offset: g taken as 1
  EXPECT_DOUBLE_EQ(SimilarityWeight(11025, 150, 100, 40), 0.0);               // g = 1.5: no similarity
  EXPECT_DOUBLE_EQ(SimilarityWeight(11025, 0, 0, 40), 55.0 - 40);
}

TEST(ExtractPitch, VoicingModeStopsAtTheLevels) {
  std::vector<int16_t> s = Silence(30 * 110);
  Append(s, VoicedSignal(11025, 1.0, 150, 150));
  Append(s, Silence(30 * 110));
  PitchExtractor p;
  EXPECT_EQ(p.ExtractPitch(s, 11025, kPitchModeVoicing), static_cast<int>(s.size() / 110));
  EXPECT_EQ(p.Level()[10], 0);
  EXPECT_GT(p.Level()[80], 80);
  for (float v : p.PitchTrack()) EXPECT_EQ(v, 0.0f);
}

TEST(ExtractPitch, FrameCountIsLimitedToTheScreen) {
  const std::vector<int16_t> s = VoicedSignal(11025, 4.0, 150, 150);
  PitchExtractor p;
  EXPECT_EQ(p.ExtractPitch(s, 11025, kPitchModeFull, 300), 300);
  EXPECT_EQ(p.ExtractPitch(s, 11025, kPitchModeFull, 5000), 400);
}

}  // namespace
}  // namespace voxtrel
