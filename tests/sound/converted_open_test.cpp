// Opening files of other sample formats as the open commands do: what the window is told (the title's note,
// one clipping notice, the refusal that says what the file is), and that a converted signal is saved as a
// 16-bit file and never over its finer source without a new name.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "sound/wav_header.h"
#include "wav_test_files.h"
#include "workspace/signal_commands.h"
#include "workspace/sound_store.h"

namespace voxtrel {
namespace {

using namespace voxtrel::testing;

// Mono or two-channel 32-bit float samples at 16,000 Hz.
Bytes FloatWav(const std::vector<float>& interleaved, int channels) {
  Bytes data;
  for (float v : interleaved) Put32(data, std::bit_cast<uint32_t>(v));
  return Riff({FmtChunk({.tag = 3, .channels = uint16_t(channels), .rate = 16000,
                         .block_align = uint16_t(4 * channels), .bits = 32}),
               Chunk("data", data)});
}

Bytes Int24Wav(const std::vector<int16_t>& samples, uint32_t rate) {
  Bytes data;
  for (int16_t s : samples) {
    const uint32_t v = uint32_t(s * 256 + 0x40);
    data.insert(data.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16)});
  }
  return Riff({FmtChunk({.rate = rate, .block_align = 3, .bits = 24}), Chunk("data", data)});
}

class ConvertedOpen : public ::testing::Test {
 protected:
  void SetUp() override { ResetWorkspace(); }
  TempDir dir_;
};

TEST_F(ConvertedOpen, ClippedFloatsAreToldOnceAndTheTitleSaysWhatWasConverted) {
  Workspace& ws = TheWorkspace();
  // 3 s, a stretch beyond full scale in every block the reader takes, and a NaN.
  std::vector<float> samples(48000, 0.25f);
  for (size_t i = 0; i < samples.size(); i += 1000) samples[i] = 1.5f;
  samples[7] = std::nanf("");
  const std::string path = dir_.Write("loud.wav", FloatWav(samples, 1));
  const WorkspaceChange change = OpenSoundFile(ws, path, {});
  ASSERT_EQ(change.messages.size(), 1u);
  EXPECT_EQ(change.messages[0].text, "有 49 个浮点样本超出 16 位的范围，已削波（不是数值的样本记为 0）");
  EXPECT_FALSE(change.messages[0].error_icon);
  EXPECT_EQ(change.title, SignalTitle(path) + "（由 32 位浮点转为 16 位）");
  EXPECT_EQ(ws.SampleCount, 48000);
  EXPECT_EQ(ws.SignalBuffer[1000], 32767);
  EXPECT_EQ(ws.SignalBuffer[1001], 8192);  // 0.25 x 32767 = 8191.75

  // Both channels of a two-channel file: one notice for the clipped samples of both.
  std::vector<float> two(2 * 16000, -0.5f);
  two[1] = -3.0f;
  two[30001] = 2.0f;
  two[30000] = 2.0f;
  const std::string stereo = dir_.Write("two.wav", FloatWav(two, 2));
  const WorkspaceChange both = OpenTwoChannelFile(ws, stereo, {});
  ASSERT_EQ(both.messages.size(), 1u);
  EXPECT_EQ(both.messages[0].text, "有 3 个浮点样本超出 16 位的范围，已削波（不是数值的样本记为 0）");
  EXPECT_EQ(ws.Channel2Buffer[0], -32768);
  EXPECT_EQ(ws.TwoChannelLoaded, 1);

  // A file within full scale: the note without a notice; a 16-bit file: neither.
  const std::string quiet = dir_.Write("quiet.wav", FloatWav(std::vector<float>(16000, 0.1f), 1));
  const WorkspaceChange calm = OpenSoundFile(ws, quiet, {});
  EXPECT_TRUE(calm.messages.empty());
  EXPECT_EQ(calm.title, SignalTitle(quiet) + "（由 32 位浮点转为 16 位）");
  const std::string plain = dir_.Write("plain.wav", MonoWav(Ramp(16000), 16000));
  EXPECT_EQ(OpenSoundFile(ws, plain, {}).title, SignalTitle(plain));
}

