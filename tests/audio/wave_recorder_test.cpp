/*
 * Feeds hand-made blocks to a recorder through a fake input device and checks when a take starts,
 * what it stores and how it ends. StartRecorder returns an optional error, so ASSERT_FALSE on it
 * means that the session began. Every block then runs through gain, offset removal and the
 * loudness test on the caller's thread, so results can be read right after Feed. A session ends by
 * silence, a full store, a completed gain test, a lost device or RequestStop, and the fixture
 * collects each reported end in `ends`. Sessions can follow one another on one recorder, which
 * several tests rely on.
 */
#include "audio/wave_recorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

#include "fake_wave_devices.h"

namespace voxtrel {
namespace {

using testing::FakeWaveIn;

// A block of +a/-a alternating samples: zero mean in each half, so conditioning at gain 1 leaves it as it is
// and both half-block loudnesses are a. `tag` marks the first sample so that stored blocks can be told apart.
std::vector<int16_t> Block(int16_t a, int16_t tag = 0, int samples = kRecordBlockSamples) {
  std::vector<int16_t> b(samples);
  for (int i = 0; i < samples; ++i) b[i] = static_cast<int16_t>(i % 2 ? -a : a);
  // With a tag no larger than a, the loudness holds too: |a + tag| + |a - tag| = 2a. The tag is
  // added before gain, so it can be read back unchanged only at gain 1.
  if (tag) {
    b[0] = static_cast<int16_t>(a + tag);
    b[2] = static_cast<int16_t>(a - tag);  // keeps the half's sum, so its offset stays 0
  }
  return b;
}

// The two levels lie on either side of the threshold of 120 in Settings, at its gain of 1.
constexpr int16_t kQuiet = 10;
constexpr int16_t kLoud = 1000;

class RecorderTest : public ::testing::Test {
 protected:
  RecorderTest() {
    // Ends caused by RequestStop arrive here as well as in its return value, so a test that stops
    // by hand also finds an entry in `ends`.
    recorder.SetEndHandler([this](const RecordingEnd& e) { ends.push_back(e); });
  }

  RecorderSettings Settings(bool manual = false, int rate = 11025, int channels = 1) {
    RecorderSettings s;
    s.manual_stop = manual;
    s.sample_rate = rate;
    s.channels = channels;
    s.levels = {1.0f, 120};
    return s;
  }

  // The fake drops blocks while the device is closed, so feeding past the end of a session does
  // not reach the recorder.
  void Feed(const std::vector<int16_t>& block, int times = 1) {
    for (int i = 0; i < times; ++i) device.Deliver(block);
  }

