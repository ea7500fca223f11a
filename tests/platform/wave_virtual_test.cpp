/*
 * Checks the virtual wave devices, which the environment selects in place of real ones: the input
 * reads a WAV file and then gives silence, and the output writes what is played to another WAV
 * file. The fixture sets both paths and a speed of 40, so that seconds of sound pass in a fraction
 * of a second. Tests of the input write the microphone file before they open the device, and the
 * last two run the recorder and the player on top.
 */
#include "platform/wave_virtual.h"

#include <gtest/gtest.h>

#include <vector>

#include "audio/wave_player.h"
#include "audio/wave_recorder.h"
#include "platform/wave_devices.h"
#include "platform/wave_pcm_file.h"
#include "wave_test_support.h"

namespace voxtrel {
namespace {

using testing::ScopedEnv;
using testing::TempPath;
using testing::TestApp;

class VirtualDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApp();
    env.Set("VOXTREL_AUDIO", "virtual");
    env.Set("VOXTREL_AUDIO_SPEED", "40");
    env.Set("VOXTREL_AUDIO_IN", mic.string());
    env.Set("VOXTREL_AUDIO_OUT", out.string());
    // A leftover output file would spoil the exact sample counts, since playbacks add to the file.
    std::filesystem::remove(out);
  }
  void TearDown() override {
    std::filesystem::remove(mic);
    std::filesystem::remove(out);
  }

  void WriteMic(const std::vector<int16_t>& samples, int rate = 11025, int channels = 1) {
    // A failed ASSERT in a helper returns only from the helper; the test records the failure but
    // goes on.
    ASSERT_TRUE(WritePcmWavFile(mic.string(), PcmSound{{rate, channels}, samples}));
  }

  // GoogleTest builds a new fixture for each test, so the old variables are restored after each
  // one.
  ScopedEnv env;
  std::filesystem::path mic = TempPath("mic.wav"), out = TempPath("out.wav");
};

TEST_F(VirtualDeviceTest, MicrophoneFileArrivesInBlocksThenSilence) {
  std::vector<int16_t> file(5000);
  // Each sample holds its index plus one, so a value tells its place in the file and 0 can only be
  // silence.
  for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<int16_t>(i + 1);
  WriteMic(file);
  auto in = CreateWaveIn();
  ASSERT_TRUE(dynamic_cast<VirtualWaveIn*>(in.get()));
  std::vector<std::vector<int16_t>> blocks;
  ASSERT_TRUE(in->Open({11025, 1}, 2200, [&](std::span<const int16_t> b) {
                  blocks.emplace_back(b.begin(), b.end());
                  if (blocks.size() == 4) in->Close();  // closing from the handler ends delivery
                }).ok());
  ASSERT_TRUE(in->Start().ok());
  ASSERT_TRUE(QTest::qWaitFor([&] { return blocks.size() >= 4; }, 5000));
  // A block lasts about 0.2 s, or 5 ms at speed 40, so several more would arrive in this wait if
  // Close had not ended delivery.
  QTest::qWait(50);
  ASSERT_EQ(blocks.size(), 4u);
  for (const auto& b : blocks) ASSERT_EQ(b.size(), 2200u);
  EXPECT_EQ(blocks[0][0], 1);
  EXPECT_EQ(blocks[1][0], 2201);
  // The third block starts at file index 4400, so its element 599 is index 4999, the last sample
  // of the file.
  EXPECT_EQ(blocks[2][599], 5000);
  EXPECT_EQ(blocks[2][600], 0);
  EXPECT_EQ(blocks[3], std::vector<int16_t>(2200, 0));
}

TEST_F(VirtualDeviceTest, MonoMicrophoneFeedsBothChannelsAndBadFilesRefuseToOpen) {
  WriteMic({7, 8, 9});
  auto in = CreateWaveIn();
  std::vector<int16_t> first;
  ASSERT_TRUE(in->Open({11025, 2}, 2200, [&](std::span<const int16_t> b) {
                  if (first.empty()) first.assign(b.begin(), b.begin() + 6);
                }).ok());
  ASSERT_TRUE(in->Start().ok());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !first.empty(); }, 5000));
  // The samples are interleaved, so each mono value appears twice, once for each channel.
  EXPECT_EQ(first, (std::vector<int16_t>{7, 7, 8, 8, 9, 9}));
  in->Close();

  // Thirty bytes are fewer than the 44 of a plain PCM WAV header, so the file cannot be read; the
  // error has to name it.
  std::filesystem::resize_file(mic, 30);
  const WaveStatus s = in->Open({11025, 1}, 2200, [](std::span<const int16_t>) {});
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.detail.find(mic.string()), std::string::npos);
}

