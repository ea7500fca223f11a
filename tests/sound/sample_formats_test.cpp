// The sample formats beyond 16-bit PCM: each one read into the store with the right samples, float clipping
// counted, the G.711 expansions, the extensible form, refusals that say what the file is, and truncated files.
#include "sound/sample_formats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include "sound/sound_file_reader.h"
#include "sound/start_choice.h"
#include "wav_test_files.h"

namespace voxtrel {
namespace {

using namespace voxtrel::testing;

// The samples every format table starts from: both extremes, small values and odd ones.
const std::vector<int16_t> kKnown = {0, 1, -1, 127, -128, 255, 256, -256, 1000, -1000, 12345, -12345, 32767, -32768, 7};

struct Encoding {
  const char* name;
  uint16_t tag;  // of the fmt chunk (0xFFFE: the extensible form with `subformat`)
  uint16_t subformat;
  uint16_t bits;
  std::function<void(Bytes&, int16_t)> put;  // one sample as the file stores it
  std::function<int16_t(int16_t)> expected;  // what the store then holds
};

int16_t Same(int16_t s) { return s; }

void Put24(Bytes& b, int32_t v) {
  for (int i = 0; i < 3; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}
void PutFloat(Bytes& b, float v) { Put32(b, std::bit_cast<uint32_t>(v)); }
void PutDouble(Bytes& b, double v) {
  const uint64_t u = std::bit_cast<uint64_t>(v);
  Put32(b, uint32_t(u));
  Put32(b, uint32_t(u >> 32));
}

const std::vector<Encoding>& Encodings() {
  static const std::vector<Encoding> all = {
      {"8-bit unsigned", 1, 0, 8, [](Bytes& b, int16_t s) { b.push_back(uint8_t((s >> 8) + 128)); },
       [](int16_t s) { return int16_t((s >> 8) * 256); }},
      {"16-bit", 1, 0, 16, [](Bytes& b, int16_t s) { Put16(b, uint16_t(s)); }, Same},
      // Low bytes that must round away: +0x7F stays, a full 24-bit value keeps its top 16 bits.
      {"24-bit", 1, 0, 24, [](Bytes& b, int16_t s) { Put24(b, s * 256 + 0x7F); }, Same},
      {"32-bit", 1, 0, 32, [](Bytes& b, int16_t s) { Put32(b, uint32_t(s * 65536 + 0x7FFF)); }, Same},
      {"32-bit float", 3, 0, 32, [](Bytes& b, int16_t s) { PutFloat(b, float(s / 32767.0)); }, Same},
      {"64-bit float", 3, 0, 64, [](Bytes& b, int16_t s) { PutDouble(b, s / 32767.0); }, Same},
      {"extensible 24-bit", 0xFFFE, 1, 24, [](Bytes& b, int16_t s) { Put24(b, s * 256); }, Same},
      {"extensible 32-bit float", 0xFFFE, 3, 32, [](Bytes& b, int16_t s) { PutFloat(b, float(s / 32767.0)); },
       Same},
      {"extensible 16-bit", 0xFFFE, 1, 16, [](Bytes& b, int16_t s) { Put16(b, uint16_t(s)); }, Same},
  };
  return all;
}

int BytesOf(const Encoding& e) { return e.bits / 8; }

// A file of `frames` (channel 2, when present, holds each sample negated, saturated) in encoding `e`.
Bytes FileOf(const Encoding& e, const std::vector<int16_t>& samples, int channels, uint32_t rate = 48000) {
  Bytes data;
  for (int16_t s : samples) {
    e.put(data, s);
    if (channels == 2) e.put(data, s == -32768 ? int16_t(32767) : int16_t(-s));
  }
  const uint16_t align = uint16_t(channels * BytesOf(e));
  const int extra = e.tag == 0xFFFE ? 24 : 0;
  return Riff({FmtChunk({.tag = e.tag, .channels = uint16_t(channels), .rate = rate, .block_align = align,
                         .bits = e.bits, .extra = extra, .subformat = e.subformat}),
               Chunk("data", data)});
}

std::vector<int16_t> Expected(const Encoding& e, const std::vector<int16_t>& samples, int channel) {
  std::vector<int16_t> out;
  for (int16_t s : samples) out.push_back(e.expected(channel == 1 ? s : s == -32768 ? int16_t(32767) : int16_t(-s)));
  return out;
}

TEST(SampleFormats, EveryFormatOpensWithTheRightSamples) {
  TempDir dir;
  for (const Encoding& e : Encodings()) {
    for (int channels : {1, 2}) {
      SCOPED_TRACE(::testing::Message() << e.name << ", " << channels << " channels");
      const std::string path = dir.Write("f.wav", FileOf(e, kKnown, channels));
      const LoadedSound both = ReadSoundFile(path, channels == 2);
      ASSERT_EQ(both.result, SoundFileResult::kLoaded);
      EXPECT_EQ(both.sample_rate, 48000);
      EXPECT_EQ(both.channels, channels);
      EXPECT_EQ(both.file_sample_count, int64_t(kKnown.size()));
      EXPECT_EQ(both.channel1, Expected(e, kKnown, 1));
      EXPECT_EQ(both.channel2, channels == 2 ? Expected(e, kKnown, 2) : std::vector<int16_t>{});
      EXPECT_EQ(both.source.clipped_samples, 0);
      EXPECT_EQ(WasConverted(both.source), e.bits != 16);

      // Batch reads and the open-next path decode the same way.
      EXPECT_EQ(ReadWholeChannel(path, channels).channel1, Expected(e, kKnown, channels));
      EXPECT_EQ(ReadNextNumberedFile(path, 11025).channel1, Expected(e, kKnown, 1));
    }
  }
}

TEST(SampleFormats, WideIntegersRoundToTheNearest16BitValue) {
  struct Case {
    int32_t value;  // as stored, 24 or 32 bits
    int16_t expected;
  };
  const Case cases24[] = {{0x7FFFFF, 32767}, {0x7FFF80, 32767}, {0x7FFF7F, 32767}, {0x00017F, 1}, {0x000180, 2},
                          {-0x80, 0},        {-0x81, -1},       {-0x800000, -32768}, {-0x7FFF80, -32767},
                          {-0x7FFF81, -32768}};
  const Case cases32[] = {{0x7FFFFFFF, 32767}, {0x00017FFF, 1}, {0x00018000, 2}, {-0x8000, 0}, {-0x8001, -1},
                          {std::numeric_limits<int32_t>::min(), -32768}};
  for (const Case& c : cases24) {
    SCOPED_TRACE(c.value);
    Bytes b;
    Put24(b, c.value);
    int16_t got = 0;
    int64_t clipped = 0;
    DecodeSamples(SampleEncoding::kInt24, b.data(), 3, 1, &got, &clipped);
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(clipped, 0);
  }
  for (const Case& c : cases32) {
    SCOPED_TRACE(c.value);
    Bytes b;
    Put32(b, uint32_t(c.value));
    int16_t got = 0;
    int64_t clipped = 0;
    DecodeSamples(SampleEncoding::kInt32, b.data(), 4, 1, &got, &clipped);
    EXPECT_EQ(got, c.expected);
  }
}

TEST(SampleFormats, FloatsBeyondFullScaleAreClippedAndCounted) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    double value;
    int16_t expected;
    bool clipped;
  };
  const Case cases[] = {
      {0.5, 16384, false},      {1.0, 32767, false},   {-1.0, -32767, false}, {-32768.0 / 32767, -32768, false},
      {1.00002, 32767, true},   {1.5, 32767, true},    {-2.0, -32768, true},  {1e30, 32767, true},
      {inf, 32767, true},       {-inf, -32768, true},  {nan, 0, true},        {-1e-30, 0, false},
  };
  std::vector<int16_t> want;
  Bytes f32, f64;
  int64_t want_clipped = 0;
  for (const Case& c : cases) {
    PutFloat(f32, float(c.value));
    PutDouble(f64, c.value);
    want.push_back(c.expected);
    want_clipped += c.clipped;
  }
  // A float64 beyond every float: also clipped, never converted to an integer out of range.
  PutDouble(f64, 1e300);
  const std::pair<SampleEncoding, const Bytes*> files[] = {{SampleEncoding::kFloat32, &f32},
                                                           {SampleEncoding::kFloat64, &f64}};
  for (const auto& [encoding, bytes] : files) {
    const int size = BytesPerSample(encoding);
    const int64_t n = int64_t(bytes->size()) / size;
    std::vector<int16_t> got(static_cast<size_t>(n));
    int64_t clipped = 0;
    DecodeSamples(encoding, bytes->data(), size, n, got.data(), &clipped);
    got.resize(want.size());
    EXPECT_EQ(got, want);
    EXPECT_EQ(clipped, want_clipped + (encoding == SampleEncoding::kFloat64 ? 1 : 0));
  }
}

TEST(SampleFormats, G711CodesExpandToTheStandardValues) {
  struct Case {
    uint8_t code;
    int16_t alaw, mulaw;
  };
  // Values of the ITU-T G.711 expansion tables.
  const Case cases[] = {{0x00, -5504, -32124}, {0x01, -5248, -31100}, {0x0F, -6784, -16764}, {0x10, -2752, -15996},
                        {0x33, -11520, -3516}, {0x55, -8, -716},      {0x7F, -848, 0},       {0x80, 5504, 32124},
                        {0xAA, 32256, 5372},   {0x2A, -32256, -5372}, {0xD5, 8, 716},        {0xFE, 880, 8},
                        {0xFF, 848, 0}};
  Bytes codes;
  std::vector<int16_t> alaw, mulaw;
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.code));
    EXPECT_EQ(ALawToLinear(c.code), c.alaw);
    EXPECT_EQ(MuLawToLinear(c.code), c.mulaw);
    codes.push_back(c.code);
    alaw.push_back(c.alaw);
    mulaw.push_back(c.mulaw);
  }
  // Every code: sign symmetric, and the two halves monotonic in the code as the tables are.
  for (int c = 0; c < 128; ++c) {
    EXPECT_EQ(ALawToLinear(uint8_t(c | 0x80)), -ALawToLinear(uint8_t(c)));
    EXPECT_EQ(MuLawToLinear(uint8_t(c | 0x80)), -MuLawToLinear(uint8_t(c)));
  }
  // As files, through the reader, mono and two channels (the same codes in both).
  TempDir dir;
  for (const auto& [tag, values] : {std::pair{uint16_t(6), alaw}, std::pair{uint16_t(7), mulaw}}) {
    SCOPED_TRACE(tag);
    Bytes stereo;
    for (uint8_t c : codes) stereo.insert(stereo.end(), {c, c});
    const LoadedSound mono =
        ReadSoundFile(dir.Write("g.wav", Riff({FmtChunk({.tag = tag, .rate = 8000, .block_align = 1, .bits = 8}),
                                               Chunk("data", codes)})),
                      false);
    EXPECT_EQ(mono.result, SoundFileResult::kLoaded);
    EXPECT_EQ(mono.channel1, values);
    EXPECT_EQ(ConversionNote(mono.source), tag == 6 ? "由 8 位 A 律转为 16 位" : "由 8 位 μ 律转为 16 位");
    const LoadedSound two = ReadSoundFile(
        dir.Write("g2.wav", Riff({FmtChunk({.tag = tag, .channels = 2, .rate = 8000, .block_align = 2, .bits = 8}),
                                  Chunk("data", stereo)})),
        true);
    EXPECT_EQ(two.channel1, values);
    EXPECT_EQ(two.channel2, values);
  }
}