  FakeWaveIn device;
  WaveRecorder recorder{device};
  std::vector<RecordingEnd> ends;
};

TEST_F(RecorderTest, OneLoudBlockNeverStartsATake) {
  ASSERT_FALSE(recorder.StartRecorder(Settings(/*manual=*/true)));
  EXPECT_EQ(device.block_samples, kRecordBlockSamples);
  // Each round gives two quiet blocks and one loud one, so two loud blocks never come in a row and
  // the session has nothing to keep.
  for (int i = 0; i < 10; ++i) {
    Feed(Block(kQuiet), 2);
    Feed(Block(kLoud));
  }
  EXPECT_FALSE(recorder.Started());
  EXPECT_EQ(recorder.Recorded(), 0);
  const auto end = recorder.RequestStop();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->kind, RecordingEnd::Kind::kDiscarded);
  EXPECT_FALSE(device.IsOpen());
}

TEST_F(RecorderTest, TwoLoudBlocksStartTheTakeWithTheQuietBlockBeforeThem) {
  ASSERT_FALSE(recorder.StartRecorder(Settings(/*manual=*/true)));
  Feed(Block(kQuiet, 1));
  Feed(Block(kQuiet, 2));
  Feed(Block(kQuiet, 3));
  Feed(Block(kLoud, 4));
  EXPECT_FALSE(recorder.Started());
  Feed(Block(kLoud, 5));
  ASSERT_TRUE(recorder.Started());
  Feed(Block(kQuiet, 6));
  // Of the three quiet blocks only the latest is kept as the lead-in. The first loud block is held
  // until the second confirms it, and the take then counts both, so the stored tags are 3, 4, 5
  // and 6.
  ASSERT_EQ(recorder.Recorded(), 4 * kRecordBlockSamples);
  const auto take = recorder.Channel1();
  const int16_t firsts[] = {kQuiet + 3, kLoud + 4, kLoud + 5, kQuiet + 6};
  for (int b = 0; b < 4; ++b) EXPECT_EQ(take[b * kRecordBlockSamples], firsts[b]) << "block " << b;
}

TEST_F(RecorderTest, AutomaticStopAtElevenKilohertzCutsTheQuietTail) {
  ASSERT_FALSE(recorder.StartRecorder(Settings()));
  Feed(Block(kQuiet));
  Feed(Block(kLoud), 4);
  Feed(Block(kQuiet, 7), 4);  // stored: silence not yet one second
  EXPECT_TRUE(ends.empty());
  Feed(Block(kQuiet));        // the fifth quiet block ends the take
  ASSERT_EQ(ends.size(), 1u);
  // One quiet, four loud and four quiet blocks are stored. The fifth quiet block ends the take
  // without being stored, and the cut is then made from the end of those nine.
  const int32_t stored = 9 * kRecordBlockSamples;
  EXPECT_EQ(ends[0].kind, RecordingEnd::Kind::kTake);
  EXPECT_EQ(ends[0].recorded, stored - 5500);
  EXPECT_EQ(recorder.Channel1().size(), size_t(stored - 5500));
  // Block 0 is the quiet lead-in, so the first loud sample sits exactly one block in; the tail cut
  // must not shift the start.
  EXPECT_EQ(recorder.Channel1()[kRecordBlockSamples], kLoud);
  EXPECT_FALSE(device.IsOpen());
  // The device is closed; a late block and a stop command change nothing and report no second end.
  Feed(Block(kLoud));
  EXPECT_FALSE(recorder.RequestStop());
  EXPECT_EQ(ends.size(), 1u);
}

// Silence is measured in time, not in a fixed number of blocks. Two channels at 11,025 Hz fill
// blocks as fast as one channel at 22,050 Hz, so both need 11 quiet blocks.
TEST_F(RecorderTest, SilenceLengthAndTailCutFollowTheRateAndChannels) {
  struct Case {
    int rate, channels, quiet_blocks;
    int32_t cut;
  };
  for (const Case& c : {Case{8000, 1, 4, 4400}, Case{11025, 1, 5, 5500}, Case{16000, 1, 8, 12100},
                        Case{22050, 1, 11, 5500}, Case{11025, 2, 11, 5500}}) {
    ends.clear();
    ASSERT_FALSE(recorder.StartRecorder(Settings(false, c.rate, c.channels)));
    EXPECT_EQ(device.format.sample_rate, c.rate);
    EXPECT_EQ(device.format.channels, c.channels);
    Feed(Block(kQuiet));
    Feed(Block(kLoud), 2);
    int quiet = 0;
    // The limit of 50 keeps the test from hanging if silence never ends the take.
    while (ends.empty() && quiet < 50) {
      Feed(Block(kQuiet));
      ++quiet;
    }
    ASSERT_EQ(ends.size(), 1u) << c.rate;
    EXPECT_EQ(quiet, c.quiet_blocks) << c.rate << " Hz, " << c.channels << " channels";
    const int32_t frames = kRecordBlockSamples / c.channels;
    // Three blocks come from the lead-in and the two loud ones, and the last quiet block is not
    // stored. Lengths count samples per channel, so a two-channel block adds only half its
    // samples.
    EXPECT_EQ(ends[0].recorded, (3 + c.quiet_blocks - 1) * frames - c.cut) << c.rate;
  }
}

// A device that goes away ends the session as the stop command would: what was recorded is kept when it is
// a take, and the end says that the device was lost.
TEST_F(RecorderTest, ALostDeviceEndsTheTakeAsAStopWouldKeepingItsSamples) {
  ASSERT_FALSE(recorder.StartRecorder(Settings(/*manual=*/true)));
  Feed(Block(kQuiet));
  Feed(Block(kLoud, 7), 2);
  Feed(Block(kQuiet), 3);
  device.Lose();
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].kind, RecordingEnd::Kind::kTake);
  // All six blocks remain, including the three quiet ones: no tail is cut, just as when a manual
  // take is stopped.
  EXPECT_EQ(ends[0].recorded, 6 * kRecordBlockSamples);
  ASSERT_TRUE(ends[0].device_lost);
  EXPECT_EQ(ends[0].device_lost->text, kInputLostTakeKeptText);
  EXPECT_FALSE(device.open);
  EXPECT_FALSE(recorder.Active());
  EXPECT_EQ(recorder.Channel1()[kRecordBlockSamples], kLoud + 7);  // the first loud block, after the quiet one
  // A second loss or a stop after the end must not add another report.
  device.Lose();
  EXPECT_FALSE(recorder.RequestStop());
  EXPECT_EQ(ends.size(), 1u);

  // Before speech there is nothing to keep; a gain test measures nothing.
  ends.clear();
  ASSERT_FALSE(recorder.StartRecorder(Settings()));
  Feed(Block(kQuiet), 2);
  device.Lose();
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].kind, RecordingEnd::Kind::kDiscarded);
  ASSERT_TRUE(ends[0].device_lost);
  EXPECT_EQ(ends[0].device_lost->text, kInputLostNothingKeptText);

  // A lost gain test has its own kind and text, and it must leave no threshold file behind.
  ends.clear();
  RecorderSettings test = Settings();
  test.kind = RecorderKind::kGainTest;
  test.threshold_file = (std::filesystem::temp_directory_path() / "voxtrel-never-written.dat").string();
  ASSERT_FALSE(recorder.StartRecorder(test));
  Feed(Block(kQuiet), 3);
  device.Lose();
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].kind, RecordingEnd::Kind::kGainTestStopped);
  ASSERT_TRUE(ends[0].device_lost);
  EXPECT_EQ(ends[0].device_lost->text, kInputLostGainTestText);
  EXPECT_FALSE(std::filesystem::exists(test.threshold_file));
}