TEST_F(VirtualDeviceTest, RecorderTakesSpeechFromTheMicrophoneFile) {
  // 0.2 s quiet, 1 s of a loud square wave, then the file ends: the silence after it stops the take.
  std::vector<int16_t> file(2200, 3);
  // The sign changes every 25 samples, which makes a square wave of about 220 Hz.
  for (int i = 0; i < 5 * 2200; ++i) file.push_back(static_cast<int16_t>((i / 25) % 2 ? -2000 : 2000));
  WriteMic(file);
  auto in = CreateWaveIn();
  WaveRecorder recorder(*in);
  std::optional<RecordingEnd> end;
  recorder.SetEndHandler([&](const RecordingEnd& e) { end = e; });
  RecorderSettings settings;
  settings.levels = {1.0f, 120};
  ASSERT_FALSE(recorder.StartRecorder(settings));
  ASSERT_TRUE(QTest::qWaitFor([&] { return end.has_value(); }, 10000));
  EXPECT_EQ(end->kind, RecordingEnd::Kind::kTake);
  // One quiet block, five loud and four silent make 22000 samples; 5500 are cut, leaving 16500.
  // The first loud sample is still at 2200, so the cut comes off the end and 3300 samples of
  // silence stay.
  EXPECT_EQ(end->recorded, (1 + 5 + 4) * 2200 - 5500);
  EXPECT_EQ(recorder.Channel1()[2200], 2000);
  EXPECT_FALSE(in->IsOpen());
}

TEST_F(VirtualDeviceTest, WhatIsPlayedIsWrittenToTheOutputFile) {
  auto out_device = CreateWaveOut();
  ASSERT_TRUE(dynamic_cast<VirtualWaveOut*>(out_device.get()));
  WavePlayer player(*out_device);
  int done = 0;
  player.SetDoneHandler([&](const std::optional<DeviceMessage>&) { ++done; });
  std::vector<int16_t> signal(300);
  for (size_t i = 0; i < signal.size(); ++i) signal[i] = static_cast<int16_t>(i);

  ASSERT_FALSE(player.PlayBlock(signal, 100, 200, PlayDirection::kReverse, 8000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return done == 1; }, 5000));
  const auto first = ReadPcmWavFile(out.string(), nullptr);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->format.sample_rate, 8000);
  ASSERT_EQ(first->samples.size(), 100u);
  // The range is 100 up to but not including 200, so reverse play starts at 199 and ends at 100.
  EXPECT_EQ(first->samples.front(), 199);
  EXPECT_EQ(first->samples.back(), 100);

  // A long block stopped early keeps only what was played, and reports no completion.
  std::vector<int16_t> long_signal(8000 * 40, 5);  // 40 s, one second at speed 40
  ASSERT_FALSE(player.PlayBlock(long_signal, 0, static_cast<int32_t>(long_signal.size()), PlayDirection::kForward, 8000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return player.PlayPosition() > 20000; }, 5000));
  const int64_t before = player.PlayPosition();
  ASSERT_FALSE(player.StopPlayer());
  QTest::qWait(20);
  EXPECT_EQ(done, 1);
  const auto second = ReadPcmWavFile(out.string(), nullptr);
  ASSERT_TRUE(second);
  // The second playback is added after the first one's 100 samples. With fewer than 100 in the
  // file the unsigned difference would wrap to a huge number and fail the upper bound.
  const size_t kept = second->samples.size() - 100;
  // Half the position is enough, which leaves room for the position to run ahead of what was
  // written.
  EXPECT_GE(kept, size_t(before / 2));
  EXPECT_LT(kept, long_signal.size());
}

}  // namespace
}  // namespace voxtrel
