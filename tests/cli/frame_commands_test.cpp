// The frame-analysis batch commands: the frame parameters as JSON and as a picture, the LTA and its
// comparison, the glottal wave and the consonant series and report, with their refusals.
#include <gtest/gtest.h>

#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "../dsp/test_signals.h"
#include "cli_process.h"
#include "frame/consonant.h"
#include "sound/sound_file_writer.h"

namespace voxtrel::testing {
namespace {

// Gives each test a directory of its own under the system's temporary path and removes it
// afterwards. The process id in the name keeps test processes that run side by side apart; tests
// within one process run in turn and can reuse the name.
class FrameCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("voxtrel_frame_cli_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // A failed write is recorded as a test failure, but the path is returned all the same and the
  // test goes on.
  std::string Wav(const std::string& name, const std::vector<int16_t>& s, int rate) const {
    EXPECT_EQ(WriteWavFile(Path(name), rate, s), SoundFileResult::kSaved);
    return Path(name);
  }
  std::filesystem::path dir_;
};

// Scales the noise to 16-bit samples. The clamp comes before the cast because a value outside the
// int16_t range has no defined result when converted from double.
std::vector<int16_t> NoiseSamples(int count, double scale, unsigned seed) {
  const auto n = WhiteNoise(count, seed);
  std::vector<int16_t> s(n.size());
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(std::clamp(n[i] * scale, -32000.0, 32000.0));
  return s;
}

TEST_F(FrameCommands, FrameParametersAsJsonAndAsTheWindowsPicture) {
  const auto wav = Wav("v.wav", Vowel(16000, 16000, 100, {{700, 60}, {1220, 90}, {2600, 120}}, 14000), 16000);
  const std::string png = Path("f.png");
  const ProcessResult r = RunCli({"frame", wav, "--at", "0.5", "-o", png});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The vowel has a pulse period of 100 samples, and 16000 / 100 = 160 Hz.
  EXPECT_NE(r.out.find("\"f0_fast_hz\": 160.0"), std::string::npos) << r.out.substr(0, 300);
  EXPECT_NE(r.out.find("\"formants\": [{\"hz\": "), std::string::npos);
  // The picture itself is checked pixel by pixel in the drawing tests; here: a PNG was written.
  std::ifstream in(png, std::ios::binary);
  char magic[8] = {};
  in.read(magic, 8);
  // A PNG file starts with a non-text byte, followed by these three letters. magic starts as
  // zeros, so a file that is missing or empty fails here too.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  EXPECT_EQ(RunCli({"frame", wav, "--at", "0.99"}).exit_code, 65);  // closer than a frame to the end
  // Leaving out --at is a usage error, 64; a file that is not there is bad input, 65.
  EXPECT_EQ(RunCli({"frame", wav}).exit_code, 64);
  EXPECT_EQ(RunCli({"frame", Path("none.wav"), "--at", "0"}).exit_code, 65);
}

TEST_F(FrameCommands, LtaSavedComparedAndRefused) {
  // 13 s is just over the 12 s that the command demands.
  const auto noise = NoiseSamples(16000 * 13, 2000, 5);
  std::vector<int16_t> louder(noise);
  for (auto& v : louder) v = static_cast<int16_t>(v * 2);
  const auto a = Wav("a.wav", noise, 16000), b = Wav("b.wav", louder, 16000);
  ProcessResult r = RunCli({"lta", a, "-o", Path("a.lta")});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out.rfind("hz,db\n0.0,", 0), 0u);
  // A header line and 256 rows.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 257);
  ASSERT_EQ(RunCli({"lta", b, "-o", Path("b.lta")}).exit_code, 0);
  // A spectrum compared with itself must give exact zeros, which also fixes the output format.
  r = RunCli({"lta-compare", Path("a.lta"), Path("a.lta")});
  EXPECT_EQ(r.out, "rms_db,largest_db,at_hz\n0.00,0.0,0\n");
  r = RunCli({"lta-compare", Path("a.lta"), Path("b.lta")});
  ASSERT_EQ(r.exit_code, 0);
  // stod starts after the header line and stops at the comma, so it reads rms_db. Doubling the
  // samples raises the level by 6 dB; a difference below 0.1 dB means that the comparison leaves
  // overall level out and looks at shape.
  EXPECT_LT(std::stod(r.out.substr(r.out.find('\n') + 1)), 0.1);
  // Another rate, a short stretch, a cut file.
  ASSERT_EQ(RunCli({"lta", Wav("c.wav", NoiseSamples(11025 * 13, 2000, 6), 11025), "-o", Path("c.lta")}).exit_code, 0);
  r = RunCli({"lta-compare", Path("a.lta"), Path("c.lta")});
  EXPECT_EQ(r.exit_code, 65);
  EXPECT_NE(r.err.find("采样频率不一致，不能比较！"), std::string::npos);
  // From 2 s to 13 s is 11 s: the file is long enough, but the chosen stretch is not.
  r = RunCli({"lta", a, "--from", "2", "--to", "13"});
  EXPECT_EQ(r.exit_code, 65);
  EXPECT_NE(r.err.find("长度应大于12秒"), std::string::npos);
  // Shortening a.lta spoils it for the comparisons above, so this step has to come last.
  std::filesystem::resize_file(Path("a.lta"), 2051);
  r = RunCli({"lta-compare", Path("a.lta"), Path("b.lta")});
  EXPECT_EQ(r.exit_code, 65);
  EXPECT_NE(r.err.find("无此 lta 谱图数据文件！"), std::string::npos);
}

TEST_F(FrameCommands, GlottalWaveAndItsRefusal) {
  const auto wav = Wav("v.wav", Vowel(16000, 16000, 100, {{700, 60}, {1220, 90}, {2600, 120}}, 14000), 16000);
  ProcessResult r = RunCli({"glottal", wav, "--at", "0.5"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out.rfind("time_s,flow\n", 0), 0u);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 301);  // W = 300
  // One second of zeros has no voicing, so there is no glottal wave to print.
  r = RunCli({"glottal", Wav("s.wav", std::vector<int16_t>(16000, 0), 16000), "--at", "0.5"});
  EXPECT_EQ(r.exit_code, 65);
  EXPECT_NE(r.err.find("不是浊音段，无声门波！"), std::string::npos);
}

TEST_F(FrameCommands, ConsonantSeriesFileAndReport) {
  const auto wav = Wav("n.wav", NoiseSamples(16000, 3000, 9), 16000);
  ProcessResult r = RunCli({"consonant", wav, "--from", "0.2", "--to", "0.4", "-o", Path("n.con")});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 20);  // header and 19 points
  // Reads what the command above saved with -o, so the writing and the reading of the file are
  // tested together.
  r = RunCli({"consonant-report", Path("n.con")});
  ASSERT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out.rfind("\r\n        Gravity     Dispersion \r\n\r\n", 0), 0u);
  // The heading checked above already holds three newlines. That leaves 18 for the rows, as many
  // as 19 rows have when breaks stand only between them.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2 + 19);
  // 11025 Hz lies below the 16000 to 22050 Hz that the message names.
  r = RunCli({"consonant", Wav("l.wav", NoiseSamples(11025, 3000, 9), 11025), "--from", "0.2", "--to", "0.4"});
  EXPECT_EQ(r.exit_code, 65);
  EXPECT_NE(r.err.find("辅音分析的采样频率必须在 16000Hz--22050Hz 之间！"), std::string::npos);
  // The rate is accepted here, but a stretch of 0.6 s is refused where 0.2 s was taken.
  EXPECT_EQ(RunCli({"consonant", wav, "--from", "0.2", "--to", "0.8"}).exit_code, 65);
  // Cut only after the report above has read the file whole.
  std::filesystem::resize_file(Path("n.con"), 100);
  r = RunCli({"consonant-report", Path("n.con")});
  EXPECT_EQ(r.exit_code, 65);
  EXPECT_NE(r.err.find("无辅音数据文件！"), std::string::npos);
  EXPECT_EQ(RunCli({"consonant-report", "--help"}).exit_code, 0);
}

}  // namespace
}  // namespace voxtrel::testing
