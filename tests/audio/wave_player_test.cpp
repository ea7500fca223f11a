#include "audio/wave_player.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "fake_wave_devices.h"
#include "workspace/audio_menu.h"
#include "workspace/command_codes.h"

namespace voxtrel {
namespace {

using testing::FakeWaveOut;

// Each sample equals its index, so a written value tells which sample was played. The int16_t
// counter limits n to 32,768.
std::vector<int16_t> Ramp(int n) {
  std::vector<int16_t> v(n);
  std::iota(v.begin(), v.end(), int16_t{0});
  return v;
}

class PlayerTest : public ::testing::Test {
 protected:
  // By default an end is counted and must carry no error; a test that expects something else
  // installs its own handler.
  PlayerTest() {
    player.SetDoneHandler([this](const std::optional<DeviceMessage>& e) {
      ++done;
      EXPECT_FALSE(e);
    });
  }
  // The device is declared before the player because the player is constructed with it.
  FakeWaveOut device;
  WavePlayer player{device};
  int done = 0;
};

// The range is half open: 100 to 200 is 100 samples, from index 199 down to 100 when reversed.
TEST_F(PlayerTest, ReversePlaybackPlaysTheLastSampleFirst) {
  const auto signal = Ramp(300);
  ASSERT_FALSE(player.PlayBlock(signal, 100, 200, PlayDirection::kReverse, 16000));
  ASSERT_EQ(device.written.size(), 100u);
  EXPECT_EQ(device.written.front(), 199);
  EXPECT_EQ(device.written.back(), 100);
  EXPECT_EQ(device.format.sample_rate, 16000);
  EXPECT_EQ(device.format.channels, 1);
}

TEST_F(PlayerTest, CompletionClosesTheDeviceBeforeTheHandlerRuns) {
  const auto signal = Ramp(50);
  // This replaces the fixture's handler, so the count of one below comes from here alone. Since
  // the device is already closed at this point, a handler can start another block.
  player.SetDoneHandler([this](const std::optional<DeviceMessage>&) {
    EXPECT_FALSE(device.IsOpen());
    EXPECT_TRUE(player.Stopped());
    ++done;
  });
  ASSERT_FALSE(player.PlayBlock(signal, 0, 50, PlayDirection::kForward, 11025));
  EXPECT_FALSE(player.Stopped());
  EXPECT_EQ(device.written, signal);
  device.Complete();
  EXPECT_EQ(done, 1);
  // A second stop does nothing.
  EXPECT_FALSE(player.StopPlayer());
  // The count stays at one across the completion and the extra stop, so ending a block resets the
  // device once.
  EXPECT_EQ(device.resets, 1);
}

TEST_F(PlayerTest, StopSilencesTheCompletionAndANewBlockStopsTheOldOne) {
  const auto signal = Ramp(1000);
  ASSERT_FALSE(player.PlayBlock(signal, 0, 1000, PlayDirection::kForward, 11025));
  device.position = 400;
  EXPECT_EQ(player.PlayPosition(), 400);
  ASSERT_FALSE(player.PlayBlock(signal, 10, 20, PlayDirection::kForward, 11025));
  EXPECT_EQ(device.resets, 1);
  EXPECT_EQ(device.written.size(), 10u);
  ASSERT_FALSE(player.StopPlayer());
  EXPECT_EQ(player.PlayPosition(), 0);
  // The fake ignores Complete while closed, so it is reopened by hand to let the late completion
  // reach the player, which must drop it.
  device.open = true;  // a device that still reports completion after the reset
  device.Complete();
  EXPECT_EQ(done, 0);
}

TEST(PlayerLost, ALostDeviceEndsTheBlockWithItsMessageOnce) {
  FakeWaveOut device;
  WavePlayer player{device};
  std::vector<std::optional<DeviceMessage>> ends;
  player.SetDoneHandler([&](const std::optional<DeviceMessage>& e) { ends.push_back(e); });
  const std::vector<int16_t> samples(1000, 5);
  ASSERT_FALSE(player.PlayBlock(samples, 0, 1000, PlayDirection::kForward, 11025));
  device.Lose();
  ASSERT_EQ(ends.size(), 1u);
  ASSERT_TRUE(ends[0]);
  EXPECT_EQ(ends[0]->text, kOutputLostText);
  EXPECT_TRUE(player.Stopped());
  EXPECT_FALSE(device.open);
  device.Lose();
  device.Complete();
  EXPECT_EQ(ends.size(), 1u);
}

// A tool window's block ends in its own handler, the owner's done handler never hears of it, and the owner is
// told only when such a block cuts one of its own blocks off.
TEST_F(PlayerTest, ABlockWithItsOwnHandlerEndsThereAndInterruptsOnlyTheOwnersBlock) {
  const auto signal = Ramp(100);
  int interrupted = 0;
  std::vector<std::optional<DeviceMessage>> own;
  player.SetInterruptedHandler([&] {
    EXPECT_TRUE(player.Stopped());  // the owner's block is over when it is told
    ++interrupted;
  });
  auto mine = [&](const std::optional<DeviceMessage>& e) { own.push_back(e); };

  ASSERT_FALSE(player.PlayBlock(signal, 0, 50, PlayDirection::kForward, 11025, mine));
  EXPECT_EQ(interrupted, 0);  // nothing of the owner's was playing
  device.Complete();
  EXPECT_EQ(own.size(), 1u);
  EXPECT_EQ(done, 0);

  ASSERT_FALSE(player.PlayBlock(signal, 0, 100, PlayDirection::kForward, 11025));  // the owner's
  ASSERT_FALSE(player.PlayBlock(signal, 10, 20, PlayDirection::kForward, 11025, mine));
  EXPECT_EQ(interrupted, 1);
  EXPECT_EQ(device.written.size(), 10u);
  ASSERT_FALSE(player.PlayBlock(signal, 20, 30, PlayDirection::kForward, 11025, mine));  // its own, again
  ASSERT_FALSE(player.PlayBlock(signal, 0, 100, PlayDirection::kForward, 11025));         // the owner cuts in
  EXPECT_EQ(interrupted, 1);
  device.Complete();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(own.size(), 1u);

  // A device lost under the tool window's block tells that block's handler.
  ASSERT_FALSE(player.PlayBlock(signal, 0, 50, PlayDirection::kForward, 11025, mine));
  device.Lose();
  ASSERT_EQ(own.size(), 2u);
  ASSERT_TRUE(own[1]);
  EXPECT_EQ(own[1]->text, kOutputLostText);
  EXPECT_EQ(done, 1);
}

// The device's own message passes through unchanged as the error text.
TEST_F(PlayerTest, AnOutputThatCannotOpenGivesItsTextAndStaysStopped) {
  device.open_result = WaveStatus::NoDevice("无法打开放音设备：Connection refused");
  const auto signal = Ramp(10);
  const auto error = player.PlayBlock(signal, 0, 10, PlayDirection::kForward, 11025);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->text, "无法打开放音设备：Connection refused");
  EXPECT_EQ(error->caption, "");
  EXPECT_TRUE(player.Stopped());
  EXPECT_EQ(player.PlayPosition(), 0);
}

// An end of 5000 becomes 100, leaving samples 90 to 99, and a start of -20 becomes 0. Clamping
// comes before reversal, so the first sample played is 99.
TEST_F(PlayerTest, RangesAreClampedToTheArray) {
  const auto signal = Ramp(100);
  ASSERT_FALSE(player.PlayBlock(signal, 90, 5000, PlayDirection::kReverse, 11025));
  ASSERT_EQ(device.written.size(), 10u);
  EXPECT_EQ(device.written.front(), 99);
  ASSERT_FALSE(player.PlayBlock(signal, -20, 3, PlayDirection::kForward, 11025));
  EXPECT_EQ(device.written, (std::vector<int16_t>{0, 1, 2}));
}

// The segment is copied to the front of the work buffer, and what lies beyond its 100 samples
// keeps its old content.
TEST_F(PlayerTest, PlaySegmentPlaysACopyInTheWorkBuffer) {
  const auto signal = Ramp(500);
  std::vector<int16_t> aux(500, -1);
  ASSERT_FALSE(player.PlaySegment(signal, 200, 300, aux, 11025));
  EXPECT_EQ(aux[0], 200);
  EXPECT_EQ(aux[99], 299);
  EXPECT_EQ(aux[100], -1);
  ASSERT_EQ(device.written.size(), 100u);
  EXPECT_EQ(device.written[0], 200);
}

// A missing command fails the test here; otherwise its false result would look like a grayed item
// and satisfy EXPECT_FALSE.
bool Enabled(const std::vector<MenuItemState>& items, int command) {
  bool found = false, enabled = false;
  for (const auto& i : items) {
    if (i.command == command) {
      found = true;
      enabled = i.enabled;
    }
  }
  EXPECT_TRUE(found) << command;
  return enabled;
}

// The range 100 to 111 holds 11 samples. Both menus must agree with RangePlayable on that limit.
TEST(PlaybackMenu, ElevenSamplesArePlayableAndTenAreNot) {
  for (const bool stop : {false, true}) {
    PlaybackContext c{100, 111, 0, 0, 11025};
    auto items = stop ? PlaybackStopMenu(c) : PlaybackDoneMenu(c);
    EXPECT_TRUE(Enabled(items, kPlayRange));
    EXPECT_TRUE(Enabled(items, kPlayReverse));
    EXPECT_TRUE(Enabled(items, kSynthesizePitch));
    c.range_end = 110;
    items = stop ? PlaybackStopMenu(c) : PlaybackDoneMenu(c);
    EXPECT_FALSE(Enabled(items, kPlayRange));
    EXPECT_FALSE(Enabled(items, kPlayReverse));
    EXPECT_FALSE(Enabled(items, kSynthesizePitch));
  }
  EXPECT_TRUE(RangePlayable(100, 111));
  EXPECT_FALSE(RangePlayable(100, 110));
}

TEST(PlaybackMenu, HighRatesGrayRangeAnalysisAndPitchItems) {
  for (const bool stop : {false, true}) {
    PlaybackContext c{0, 5000, 0, 600, 44100};
    auto items = stop ? PlaybackStopMenu(c) : PlaybackDoneMenu(c);
    EXPECT_TRUE(Enabled(items, kPlayRange));
    EXPECT_FALSE(Enabled(items, kSynthesizePitch));
    EXPECT_FALSE(Enabled(items, kSavePitchData));
    EXPECT_FALSE(Enabled(items, kSaveFormantData));
    c.sample_rate = 11025;
    items = stop ? PlaybackStopMenu(c) : PlaybackDoneMenu(c);
    EXPECT_TRUE(Enabled(items, kSavePitchData));
    EXPECT_TRUE(Enabled(items, kShowPitchData));
    // Only the selection shrinks here, from 600 samples to 500, and the rate stays at 11,025 Hz,
    // so it is the selection's length that grays the plot.
    c.sel_end = 500;
    items = stop ? PlaybackStopMenu(c) : PlaybackDoneMenu(c);
    EXPECT_FALSE(Enabled(items, kFiveDegreePlot));
  }
}

TEST(PlaybackMenu, PlayingGraysEveryOtherOutputAndRecording) {
  const auto items = PlaybackStartMenu();
  EXPECT_TRUE(Enabled(items, kStopPlaying));
  for (const int c : {kPlayAll, kPlayRange, kPlayReverse, kStartAutoStop, kStartManualStop, kStopRecording})
    EXPECT_FALSE(Enabled(items, c)) << c;
}

}  // namespace
}  // namespace voxtrel
