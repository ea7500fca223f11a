#include "sound/sound_file_reader.h"

#include <gtest/gtest.h>

#include "sound/start_choice.h"
#include "wav_test_files.h"

namespace voxtrel {
namespace {

using namespace voxtrel::testing;

TEST(SoundFileReader, OddButValidFilesLoadTheirRealSamples) {
  const std::vector<int16_t> s = Ramp(301);
  const Bytes data = Chunk("data", SampleBytes(s));
  const Bytes odd_list = Chunk("LIST", Bytes{'I', 'N', 'F', 'O', 'x'});  // 5 bytes, padded to 6
  // The fact chunk carries the sample count in little-endian order: 0x012D is 301, the length of
  // s.
  const Bytes fact = Chunk("fact", Bytes{0x2d, 0x01, 0, 0});
  struct Case {
    const char* name;
    Bytes file;
  };
  Bytes streamed = MonoWav(s);
  // Bytes 40 to 43 of the plain 44-byte header are the size of the data chunk. Filled with 0xFF
  // they claim about 4 GB, so the reader has to fall back on the bytes that are really there.
  streamed[40] = streamed[41] = streamed[42] = streamed[43] = 0xFF;  // size unknown when written
  Bytes oversized = MonoWav(s);
  // The true size is 602 bytes, 0x025A. Changing its second byte makes it 0x405A, or 16474.
  oversized[41] = 0x40;  // claims 16 KB more than the file holds
  const Case cases[] = {
      {"18-byte fmt and fact", Riff({FmtChunk({.extra = 2}), fact, data})},
      {"LIST, fact, bext, JUNK", Riff({FmtChunk({}), odd_list, fact, Chunk("bext", Bytes(602, 0)),
                                       Chunk("JUNK", Bytes(27, 0xAB)), data})},
      {"JUNK before fmt", Riff({Chunk("JUNK", Bytes(28, 0)), FmtChunk({}), data})},
      {"extensible fmt with the PCM sub-format", Riff({FmtChunk({.tag = 0xFFFE, .extra = 24, .subformat = 1}), data})},
      {"streamed data size", streamed},
      {"data size past the end", oversized},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LoadedSound got = ReadSoundFile(dir.Write("f.wav", c.file), false);
    EXPECT_EQ(got.result, SoundFileResult::kLoaded);
    EXPECT_EQ(got.sample_rate, 11025);
    EXPECT_EQ(got.channels, 1);
    // The count comes from the samples present, so it is 301 even for the two files whose data
    // size is wrong.
    EXPECT_EQ(got.file_sample_count, 301);
    EXPECT_EQ(got.channel1, s);
    EXPECT_FALSE(got.pitch_loaded);
  }
}

TEST(SoundFileReader, RefusedFilesGiveTheirOwnResult) {
  const Bytes data = Chunk("data", SampleBytes(Ramp(50)));
  const Bytes valid = Riff({FmtChunk({}), data});
  Bytes not_wave = valid;
  not_wave[8] = 'A';
  struct Case {
    const char* name;
    Bytes file;
    SoundFileResult expected;
  };
  const Case cases[] = {
      {"empty", {}, SoundFileResult::kEmptyFile},
      {"text file", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}, SoundFileResult::kNotWav},
      {"RIFF but not WAVE", not_wave, SoundFileResult::kNotWav},
      {"RIFF alone", Bytes{'R', 'I', 'F', 'F'}, SoundFileResult::kTruncatedHeader},
      {"cut inside fmt", Bytes(valid.begin(), valid.begin() + 30), SoundFileResult::kTruncatedHeader},
      {"12-bit", Riff({FmtChunk({.block_align = 2, .bits = 12}), data}), SoundFileResult::kNotPcm16},
      {"20-bit", Riff({FmtChunk({.block_align = 3, .bits = 20}), data}), SoundFileResult::kNotPcm16},
      {"24-bit in 4-byte frames", Riff({FmtChunk({.block_align = 4, .bits = 24}), data}),
       SoundFileResult::kChannelMismatch},
      {"block align 6", Riff({FmtChunk({.channels = 3, .block_align = 6}), data}), SoundFileResult::kNotPcm16},
      {"rate 0", Riff({FmtChunk({.rate = 0}), data}), SoundFileResult::kBadSampleRate},
      {"rate 192001", Riff({FmtChunk({.rate = 192001}), data}), SoundFileResult::kBadSampleRate},
      {"rate 384000", Riff({FmtChunk({.rate = 384000}), data}), SoundFileResult::kBadSampleRate},
      {"fmt of 14 bytes", Riff({Chunk("fmt ", Bytes(14, 0)), data}), SoundFileResult::kNotPcm16},
      {"data before fmt", Riff({data, FmtChunk({})}), SoundFileResult::kDataBeforeFormat},
      // Compressed formats that only claim 16 bits: their bytes are not PCM samples.
      {"MPEG layer 3 (tag 0x55)", Riff({FmtChunk({.tag = 0x55}), data}), SoundFileResult::kNotPcmFormat},
      {"MS ADPCM (tag 2)", Riff({FmtChunk({.tag = 2}), data}), SoundFileResult::kNotPcmFormat},
      {"unknown (tag 0)", Riff({FmtChunk({.tag = 0}), data}), SoundFileResult::kNotPcmFormat},
      // Float samples of 16 bits (half precision) are no format this program reads.
      {"IEEE float (tag 3) of 16 bits", Riff({FmtChunk({.tag = 3}), data}), SoundFileResult::kNotPcm16},
      {"extensible float of 16 bits", Riff({FmtChunk({.tag = 0xFFFE, .extra = 24, .subformat = 3}), data}),
       SoundFileResult::kNotPcm16},
      {"extensible without its sub-format", Riff({FmtChunk({.tag = 0xFFFE}), data}), SoundFileResult::kNotPcmFormat},
      // The block align decides the frames; a channel count that disagrees leaves them unknown.
      {"two channels, block align 2", Riff({FmtChunk({.channels = 2, .block_align = 2}), data}),
       SoundFileResult::kChannelMismatch},
      {"one channel, block align 4", Riff({FmtChunk({.channels = 1, .block_align = 4}), data}),
       SoundFileResult::kChannelMismatch},
      {"no data chunk", Riff({FmtChunk({}), Chunk("LIST", Bytes(10, 0))}), SoundFileResult::kNoDataChunk},
      {"chunk size past the end", Riff({FmtChunk({}), Chunk("JUNK", Bytes(8, 0)), data}),
       SoundFileResult::kNoDataChunk},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file = c.file;
    if (std::string(c.name) == "chunk size past the end") file[40] = 0xF0;  // JUNK claims 240 bytes
    const LoadedSound got = ReadSoundFile(dir.Write("f.wav", file), false);
    EXPECT_EQ(got.result, c.expected);
    EXPECT_FALSE(IsLoaded(got.result));
    EXPECT_TRUE(got.channel1.empty());
  }
  EXPECT_EQ(ReadSoundFile(dir.File("missing.wav"), false).result, SoundFileResult::kCannotOpen);
  EXPECT_EQ(ReadSoundFile(dir.File(""), false).result, SoundFileResult::kCannotOpen);  // a folder
  EXPECT_EQ(ReadSoundFile(dir.Write("m.wav", valid), true).result, SoundFileResult::kNotTwoChannel);
}

TEST(SoundFileReader, TwoChannelFiles) {
  std::vector<int16_t> frames;
  // Channel 1 holds i and channel 2 holds -i - 1, so the two share no value, not even at frame 0,
  // and swapped or mixed channels cannot pass.
  for (int i = 0; i < 400; ++i) {
    frames.push_back(int16_t(i));
    frames.push_back(int16_t(-i - 1));
  }
  TempDir dir;
  const std::string path =
      dir.Write("s.wav", Riff({FmtChunk({.channels = 2, .rate = 16000, .block_align = 4}),
                               Chunk("data", SampleBytes(frames))}));
  const LoadedSound one = ReadSoundFile(path, false);
  // Dropping channel 2 is not silent: the result differs from kLoaded, although channels still
  // reports the two in the file.
  EXPECT_EQ(one.result, SoundFileResult::kLoadedFirstChannel);
  EXPECT_EQ(one.channels, 2);
  ASSERT_EQ(one.channel1.size(), 400u);
  EXPECT_EQ(one.channel1[399], 399);
  EXPECT_TRUE(one.channel2.empty());

  const LoadedSound both = ReadSoundFile(path, true);
  EXPECT_EQ(both.result, SoundFileResult::kLoaded);
  ASSERT_EQ(both.channel2.size(), 400u);
  EXPECT_EQ(both.channel1[7], 7);
  EXPECT_EQ(both.channel2[7], -8);

  // The next-file path never keeps channel 2.
  const LoadedSound next = ReadNextNumberedFile(path, 11025);
  EXPECT_EQ(next.result, SoundFileResult::kLoadedFirstChannel);
  // The header's 16000 wins over the 11025 passed in.
  EXPECT_EQ(next.sample_rate, 16000);
  EXPECT_TRUE(next.channel2.empty());
}

TEST(SoundFileReader, TwoChannelFileLongerThanTheStoreKeepsItsFirstFrames) {
  TempDir dir;
  std::vector<int16_t> frames(2 * (size_t(SignalCapacity) + 10));
  // Both samples of a frame get the frame number, wrapped at 30000 to stay within int16_t. The
  // last value kept therefore shows which frame the reader stopped at.
  for (size_t i = 0; i < frames.size(); ++i) frames[i] = int16_t(i / 2 % 30000);
  const std::string path = dir.Write(
      "s.wav", Riff({FmtChunk({.channels = 2, .block_align = 4}), Chunk("data", SampleBytes(frames))}));
  const LoadedSound got = ReadSoundFile(path, true);
  // Ten frames are dropped, yet the result stays kLoaded; file_sample_count is what reveals the
  // longer file.
  EXPECT_EQ(got.result, SoundFileResult::kLoaded);
  EXPECT_EQ(got.file_sample_count, SignalCapacity + 10);
  EXPECT_EQ(got.channel1.size(), size_t(SignalCapacity));
  EXPECT_EQ(got.channel2.size(), size_t(SignalCapacity));
  EXPECT_EQ(got.channel2.back(), int16_t((SignalCapacity - 1) % 30000));
}

TEST(SoundFileReader, StoreBoundaryDecidesWhetherTheStartIsAsked) {
  TempDir dir;
  int asked = 0;
  // Counts its calls and picks sample 0, so the longer file must yield exactly the same samples as
  // the one that just fits.
  const StartChooser chooser = [&](const WavLayout&) {
    ++asked;
    return 0;
  };
  const std::vector<int16_t> full = Ramp(SignalCapacity);
  const LoadedSound fits = ReadSoundFile(dir.Write("a.wav", MonoWav(full)), false, chooser);
  EXPECT_EQ(fits.result, SoundFileResult::kLoaded);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(fits.channel1.size(), size_t(SignalCapacity));

  // A single sample over the capacity is enough to call the chooser and to change the result to
  // kLoadedPart.
  const LoadedSound longer = ReadSoundFile(dir.Write("b.wav", MonoWav(Ramp(SignalCapacity + 1))), false, chooser);
  EXPECT_EQ(longer.result, SoundFileResult::kLoadedPart);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(longer.file_sample_count, SignalCapacity + 1);
  EXPECT_EQ(longer.channel1, full);
}

TEST(SoundFileReader, LongFileLoadsFromTheChosenSecond) {
  constexpr int32_t rate = 11025;
  // 200 seconds at 11025 Hz are 2,205,000 samples, more than the store holds, so the chooser is
  // consulted in each case below.
  constexpr int64_t total = 200 * int64_t{rate};
  const std::vector<int16_t> s = Ramp(total);
  TempDir dir;
  const std::string path = dir.Write("long.wav", MonoWav(s, rate));

  struct Case {
    uint64_t seconds;
    int64_t first;  // first sample loaded
    int64_t count;
  };
  // From second 10 there is still more than a full store ahead, so the count is the capacity. From
  // second 100 only 1,102,500 samples remain and the load ends with the file. Second 500 is pulled
  // back to 200 - 3 = 197, which leaves 33,075 samples.
  const Case cases[] = {
      {0, 0, SignalCapacity},
      {10, 10 * rate, SignalCapacity},
      {100, 100 * rate, total - 100 * rate},  // to the end of the file
      {500, 197 * rate, 3 * rate},            // capped at T - 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    // Stays at -1 if the chooser is never called. The maximum offered is the full 200 seconds,
    // even though the start itself is capped three seconds earlier.
    int64_t shown_max = -1;
    const LoadedSound got = ReadSoundFile(path, false, [&](const WavLayout& layout) {
      shown_max = StartChoiceMaxSeconds(layout.FileSampleCount(), layout.sample_rate);
      return ChooseStartSample(layout.FileSampleCount(), layout.sample_rate, c.seconds);
    });
    EXPECT_EQ(shown_max, 200);
    EXPECT_EQ(got.result, SoundFileResult::kLoadedPart);
    // Stops the test on a wrong length, since front() and back() on an empty vector would be
    // undefined.
    ASSERT_EQ(int64_t(got.channel1.size()), c.count);
    EXPECT_EQ(got.channel1.front(), s[c.first]);
    EXPECT_EQ(got.channel1.back(), s[c.first + c.count - 1]);
  }

  // A start the rule would not give (too near the end) reads the last 3 x SampleRate bytes.
  const LoadedSound tail = ReadSoundFile(path, false, [&](const WavLayout&) { return int32_t(total - 100); });
  // The fallback is counted in bytes, not samples: 3 * 11025 = 33,075 bytes hold 16,537 whole
  // samples, about one and a half seconds. The chooser's own start, 100 samples before the end, is
  // not used.
  ASSERT_EQ(int64_t(tail.channel1.size()), 3 * rate / 2);
  EXPECT_EQ(tail.channel1.front(), s[total - 3 * rate / 2]);
  EXPECT_EQ(tail.channel1.back(), s[total - 1]);
}

TEST(SoundFileReader, PitchTrailerIsCheckedBeforeItIsTrusted) {
  const std::vector<int16_t> s = Ramp(800);  // 72 columns at 11,025 Hz
  const std::vector<float> values = {0.0f, 80.5f, 81.0f, 0.0f, 0.0f};
  struct Case {
    const char* name;
    Bytes trailer;
    bool loaded;
    size_t kept;
  };
  Bytes huge_count = Trailer(std::vector<float>(32767, 90.0f), 32767);
  // A trailer is a four-byte tag, a signed 16-bit count and that many floats. A count of 6 over
  // five floats needs 24 bytes where 20 exist, so the whole trailer is dropped, not shortened. A
  // count of 32767 with its floats present is accepted and cut to the size of the curve.
  const Case cases[] = {
      {"valid", Trailer(values, 5), true, 5},
      {"count past the file", Trailer(values, 6), false, 0},
      {"negative count", Trailer(values, -3), false, 0},
      {"tag only", Bytes{'P', 'C', 'H', 0}, false, 0},
      {"wrong tag", Bytes{'P', 'C', 'X', 0, 1, 0, 0, 0, 0, 0}, false, 0},
      {"more than the curve holds", huge_count, true, size_t(PitchCurveSize)},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file = MonoWav(s);
    Append(file, c.trailer);
    const LoadedSound got = ReadSoundFile(dir.Write("p.wav", file), false);
    // A refused trailer must not cost the sound: result and samples are the same in each case.
    EXPECT_EQ(got.result, SoundFileResult::kLoaded);
    EXPECT_EQ(got.channel1, s);
    EXPECT_EQ(got.pitch_loaded, c.loaded);
    EXPECT_EQ(got.pitch.size(), c.kept);
  }
  // A trailer behind a data chunk that was not read whole belongs to other columns: ignored.
  Bytes streamed = MonoWav(s);
  Append(streamed, Trailer(values, 5));
  streamed[40] = streamed[41] = streamed[42] = streamed[43] = 0xFF;
  EXPECT_FALSE(ReadSoundFile(dir.Write("q.wav", streamed), false).pitch_loaded);
}

TEST(SoundFileReader, RawFilesThroughTheNextFilePath) {
  TempDir dir;
  const std::vector<int16_t> s = Ramp(5022);  // 10,044 bytes
  const LoadedSound got = ReadNextNumberedFile(dir.Write("raw1.pcm", SampleBytes(s)), 16000);
  EXPECT_EQ(got.result, SoundFileResult::kLoaded);
  EXPECT_EQ(got.sample_rate, 16000);  // kept
  ASSERT_EQ(got.channel1.size(), 4976u);
  EXPECT_EQ(got.channel1.front(), s[22]);  // from byte 44 on
  EXPECT_EQ(got.channel1.back(), s[22 + 4975]);

  struct Case {
    size_t bytes;
    size_t samples;
  };
  for (const Case c : {Case{0, 0}, Case{3, 0}, Case{44, 0}, Case{91, 0}, Case{92, 0}, Case{95, 1}, Case{96, 2}}) {
    SCOPED_TRACE(c.bytes);
    const LoadedSound small = ReadNextNumberedFile(dir.Write("r.pcm", Bytes(c.bytes, 1)), 8000);
    EXPECT_EQ(small.result, SoundFileResult::kLoaded);
    EXPECT_EQ(small.channel1.size(), c.samples);
  }

  // A RIFF file on this path is a WAV file, checked like any other.
  const Bytes twelve_bit = Riff({FmtChunk({.block_align = 2, .bits = 12}), Chunk("data", Bytes(100, 0))});
  EXPECT_EQ(ReadNextNumberedFile(dir.Write("e.wav", twelve_bit), 8000).result, SoundFileResult::kNotPcm16);
  const LoadedSound wav = ReadNextNumberedFile(dir.Write("w.wav", MonoWav(s, 22050)), 8000);
  EXPECT_EQ(wav.sample_rate, 22050);
  EXPECT_EQ(wav.channel1, s);
}

}  // namespace
}  // namespace voxtrel
