#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>

#include "cli_process.h"
#include "sound/sound_file_messages.h"
#include "sound/wav_header.h"
#include "../sound/wav_test_files.h"

namespace voxtrel::testing {
namespace {

TEST(CliInfo, ReportsWhatTheProgramHolds) {
  TempDir dir;
  Bytes with_pitch = MonoWav(Ramp(22050), 11025);  // N = 200
  Append(with_pitch, Trailer(std::vector<float>(202, 0.0f), 202));
  std::vector<int16_t> frames(2 * 8000, 3);
  Bytes floats;
  for (float v : {2.0f, 0.0f, -2.0f, 0.5f}) Put32(floats, std::bit_cast<uint32_t>(v));
  struct Case {
    const char* name;
    Bytes file;
    const char* json;
  };
  const Case cases[] = {
      {"mono with pitch", with_pitch,
       R"({"SampleRate": 11025, "SampleCount": 22050, "FileSampleCount": 22050, "channels": 1, )"
       R"("source_format": "16-bit integer", "clipped_samples": 0, "PitchLoaded": true, "duration": 2.000000})"},
      {"two channels", Riff({FmtChunk({.channels = 2, .rate = 16000, .block_align = 4}),
                             Chunk("data", SampleBytes(frames))}),
       R"({"SampleRate": 16000, "SampleCount": 8000, "FileSampleCount": 8000, "channels": 2, )"
       R"("source_format": "16-bit integer", "clipped_samples": 0, "PitchLoaded": false, "duration": 0.500000})"},
      {"longer than the store", MonoWav(Ramp(2'000'000), 10000),
       R"({"SampleRate": 10000, "SampleCount": 1572864, "FileSampleCount": 2000000, "channels": 1, )"
       R"("source_format": "16-bit integer", "clipped_samples": 0, "PitchLoaded": false, "duration": 200.000000})"},
      {"24-bit two channels", Riff({FmtChunk({.channels = 2, .rate = 96000, .block_align = 6, .bits = 24}),
                                    Chunk("data", Bytes(600, 0))}),
       R"({"SampleRate": 96000, "SampleCount": 100, "FileSampleCount": 100, "channels": 2, )"
       R"("source_format": "24-bit integer", "clipped_samples": 0, "PitchLoaded": false, "duration": 0.001042})"},
      {"float beyond full scale", Riff({FmtChunk({.tag = 3, .rate = 8000, .block_align = 4, .bits = 32}),
                                        Chunk("data", floats)}),
       R"({"SampleRate": 8000, "SampleCount": 4, "FileSampleCount": 4, "channels": 1, )"
       R"("source_format": "32-bit float", "clipped_samples": 2, "PitchLoaded": false, "duration": 0.000500})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProcessResult r = RunCli({"info", dir.Write("f.wav", c.file)});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, std::string(c.json) + "\n");
  }
}

TEST(CliInfo, RefusedFilesExitWithTheProgramsMessageAndAnExplanation) {
  TempDir dir;
  const Bytes data = Chunk("data", SampleBytes(Ramp(10)));
  const std::pair<Bytes, std::string> cases[] = {
      {Bytes(), std::string(sound_text::kEmptyFile)},
      {Bytes(100, 'z'), std::string(sound_text::kNotWav)},
      {Riff({FmtChunk({.block_align = 2, .bits = 12}), data}),
       std::string(sound_text::kNotPcm16) + "\n文件格式：12 位整数，1 个声道，11,025 Hz"},
      {Riff({FmtChunk({})}), std::string(sound_text::kNoDataChunk)},
  };
  for (const auto& [bytes, message] : cases) {
    const ProcessResult r = RunCli({"info", dir.Write("bad.wav", bytes)});
    EXPECT_EQ(r.exit_code, 65);
    EXPECT_EQ(r.err.rfind(message + "\nvoxtrel-cli: '", 0), 0u) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
  // A file refused for its format says what it holds, through every way the commands open a file.
  const std::string three =
      dir.Write("three.wav", Riff({FmtChunk({.channels = 3, .rate = 96000, .block_align = 9, .bits = 24}),
                                   Chunk("data", Bytes(90, 0))}));
  const std::vector<std::vector<std::string>> commands = {
      {"info", three}, {"pitch", three}, {"tone", three, "--from", "0", "--to", "0.1"}};
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command[0]);
    const ProcessResult r = RunCli(command);
    EXPECT_EQ(r.exit_code, 65);
    EXPECT_EQ(r.err.rfind(std::string(sound_text::kNotPcm16) + "\n文件格式：24 位整数，3 个声道，96,000 Hz\n", 0), 0u)
        << r.err;
    EXPECT_NE(r.err.find("the file holds 24-bit integer, 3 channels, 96,000 Hz"), std::string::npos) << r.err;
  }
  const ProcessResult missing = RunCli({"info", dir.File("none.wav")});
  EXPECT_EQ(missing.exit_code, 65);
  EXPECT_EQ(missing.err.rfind(std::string(sound_text::kCannotOpen) + "\n", 0), 0u);
  EXPECT_NE(missing.err.find("No such file or directory"), std::string::npos) << missing.err;
  EXPECT_EQ(RunCli({"info"}).exit_code, 64);
}

// Batch commands on names that are not regular files: refused at once, never blocked in open(2); a save
// onto such a name leaves it as it was.
TEST(CliInfo, PipesAndDevicesAreRefusedAtOnce) {
  TempDir dir;
  // Nothing ever opens the other end of this pipe, so a plain blocking open for reading would hang
  // the test instead of failing it. /dev/zero is the opposite danger, a read that never reaches an
  // end.
  ASSERT_EQ(::mkfifo(dir.File("x.wav").c_str(), 0600), 0);
  for (const std::string& path : {dir.File("x.wav"), std::string("/dev/zero"), dir.File("")}) {
    SCOPED_TRACE(path);
    const ProcessResult r = RunCli({"info", path});
    EXPECT_EQ(r.exit_code, 65);
    EXPECT_EQ(r.err.substr(0, std::string(sound_text::kCannotOpen).size() + 1), std::string(sound_text::kCannotOpen) + "\n");
  }
  const ProcessResult r = RunCli({"resave", dir.Write("in.wav", MonoWav(Ramp(3000), 11025)), dir.File("x.wav")});
  EXPECT_EQ(r.exit_code, 73);
  EXPECT_EQ(r.err.substr(0, std::string(sound_text::kSaveFailed).size() + 1), std::string(sound_text::kSaveFailed) + "\n");
  struct stat st {};
  // The exit code alone would not show that the pipe survived. A save that renamed a finished file
  // over the name would leave a regular file here.
  ASSERT_EQ(::stat(dir.File("x.wav").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(CliResave, WritesWhatTheProgramWouldHold) {
  TempDir dir;
  const std::vector<int16_t> s = Ramp(22050);
  // The input carries things the output must not: extra format bytes and an odd-sized LIST chunk
  // ahead of the samples. The expected bytes are just header, samples and trailer.
  Bytes in = Riff({FmtChunk({.extra = 2}), Chunk("LIST", Bytes(7, 'a')), Chunk("data", SampleBytes(s))});
  Append(in, Trailer(std::vector<float>(202, 77.0f), 202));
  const std::string out = dir.File("out.wav");
  const ProcessResult r = RunCli({"resave", dir.Write("in.wav", in), out});
  ASSERT_EQ(r.exit_code, 0) << r.err;

  std::vector<int16_t> held = s;
  std::fill_n(held.begin(), 100, 0);  // the program clears the first 100 samples of every load
  const auto header = MakeWavHeader(1, 11025, 22050);
  Bytes expected(header.begin(), header.end());
  Append(expected, SampleBytes(held));
  std::vector<float> pitch(202, 77.0f);
  // 22050 samples at 11025 Hz make 200 columns, so entries 200 and 201 lie beyond the track. They
  // go in as 77 and must come out as 0, which tells a rebuilt trailer from a copied one.
  pitch[200] = pitch[201] = 0.0f;
  Append(expected, Trailer(pitch, 202));
  EXPECT_EQ(TempDir::Read(out), expected);
}

TEST(CliResave, TwoChannelAndLongFiles) {
  TempDir dir;
  std::vector<int16_t> frames;
  // The channels get different ramps, so swapped or mixed channels show: frame 299 holds 1299 and
  // -299.
  for (int i = 0; i < 300; ++i) frames.push_back(int16_t(i + 1000)), frames.push_back(int16_t(-i));
  const std::string two = dir.Write(
      "two.wav", Riff({FmtChunk({.channels = 2, .rate = 8000, .block_align = 4}), Chunk("data", SampleBytes(frames))}));
  ASSERT_EQ(RunCli({"resave", two, dir.File("two-out.wav")}).exit_code, 0);
  const Bytes got = TempDir::Read(dir.File("two-out.wav"));
  ASSERT_EQ(got.size(), 44u + 1200);
  EXPECT_EQ(LoadLe16(&got[22]), 2);
  EXPECT_EQ(int16_t(LoadLe16(&got[44 + 4 * 299])), 1299);
  EXPECT_EQ(int16_t(LoadLe16(&got[44 + 4 * 299 + 2])), -299);
  // Frame 99 is the last one cleared. Clearing counts frames of channel 1, not interleaved values,
  // which would have stopped after frame 49.
  EXPECT_EQ(int16_t(LoadLe16(&got[44 + 4 * 99])), 0);    // channel 1 cleared at the start
  EXPECT_EQ(int16_t(LoadLe16(&got[44 + 4 * 99 + 2])), -99);  // channel 2 kept

  // 200 s at 10,000 Hz; --start 500 is capped at 197 s, leaving 3 s.
  const std::vector<int16_t> s = Ramp(2'000'000);
  const std::string long_in = dir.Write("long.wav", MonoWav(s, 10000));
  ASSERT_EQ(RunCli({"resave", long_in, dir.File("l.wav"), "--start", "500"}).exit_code, 0);
  const Bytes l = TempDir::Read(dir.File("l.wav"));
  ASSERT_EQ(l.size(), 44u + 2 * 30000);
  // The kept part starts at sample 1970000. Its first 100 samples are cleared as on any load, so
  // index 100 is the earliest that can be compared with the source.
  EXPECT_EQ(int16_t(LoadLe16(&l[44 + 2 * 100])), s[1'970'000 + 100]);
  EXPECT_EQ(int16_t(LoadLe16(&l[l.size() - 2])), s.back());
  ASSERT_EQ(RunCli({"resave", long_in, dir.File("d.wav")}).exit_code, 0);  // default: from the start
  EXPECT_EQ(TempDir::Read(dir.File("d.wav")).size(), 44u + 2 * size_t(1572864));

  EXPECT_EQ(RunCli({"resave", long_in, dir.File("x.wav"), "--start", "abc"}).exit_code, 64);
  EXPECT_EQ(RunCli({"resave", long_in}).exit_code, 64);
  const ProcessResult bad = RunCli({"resave", dir.Write("bad.wav", Bytes(3, 1)), dir.File("y.wav")});
  EXPECT_EQ(bad.exit_code, 65);
  EXPECT_EQ(bad.err.rfind(std::string(sound_text::kNotWav) + "\n", 0), 0u) << bad.err;
  const ProcessResult unwritable = RunCli({"resave", two, "/nonexistent-dir/o.wav"});
  EXPECT_EQ(unwritable.exit_code, 73);
  EXPECT_EQ(unwritable.err.rfind(std::string(sound_text::kSaveFailed) + "\n", 0), 0u) << unwritable.err;
  EXPECT_NE(unwritable.err.find("No such file or directory"), std::string::npos) << unwritable.err;
}

TEST(CliResave, APartOfALongFileIsNeverWrittenOverItself) {
  TempDir dir;
  const std::vector<int16_t> s = Ramp(2'000'000);
  const Bytes original = MonoWav(s, 10000);
  const std::string long_in = dir.Write("long.wav", original);
  // Saving the held part over its source would lose the last 427136 samples, so the command must
  // refuse before it touches the file.
  const ProcessResult r = RunCli({"resave", long_in, long_in});
  EXPECT_EQ(r.exit_code, 65);
  EXPECT_NE(r.err.find("1572864 of the 2000000"), std::string::npos) << r.err;
  EXPECT_EQ(TempDir::Read(long_in), original);
  // The same file by another name is the same file.
  EXPECT_EQ(RunCli({"resave", long_in, dir.File("./long.wav")}).exit_code, 65);
  EXPECT_EQ(TempDir::Read(long_in), original);
  // A file that fits the store may be resaved onto itself.
  const std::string small = dir.Write("small.wav", MonoWav(Ramp(5000), 10000));
  EXPECT_EQ(RunCli({"resave", small, small}).exit_code, 0);
}

}  // namespace
}  // namespace voxtrel::testing