TEST_F(ConvertedOpen, ConvertedSignalIsSavedAsSixteenBitUnderANewName) {
  Workspace& ws = TheWorkspace();
  const std::vector<int16_t> s = Ramp(24000);
  const std::string source = dir_.Write("ma3.wav", Int24Wav(s, 24000));
  const Bytes source_bytes = TempDir::Read(source);
  OpenSoundFile(ws, source, {});
  ASSERT_EQ(ws.SampleCount, 24000);
  // Save (120) must not write the 16-bit signal over the 24-bit file: it asks for a name as "save as" does.
  EXPECT_EQ(SaveAsks(ws, false), SaveNameQuestion::kSaveAs);

  const std::string copy = dir_.File("ma3-16.wav");
  const WorkspaceChange saved = SaveSound(ws, copy, /*name_was_asked=*/true, /*with_pitch=*/false);
  EXPECT_EQ(saved.title, SignalTitle(copy));  // no note: the file on the screen is now 16-bit
  const Bytes written = TempDir::Read(copy);
  ASSERT_EQ(written.size(), size_t(kWavHeaderBytes) + 2 * s.size());
  const auto header = MakeWavHeader(1, 24000, int32_t(s.size()));
  EXPECT_TRUE(std::equal(header.begin(), header.end(), written.begin()));
  std::vector<int16_t> samples(s.size());
  for (size_t i = 0; i < s.size(); ++i) samples[i] = int16_t(LoadLe16(&written[kWavHeaderBytes + 2 * i]));
  std::vector<int16_t> expected = s;
  std::fill_n(expected.begin(), ClearedLeadSamples, 0);  // as every open leaves the store
  EXPECT_EQ(samples, expected);
  EXPECT_EQ(TempDir::Read(source), source_bytes);
  EXPECT_EQ(SaveAsks(ws, false), SaveNameQuestion::kNone);  // the saved file is the whole signal
}

TEST_F(ConvertedOpen, RefusedFileSaysWhatItIsAndChangesNothing) {
  Workspace& ws = TheWorkspace();
  const std::string plain = dir_.Write("plain.wav", MonoWav(Ramp(16000), 16000));
  OpenSoundFile(ws, plain, {});
  const Bytes data = Chunk("data", Bytes(90, 0));
  const std::string three = dir_.Write(
      "three.wav", Riff({FmtChunk({.channels = 3, .rate = 96000, .block_align = 9, .bits = 24}), data}));
  const WorkspaceChange change = OpenSoundFile(ws, three, {});
  ASSERT_EQ(change.messages.size(), 1u);
  EXPECT_EQ(change.messages[0].text, "不是单/双声道16位 .wav 文件！\n文件格式：24 位整数，3 个声道，96,000 Hz");
  EXPECT_TRUE(change.messages[0].error_icon);
  EXPECT_FALSE(change.title);
  EXPECT_EQ(ws.CurrentFileName, plain);
  EXPECT_EQ(ws.SampleRate, 16000);

  // The open-next path says the same.
  ws.NextFileName = three;
  EXPECT_EQ(OpenNextFile(ws, {}).messages.at(0).text, change.messages[0].text);
  // ... and takes a converted file with its note.
  const std::string next = dir_.Write("a2.wav", Int24Wav(Ramp(9000), 11025));
  ws.NextFileName = next;
  const WorkspaceChange opened = OpenNextFile(ws, {});
  EXPECT_EQ(opened.title, SignalTitle(next) + "（由 24 位整数转为 16 位）");
  EXPECT_TRUE(ws.LoadedPartOfFile);
}

}  // namespace
}  // namespace voxtrel
