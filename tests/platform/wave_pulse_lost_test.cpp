// A sound server that dies during a take or a playback: the recorder ends the take as the stop command
// would, keeping what was recorded, and both say that the device was lost. The test kills a private server
// of its own, so the one the other tests share is not disturbed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/wave_player.h"
#include "audio/wave_recorder.h"
#include "platform/wave_pulse.h"
#include "private_pulse_server.h"
#include "wave_test_support.h"

namespace voxtrel {
namespace {

using testing::PrivatePulseServer;
using testing::ScopedEnv;
using testing::TestApp;

TEST(PulseDeviceLost, AServerKilledDuringATakeEndsItWithTheSamplesAndSaysSo) {
  PrivatePulseServer server;
  if (!server.ready()) GTEST_SKIP() << "no private PulseAudio server could be started";
  ScopedEnv env;
  env.Set("PULSE_SERVER", server.server());
  TestApp();
  const int rate = 11025;

  // A tone played into the sink is what the microphone (the sink's monitor) hears, loud enough to start
  // the take.
  std::vector<int16_t> tone(rate * 30);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 200 * i / rate));
  PulseWaveOut out;
  WavePlayer player(out);
  std::vector<std::optional<DeviceMessage>> played;
  player.SetDoneHandler([&](const std::optional<DeviceMessage>& e) { played.push_back(e); });

  PulseWaveIn in;
  WaveRecorder recorder(in);
  std::vector<RecordingEnd> ends;
  recorder.SetEndHandler([&](const RecordingEnd& e) { ends.push_back(e); });
  RecorderSettings settings;
  settings.manual_stop = true;
  settings.sample_rate = rate;
  settings.levels = {1.0f, 120};
  ASSERT_FALSE(recorder.StartRecorder(settings));
  ASSERT_FALSE(player.PlayBlock(tone, 0, static_cast<int32_t>(tone.size()), PlayDirection::kForward, rate));
  ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.Recorded() >= 4 * kRecordBlockSamples; }, 20000))
      << "the take did not start: " << recorder.Recorded() << " samples";

  server.Kill();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !ends.empty() && !played.empty(); }, 10000))
      << ends.size() << " ends of the take, " << played.size() << " ends of the playback";
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].kind, RecordingEnd::Kind::kTake);
  EXPECT_GE(ends[0].recorded, 4 * kRecordBlockSamples);
  ASSERT_TRUE(ends[0].device_lost);
  EXPECT_EQ(ends[0].device_lost->text, kInputLostTakeKeptText);
  const std::span<const int16_t> take = recorder.Channel1();
  EXPECT_EQ(take.size(), static_cast<size_t>(ends[0].recorded));
  int16_t peak = 0;
  for (const int16_t s : take) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
  EXPECT_GT(peak, 4000);  // the tone, not silence
  EXPECT_FALSE(recorder.Active());
  EXPECT_FALSE(in.IsOpen());

  ASSERT_EQ(played.size(), 1u);
  ASSERT_TRUE(played[0]);
  EXPECT_EQ(played[0]->text, kOutputLostText);
  EXPECT_TRUE(player.Stopped());
  EXPECT_FALSE(out.IsOpen());
}

}  // namespace
}  // namespace voxtrel
