// The live pitch of a take against the pitch the main window computes once the take is loaded: a synthetic
// take of the four Mandarin tones goes through the real recorder block by block.
#include "workspace/live_pitch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <vector>

#include "../audio/fake_wave_devices.h"
#include "../dsp/pitch_signals.h"
#include "../sound/wav_test_files.h"
#include "sound/sound_file_writer.h"
#include "audio/wave_recorder.h"
#include "workspace/live_model.h"
#include "workspace/signal_commands.h"
#include "workspace/view_analysis.h"
#include "workspace/view_pitch.h"
#include "workspace/workspace.h"

namespace voxtrel {
namespace {

// F0 in Hz at the fraction t (0 … 1) of a syllable.
using Contour = std::function<double(double t)>;

// 妈麻马骂: high level, rising, dipping, falling.
const Contour kFourTones[] = {
    [](double) { return 260.0; },
    [](double t) { return 170.0 + 100.0 * t; },
    [](double t) { return 170.0 - 200.0 * t + 220.0 * t * t; },
    [](double t) { return 280.0 - 160.0 * t; },
};

// Two quiet blocks, then `rounds` times the four syllables of 0.44 s each 0.3 s apart (a pause the automatic
// stop lets through), then 1.5 s of near silence. The first syllable starts on a block edge so that its
// first two blocks are loud.
std::vector<int16_t> FourToneMicrophone(int rate, int rounds, std::vector<int32_t>* syllable_starts) {
  std::vector<int16_t> mic = testing::WhiteNoise(2 * kRecordBlockSamples, 3.0, 11);
  for (int r = 0; r < rounds; ++r) {
    for (const Contour& tone : kFourTones) {
      if (syllable_starts) syllable_starts->push_back(static_cast<int32_t>(mic.size()));
      testing::Append(mic, testing::ContourSyllable(rate, 0.44, tone));
      testing::Append(mic, testing::WhiteNoise(static_cast<size_t>(0.3 * rate), 3.0, 5));
    }
  }
  testing::Append(mic, testing::WhiteNoise(static_cast<size_t>(1.5 * rate), 3.0, 3));
  return mic;
}

struct RecordedTake {
  RecordingEnd end;
  std::vector<int16_t> channel1;
};

// The microphone through the recorder in blocks of its size, every stored block fed to `live`; a manual take
// is stopped after the last block.
RecordedTake Record(const std::vector<int16_t>& mic, int rate, bool manual, LivePitch& live) {
  testing::FakeWaveIn device;
  WaveRecorder recorder(device);
  std::optional<RecordingEnd> end;
  recorder.SetEndHandler([&](const RecordingEnd& e) { end = e; });
  recorder.SetStoredHandler([&](std::span<const int16_t> stored) { live.Feed(stored); });
  RecorderSettings settings;
  settings.manual_stop = manual;
  settings.sample_rate = rate;
  EXPECT_FALSE(recorder.StartRecorder(settings));
  for (size_t at = 0; at + kRecordBlockSamples <= mic.size() && !end; at += kRecordBlockSamples) {
    device.Deliver(std::span(mic).subspan(at, kRecordBlockSamples));
  }
  if (!end) recorder.RequestStop();
  EXPECT_TRUE(end.has_value());
  RecordedTake take{*end, {}};
  take.channel1.assign(recorder.Channel1().begin(), recorder.Channel1().end());
  live.Finish(end->recorded);
  return take;
}

double Hz(float period, int rate) { return period > 1.0f ? rate / period : 0.0; }

// F0 of a syllable's voiced columns, from its start column on.
std::vector<double> SyllableF0(std::span<const float> values, int32_t first_column, int rate) {
  std::vector<double> f0;
  for (int32_t c = first_column; c < first_column + 50 && c < static_cast<int32_t>(values.size()); ++c) {
    if (values[c] > 1.0f) f0.push_back(Hz(values[c], rate));
  }
  return f0;
}

class LivePitchTake : public ::testing::Test {
 protected:
  void SetUp() override { ResetWorkspace(); }
};

struct TakeCase {
  const char* name;
  int rate;
  int rounds;
  bool manual;  // a manual take runs past one screen
};

TEST_F(LivePitchTake, EqualsThePitchBandAfterTheTakeColumnByColumn) {
  const TakeCase cases[] = {
      {"four tones, automatic stop", 11025, 1, false},
      {"four tones five times, past one screen, manual stop", 11025, 5, true},
      {"four tones at 16 kHz, decimated", 16000, 1, false},
  };
  for (const TakeCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    ResetWorkspace();
    Workspace& ws = TheWorkspace();
    std::vector<int32_t> starts;
    const std::vector<int16_t> mic = FourToneMicrophone(tc.rate, tc.rounds, &starts);
    LivePitch live(tc.rate, ws.ClientWidth, ws.TimeScale);
    const RecordedTake take = Record(mic, tc.rate, tc.manual, live);
    ASSERT_EQ(take.end.kind, RecordingEnd::Kind::kTake);

    ws.SampleRate = tc.rate;
    AcceptTake(ws, take.end, take.channel1, {});
    PitchExtractor extractor;
    AnalyzeView(ws, extractor);

    const std::span<const float> values = live.Values();
    const int32_t columns = static_cast<int32_t>(int64_t{ws.SampleCount} * ws.TimeScale / tc.rate);
    ASSERT_EQ(values.size(), static_cast<size_t>(columns));
    // The pitch band after the take: its first view, as the window computed it.
    const int32_t viewed = static_cast<int32_t>(int64_t{ws.ViewLength} * ws.TimeScale / tc.rate);
    int voiced = 0;
    for (int32_t c = 0; c < viewed; ++c) {
      ASSERT_EQ(values[c], ws.PitchCurve[c]) << "column " << c;
      voiced += values[c] > 1.0f;
    }
    // Each later screen is what the window computes for the view that starts there.
    for (int32_t start = ws.ViewLength; start < ws.SampleCount; start += ws.ViewLength) {
      SignalView later = ViewOf(ws);
      later.view_start = start;
      later.view_length = std::min(ws.ViewLength, ws.SampleCount - start);
      const ViewPitchResult expected = ExtractViewPitch(later, extractor);
      for (size_t i = 0; i < expected.pitch_track.size(); ++i) {
        ASSERT_EQ(values[expected.first_column + i], expected.pitch_track[i]) << "column " << expected.first_column + i;
      }
    }
    // The take holds four voiced syllables per round, and the tones come out with their shapes: the
    // equality above is not one of two empty tracks.
    EXPECT_GT(voiced, 4 * 30 * std::min(tc.rounds, 3));
    // The take starts one block before the first loud one, which is the first syllable.
    const int32_t lead = starts[0] - kRecordBlockSamples;
    auto f0_of = [&](int syllable) {
      return SyllableF0(values, (starts[syllable] - lead) * ws.TimeScale / tc.rate, tc.rate);
    };
    const std::vector<double> t1 = f0_of(0), t2 = f0_of(1), t3 = f0_of(2), t4 = f0_of(3);
    ASSERT_GT(t1.size(), 30u);
    ASSERT_GT(t2.size(), 30u);
    ASSERT_GT(t3.size(), 30u);
    ASSERT_GT(t4.size(), 30u);
    EXPECT_NEAR(t1[t1.size() / 2], 260.0, 15.0);
    EXPECT_NEAR(t1.front(), t1.back(), 20.0);
    EXPECT_GT(t2.back() - t2.front(), 60.0);
    EXPECT_LT(*std::min_element(t3.begin(), t3.end()), std::min(t3.front(), t3.back()) - 25.0);
    EXPECT_LT(t4.back() - t4.front(), -100.0);
  }
}

// Block edges: the values the tracker shows for a view after each block are those of the fast method over
// everything that view holds so far, not a piecewise result of the blocks.
TEST(LivePitch, ShowsAfterEachBlockThePitchOfWhatTheViewHolds) {
  const int rate = 11025;
  std::vector<int16_t> take;
  for (const Contour& tone : kFourTones) {
    testing::Append(take, testing::ContourSyllable(rate, 0.44, tone));
    testing::Append(take, std::vector<int16_t>(static_cast<size_t>(0.3 * rate), 0));
  }
  LivePitch live(rate, 1260, 100);
  PitchExtractor extractor;
  for (size_t at = 0; at < take.size(); at += kRecordBlockSamples) {
    const size_t n = std::min<size_t>(kRecordBlockSamples, take.size() - at);
    live.Feed(std::span(take).subspan(at, n));
    const std::span<const int16_t> so_far = std::span(take).first(at + n);
    SignalView view;
    view.signal = so_far;
    view.sample_rate = rate;
    view.view_length = static_cast<int32_t>(so_far.size());
    const ViewPitchResult expected = ExtractViewPitch(view, extractor);
    ASSERT_EQ(live.Values().size(), expected.pitch_track.size());
    for (size_t c = 0; c < expected.pitch_track.size(); ++c) {
      ASSERT_EQ(live.Values()[c], expected.pitch_track[c]) << "after " << at + n << " samples, column " << c;
    }
  }
}

// A model with a pitch trailer is drawn from the trailer, which may hold a hand-corrected curve, not from
// the samples (here silence, which would give no contour at all); a model with neither is refused.
TEST(LiveModel, AModelsPitchTrailerIsItsContour) {
  testing::TempDir dir;
  const int32_t rate = 11025;
  const std::vector<int16_t> silence(rate, 0);
  std::vector<float> trailer(100, 0.0f);
  for (size_t c = 20; c < 60; ++c) trailer[c] = 50.0f + static_cast<float>(c);
  ASSERT_EQ(WriteWavFile(dir.File("model.wav"), rate, silence, {}, std::span<const float>(trailer)), SoundFileResult::kSaved);
  const std::optional<ModelContour> model = LoadModelContour(dir.File("model.wav"), 1260, 100);
  ASSERT_TRUE(model);
  EXPECT_EQ(model->first_voiced, 20);
  ASSERT_EQ(model->periods.size(), trailer.size());
  for (size_t c = 0; c < trailer.size(); ++c) EXPECT_EQ(model->periods[c], trailer[c]) << c;

  ASSERT_EQ(WriteWavFile(dir.File("silent.wav"), rate, silence), SoundFileResult::kSaved);
  EXPECT_FALSE(LoadModelContour(dir.File("silent.wav"), 1260, 100));
  EXPECT_FALSE(LoadModelContour(dir.File("missing.wav"), 1260, 100));
}

}  // namespace
}  // namespace voxtrel
