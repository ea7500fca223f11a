/*
 * Drives the PulseAudio wave devices through the player and the recorder, first with no server to
 * reach and then against a real private one. The second test keeps the microphone, which hears the
 * sink's own output, open while noise is played, then searches the recording for an exact copy.
 * Blocks and completions arrive through the Qt event loop, so TestApp comes before the devices and
 * the waits go through qWaitFor.
 */
#include "platform/wave_pulse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/wave_player.h"
#include "audio/wave_recorder.h"
#include "pulse_server_lock.h"
#include "wave_test_support.h"

namespace voxtrel {
namespace {

using testing::ScopedEnv;
using testing::TestApp;

TEST(PulseDevices, WithoutAServerOpeningFailsAtOnceWithTheMessages) {
  TestApp();
  ScopedEnv env;
  // The earlier value comes back when env is destroyed, so the next test still finds its own
  // server.
  env.Set("PULSE_SERVER", "unix:/nonexistent/voxtrel/native");
  PulseWaveOut out;
  WavePlayer player(out);
  const std::vector<int16_t> samples(100, 1);
  const auto error = player.PlayBlock(samples, 0, 100, PlayDirection::kForward, 11025);
  ASSERT_TRUE(error);
  // rfind from position 0 can match only at the start, so this checks the prefix and leaves the
  // detail after it free.
  EXPECT_EQ(error->text.rfind("无法连接声音服务器：", 0), 0u) << error->text;
  EXPECT_TRUE(player.Stopped());
  EXPECT_FALSE(out.IsOpen());

  PulseWaveIn in;
  WaveRecorder recorder(in);
  const auto in_error = recorder.StartRecorder(RecorderSettings{});
  ASSERT_TRUE(in_error);
  EXPECT_EQ(in_error->text, kInCapsErrorText);
  EXPECT_EQ(in_error->caption, "Error");
}

// Plays a known signal into the private server's null sink and records it back from "mic", the monitor of
// that sink. Needs the server that scripts/test-services.sh starts.
TEST(PulseDevices, PlaysASignalAndRecordsItBack) {
  if (!std::getenv("VOXTREL_TEST_PULSE")) GTEST_SKIP() << "no private sound server (run scripts/test.sh)";
  const testing::PulseServerLock server_lock;
  TestApp();
  const int rate = 11025;
  std::vector<int16_t> signal(rate / 2);
  uint32_t seed = 12345;
  for (auto& s : signal) {
    // Noise from a fixed seed, the same in each run. The upper 16 bits modulo 16000, less 8000,
    // lie between -8000 and 7999. A steady tone could match at a wrong lag; noise hardly can.
    seed = seed * 1103515245u + 12345u;
    s = static_cast<int16_t>(static_cast<int32_t>(seed >> 16) % 16000 - 8000);
  }

  PulseWaveIn in;
  std::vector<int16_t> recorded;
  WaveStatus opened = in.Open({rate, 1}, 2200, [&](std::span<const int16_t> b) {
    EXPECT_EQ(b.size(), 2200u);
    recorded.insert(recorded.end(), b.begin(), b.end());
  });
  ASSERT_TRUE(opened.ok()) << opened.detail;
  ASSERT_TRUE(in.Start().ok());
  // Play only once the microphone delivers, so that the whole signal is heard.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !recorded.empty(); }, 15000)) << "no block from the microphone";

  PulseWaveOut out;
  WavePlayer player(out);
  bool done = false;
  player.SetDoneHandler([&](const std::optional<DeviceMessage>& e) {
    EXPECT_FALSE(e);
    done = true;
  });
  const auto error = player.PlayBlock(signal, 0, static_cast<int32_t>(signal.size()), PlayDirection::kForward, rate);
  ASSERT_FALSE(error) << error->text;
  int64_t seen_position = 0;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // Sampled at each poll, because the check below needs a position seen during playback,
        // whatever the player reports after it stops.
        seen_position = std::max(seen_position, player.PlayPosition());
        return done;
      },
      15000));
  EXPECT_GT(seen_position, 0);
  EXPECT_TRUE(player.Stopped());

  // Find the signal in what came back from the microphone.
  auto found = [&] {
    if (recorded.size() < signal.size()) return false;
    for (size_t lag = 0; lag + signal.size() <= recorded.size(); ++lag) {
      if (recorded[lag] != signal[0]) continue;
      // The comparison is exact, so a resampled, rescaled or dropped sample between sink and
      // monitor makes the search fail.
      if (std::equal(signal.begin(), signal.end(), recorded.begin() + lag)) return true;
    }
    return false;
  };
  // Playback can finish before the microphone has delivered the signal's tail, so the search is
  // repeated as further blocks of 2200 come in.
  EXPECT_TRUE(QTest::qWaitFor(found, 15000)) << recorded.size() << " samples recorded";
  in.Close();

  // A block stopped while it plays reports no completion.
  const std::vector<int16_t> long_block(rate * 20, 100);
  done = false;
  ASSERT_FALSE(player.PlayBlock(long_block, 0, static_cast<int32_t>(long_block.size()), PlayDirection::kForward, rate));
  ASSERT_TRUE(QTest::qWaitFor([&] { return player.PlayPosition() > 0; }, 15000));
  EXPECT_FALSE(player.StopPlayer());
  EXPECT_FALSE(out.IsOpen());
  // Keeps the event loop running for a while, so that a completion queued late would still reach
  // the handler and set done.
  QTest::qWait(300);
  EXPECT_FALSE(done);
}

}  // namespace
}  // namespace voxtrel