TEST_F(RecorderTest, ManualRecordingRunsUntilStoppedAndReportsOnce) {
  int blocks = 0;
  recorder.SetBlockHandler([&] { ++blocks; });
  ASSERT_FALSE(recorder.StartRecorder(Settings(/*manual=*/true)));
  Feed(Block(kQuiet));
  Feed(Block(kLoud), 2);
  Feed(Block(kQuiet), 30);
  EXPECT_TRUE(ends.empty());
  // The block handler runs for each delivered block, including the one before the take starts: 1 +
  // 2 + 30 = 33.
  EXPECT_EQ(blocks, 33);
  const auto end = recorder.RequestStop();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->kind, RecordingEnd::Kind::kTake);
  EXPECT_EQ(end->recorded, 33 * kRecordBlockSamples);
  // The same end is returned by RequestStop and passed to the handler once; a repeated stop
  // returns nothing.
  EXPECT_EQ(ends.size(), 1u);
  EXPECT_FALSE(recorder.RequestStop());
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(RecorderTest, AFullStoreEndsTheTake) {
  ASSERT_FALSE(recorder.StartRecorder(Settings(/*manual=*/true)));
  const auto loud = Block(kLoud);
  // The bound of 800 blocks only stops the loop if the store never fills.
  for (int i = 0; i < 800 && ends.empty(); ++i) Feed(loud);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].kind, RecordingEnd::Kind::kTake);
  // The integer division rounds down to whole blocks: a block that does not fit entirely is left
  // out rather than split.
  EXPECT_EQ(ends[0].recorded, SignalCapacity / kRecordBlockSamples * kRecordBlockSamples);
  EXPECT_LE(ends[0].recorded, 1'572'864);
  EXPECT_FALSE(device.IsOpen());
}

TEST_F(RecorderTest, TwoChannelBlocksAreSplitIntoTheChannels) {
  ASSERT_FALSE(recorder.StartRecorder(Settings(true, 11025, 2)));
  std::vector<int16_t> stereo(kRecordBlockSamples);
  // Samples are interleaved, channel 1 first. The sign flips per frame rather than per sample, so
  // each channel alternates by itself.
  for (int f = 0; f < kRecordBlockSamples / 2; ++f) {
    stereo[2 * f] = static_cast<int16_t>(f % 2 ? -kLoud : kLoud);
    stereo[2 * f + 1] = static_cast<int16_t>(f % 2 ? -300 : 300);
  }
  Feed(stereo, 3);
  const auto end = recorder.RequestStop();
  ASSERT_TRUE(end);
  // No quiet block comes first, so the take begins with the first loud block and all three are
  // stored, each giving half a block per channel.
  ASSERT_EQ(end->recorded, 3 * kRecordBlockSamples / 2);
  ASSERT_EQ(recorder.Channel2().size(), recorder.Channel1().size());
  // The two channels keep their own offsets apart only after the half-block removal of the interleaved
  // block, whose halves have zero mean here.
  EXPECT_EQ(recorder.Channel1()[0], kLoud);
  EXPECT_EQ(recorder.Channel1()[1], -kLoud);
  EXPECT_EQ(recorder.Channel2()[0], 300);
  EXPECT_EQ(recorder.Channel2()[1], -300);
}

// Without gain a level of 70 would stay under the threshold and no take would start. The stored
// samples are the amplified ones.
TEST_F(RecorderTest, GainAppliesBeforeTheLoudnessTest) {
  RecorderSettings s = Settings(true);
  s.levels = {2.0f, 120};
  ASSERT_FALSE(recorder.StartRecorder(s));
  Feed(Block(kQuiet));
  Feed(Block(70), 2);  // 70 x 2 = 140 > 120
  EXPECT_TRUE(recorder.Started());
  EXPECT_EQ(recorder.Channel1()[kRecordBlockSamples], 140);
}

