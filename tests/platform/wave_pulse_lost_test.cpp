// A sound server that dies during a take or a playback: the recorder ends the take as the stop command
// would, keeping what was recorded, and both say that the device was lost. The test kills a private server
// of its own, so the one the other tests share is not disturbed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/wave_player.h"
#include "audio/wave_recorder.h"
#include "platform/wave_pulse.h"
#include "wave_test_support.h"

namespace voxtrel {
namespace {

using testing::ScopedEnv;
using testing::TestApp;

// pulseaudio with a null sink and its monitor as the microphone, as scripts/test-services.sh starts it.
class PrivatePulseServer {
 public:
  PrivatePulseServer() {
    if (std::system("command -v pulseaudio >/dev/null 2>&1 && command -v pactl >/dev/null 2>&1") != 0) return;
    std::string tmpl = (std::filesystem::temp_directory_path() / "voxtrel-pulse-lost-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
    std::filesystem::create_directories(dir_ + "/runtime");
    std::filesystem::create_directories(dir_ + "/home");
    std::filesystem::permissions(dir_ + "/runtime", std::filesystem::perms::owner_all);
    socket_ = dir_ + "/runtime/native";
    pid_ = fork();
    if (pid_ == 0) {
      setenv("XDG_RUNTIME_DIR", (dir_ + "/runtime").c_str(), 1);
      setenv("HOME", (dir_ + "/home").c_str(), 1);
      setenv("XDG_CONFIG_HOME", (dir_ + "/home").c_str(), 1);
      unsetenv("PULSE_SERVER");
      const std::string protocol = "module-native-protocol-unix auth-anonymous=1 socket=" + socket_;
      const std::string log = dir_ + "/server.log";
      freopen(log.c_str(), "w", stdout);
      freopen(log.c_str(), "a", stderr);
      execlp("pulseaudio", "pulseaudio", "--daemonize=no", "--system=false", "-n", "--exit-idle-time=-1",
             "--disable-shm=yes", "--log-target=stderr", ("--load=" + protocol).c_str(),
             "--load=module-null-sink sink_name=nul rate=11025 channels=1",
             "--load=module-remap-source source_name=mic master=nul.monitor", static_cast<char*>(nullptr));
      _exit(127);
    }
    const std::string pactl = "PULSE_SERVER=unix:" + socket_ + " pactl ";
    for (int i = 0; i < 100 && !ready_; ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return;
      }
      ready_ = std::system((pactl + "info >/dev/null 2>&1").c_str()) == 0;
      if (!ready_) usleep(100'000);
    }
    if (!ready_) return;
    std::system((pactl + "set-default-sink nul >/dev/null 2>&1").c_str());
    std::system((pactl + "set-default-source mic >/dev/null 2>&1").c_str());
  }
  ~PrivatePulseServer() {
    Kill();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  // As a crash: no goodbye to the clients.
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  bool ready() const { return ready_; }
  std::string server() const { return "unix:" + socket_; }

 private:
  std::string dir_, socket_;
  pid_t pid_ = -1;
  bool ready_ = false;
};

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