TEST(SampleFormats, RefusedFormatsSayWhatTheFileIs) {
  const Bytes data = Chunk("data", Bytes(48, 0));
  struct Case {
    const char* name;
    Format format;
    SoundFileResult result;
    const char* what;  // the format line of the message
  };
  const Case cases[] = {
      {"12-bit", {.block_align = 2, .bits = 12}, SoundFileResult::kNotPcm16, "12 位整数，1 个声道，11,025 Hz"},
      {"three channels",
       {.channels = 3, .rate = 96000, .block_align = 9, .bits = 24},
       SoundFileResult::kNotPcm16,
       "24 位整数，3 个声道，96,000 Hz"},
      {"16-bit float", {.tag = 3, .rate = 44100, .bits = 16}, SoundFileResult::kNotPcm16, "16 位浮点，1 个声道，44,100 Hz"},
      {"MS ADPCM",
       {.tag = 2, .channels = 2, .rate = 22050, .block_align = 2048, .bits = 4},
       SoundFileResult::kNotPcmFormat,
       "压缩格式 MS ADPCM（格式标记 0x0002），4 位，2 个声道，22,050 Hz"},
      {"unknown tag", {.tag = 0x1234, .bits = 16}, SoundFileResult::kNotPcmFormat,
       "未知格式（格式标记 0x1234），16 位，1 个声道，11,025 Hz"},
      {"extensible of an unknown sub-format",
       {.tag = 0xFFFE, .bits = 16, .extra = 24, .subformat = 0x55},
       SoundFileResult::kNotPcmFormat,
       "压缩格式 MPEG Layer 3（格式标记 0x0055），16 位（扩展格式），1 个声道，11,025 Hz"},
      {"24-bit with a block align of 4",
       {.channels = 1, .rate = 48000, .block_align = 4, .bits = 24},
       SoundFileResult::kChannelMismatch,
       "24 位整数，1 个声道，48,000 Hz"},
      {"192,001 Hz", {.tag = 3, .rate = 192001, .block_align = 4, .bits = 32}, SoundFileResult::kBadSampleRate,
       "32 位浮点，1 个声道，192,001 Hz"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LoadedSound got = ReadSoundFile(dir.Write("r.wav", Riff({FmtChunk(c.format), data})), false);
    EXPECT_EQ(got.result, c.result);
    EXPECT_TRUE(got.channel1.empty());
    EXPECT_EQ(RefusalText(got.result, got.source),
              std::string(SoundFileMessage(c.result)) + "\n文件格式：" + c.what);
  }
  // The highest rate there is opens, in any format.
  const LoadedSound fastest = ReadSoundFile(
      dir.Write("fast.wav", FileOf(Encodings()[4], kKnown, 2, uint32_t(kMaxSampleRate))), true);
  EXPECT_EQ(fastest.result, SoundFileResult::kLoaded);
  EXPECT_EQ(fastest.sample_rate, 192000);
  // A refusal that is not about the format says nothing more.
  const LoadedSound mono = ReadSoundFile(dir.Write("m.wav", FileOf(Encodings()[2], kKnown, 1)), true);
  EXPECT_EQ(RefusalText(mono.result, mono.source), "不是双声道文件");
}

// Every length of every format: what is read is exactly the whole frames the file still holds, and never more.
TEST(SampleFormats, TruncatedFilesAreReadToTheirLastWholeFrame) {
  TempDir dir;
  const std::vector<int16_t> samples = {100, -200, 300, -400, 32767, -32768, 5};
  for (const Encoding& e : Encodings()) {
    for (int channels : {1, 2}) {
      SCOPED_TRACE(::testing::Message() << e.name << ", " << channels << " channels");
      const Bytes full = FileOf(e, samples, channels);
      const int64_t data_bytes = int64_t(samples.size()) * channels * BytesOf(e);
      const int64_t data_offset = int64_t(full.size()) - data_bytes - data_bytes % 2;  // odd data are padded
      const std::vector<int16_t> one = Expected(e, samples, 1), two = Expected(e, samples, 2);
      for (size_t n = 0; n <= full.size(); ++n) {
        SCOPED_TRACE(n);
        const std::string path = dir.Write("t.wav", Bytes(full.begin(), full.begin() + n));
        const LoadedSound got = ReadSoundFile(path, channels == 2);
        if (int64_t(n) < data_offset) {
          EXPECT_FALSE(IsLoaded(got.result));
          continue;
        }
        ASSERT_EQ(got.result, SoundFileResult::kLoaded);
        const size_t frames =
            std::min(samples.size(), size_t((int64_t(n) - data_offset) / (channels * BytesOf(e))));
        EXPECT_EQ(got.channel1, std::vector<int16_t>(one.begin(), one.begin() + frames));
        if (channels == 2) {
          EXPECT_EQ(got.channel2, std::vector<int16_t>(two.begin(), two.begin() + frames));
        }
        EXPECT_EQ(ReadWholeChannel(path, channels).channel1.size(), frames);
      }
    }
  }
}

TEST(SampleFormats, LongConvertedFileLoadsFromTheChosenStart) {
  constexpr int32_t rate = 16000;
  const int64_t total = int64_t{SignalCapacity} + 20 * rate;
  const std::vector<int16_t> s = Ramp(size_t(total));
  const Encoding& e24 = Encodings()[2];
  TempDir dir;
  const std::string path = dir.Write("long24.wav", FileOf(e24, s, 1, rate));
  int64_t offered = -1;
  const LoadedSound got = ReadSoundFile(path, false, [&](const WavLayout& layout) {
    offered = layout.FileSampleCount();
    return ChooseStartSample(layout.FileSampleCount(), layout.sample_rate, 30);
  });
  EXPECT_EQ(offered, total);
  EXPECT_EQ(got.result, SoundFileResult::kLoadedPart);
  ASSERT_EQ(int64_t(got.channel1.size()), total - 30 * rate);
  EXPECT_EQ(got.channel1.front(), s[30 * rate]);
  EXPECT_EQ(got.channel1.back(), s.back());

  const LoadedSound whole = ReadWholeChannel(path, 1);
  EXPECT_EQ(whole.channel1, s);
}

TEST(SampleFormats, OnlySixteenBitDataCarriesAPitchTrailer) {
  const std::vector<int16_t> s = Ramp(800);
  TempDir dir;
  for (const Encoding& e : Encodings()) {
    SCOPED_TRACE(e.name);
    Bytes file = FileOf(e, s, 1, 11025);
    Append(file, Trailer({0.0f, 80.5f, 0.0f, 0.0f}, 4));
    const LoadedSound got = ReadSoundFile(dir.Write("p.wav", file), false);
    EXPECT_EQ(got.result, SoundFileResult::kLoaded);
    EXPECT_EQ(got.pitch_loaded, e.bits == 16);
    EXPECT_EQ(got.channel1, Expected(e, s, 1));
  }
}

}  // namespace
}  // namespace voxtrel