// The error text depends on the step that failed: an open that finds no device, an open that fails
// otherwise, or a start that fails. In the last case the device was already open, so the recorder
// has to close it itself. The session still counts as begun, so one RequestStop returns a
// discarded end.
TEST_F(RecorderTest, DeviceFailuresGiveTheirTextsAndStopStillEndsTheSession) {
  struct Case {
    WaveStatus open, start;
    const char* text;
  };
  for (const Case& c : {Case{WaveStatus::NoDevice("no server"), {}, kInCapsErrorText},
                        Case{WaveStatus::Failed("busy"), {}, kInOpenErrorText},
                        Case{{}, WaveStatus::Failed("x"), kInStartErrorText}}) {
    device.open_result = c.open;
    device.start_result = c.start;
    const auto error = recorder.StartRecorder(Settings());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text, c.text);
    EXPECT_EQ(error->caption, "Error");
    EXPECT_FALSE(device.IsOpen());
    const auto end = recorder.RequestStop();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->kind, RecordingEnd::Kind::kDiscarded);
  }
}

TEST_F(RecorderTest, AnUnofferedRateRecordsAtElevenKilohertz) {
  ASSERT_FALSE(recorder.StartRecorder(Settings(false, 44100)));
  // The fallback is settled before the device opens, so the format asked for and the rate reported
  // agree.
  EXPECT_EQ(device.format.sample_rate, 11025);
  EXPECT_EQ(recorder.SampleRate(), 11025);
}

std::vector<unsigned char> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(RecorderTest, GainTestWithMean240SetsGainOneAndThreshold240) {
  const auto path = std::filesystem::temp_directory_path() / ("voxtrel_thrsh_" + std::to_string(getpid()) + ".dat");
  RecorderSettings s = Settings();
  s.kind = RecorderKind::kGainTest;
  s.levels = {2.0f, 120};
  s.sample_rate = 44100;  // a loaded signal's rate: the test runs at 11,025 Hz
  s.threshold_file = path.string();
  ASSERT_FALSE(recorder.StartRecorder(s));
  EXPECT_EQ(device.format.sample_rate, 11025);
  // At gain 2.0 this block measures 12,000, which would push the mean far past the upper limit of
  // 400 if it were counted.
  Feed(Block(3000));  // the first block is left out of the mean
  int blocks = 1;
  while (ends.empty() && blocks < 100) {
    Feed(Block(60));  // 60 x 2.0 = 120 in each half: a1 + a2 = 240
    ++blocks;
  }
  ASSERT_EQ(ends.size(), 1u);
  // At 11,025 Hz, 4 * 11025 / 2200 - 1 = 19 levels form the mean, and the test completes two
  // blocks beyond that number, at 21.
  EXPECT_EQ(blocks, 21);  // just over four seconds
  const RecordingEnd& end = ends[0];
  EXPECT_EQ(end.kind, RecordingEnd::Kind::kGainTest);
  EXPECT_EQ(end.gain_test.mean, 240);
  EXPECT_EQ(end.gain_test.outcome, GainTestResult::Outcome::kOk);
  // With s = sqrt(240 / 60) = 2, the gain is 2 / s = 1.0 and the threshold 120 * s = 240.
  EXPECT_FLOAT_EQ(end.gain_test.levels.gain, 1.0f);
  EXPECT_EQ(end.gain_test.levels.threshold, 240);
  EXPECT_TRUE(end.threshold_file_written);
  // The file holds the gain as a little-endian float (1.0 is 0x3F800000) followed by the threshold
  // as a little-endian 16-bit integer (240 is 0x00F0), six bytes in all.
  EXPECT_EQ(FileBytes(path), (std::vector<unsigned char>{0x00, 0x00, 0x80, 0x3F, 0xF0, 0x00}));
  // A gain test only measures loudness; its blocks never become a take.
  EXPECT_EQ(recorder.Recorded(), 0);
  std::filesystem::remove(path);
}

TEST_F(RecorderTest, GainTestCutShortChangesNothing) {
  RecorderSettings s = Settings();
  s.kind = RecorderKind::kGainTest;
  s.threshold_file = (std::filesystem::temp_directory_path() / "voxtrel_never_written.dat").string();
  // A file left by an earlier run would make the final check fail, so it is removed first.
  std::filesystem::remove(s.threshold_file);
  ASSERT_FALSE(recorder.StartRecorder(s));
  // Five blocks are well short of the 21 needed, so stopping gives no result to evaluate or write.
  Feed(Block(60), 5);
  const auto end = recorder.RequestStop();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->kind, RecordingEnd::Kind::kGainTestStopped);
  EXPECT_FALSE(std::filesystem::exists(s.threshold_file));
}

}  // namespace
}  // namespace voxtrel
