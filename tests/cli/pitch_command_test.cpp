#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "../dsp/pitch_signals.h"
#include "../sound/wav_test_files.h"
#include "workspace/view_pitch.h"
#include "workspace/workspace.h"
#include "cli_process.h"
#include "sound/sound_file_messages.h"

namespace voxtrel::testing {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<int16_t> Utterance(int rate, double f0) {
  std::vector<int16_t> s = Silence(static_cast<size_t>(rate / 2));
  Append(s, VoicedSignal(rate, 1.5, f0, f0));
  Append(s, Silence(static_cast<size_t>(rate / 2)));
  return s;
}

TEST(CliPitch, OneRowPerColumnInHertz) {
  TempDir dir;
  const std::string file = dir.Write("u.wav", MonoWav(Utterance(16000, 200.0), 16000));
  const ProcessResult r = RunCli({"pitch", file});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 1u + 250u);  // 2.5 s of 10-ms columns
  EXPECT_EQ(lines[0], "time,f0");
  EXPECT_EQ(lines[1], "0.00,0");
  EXPECT_EQ(lines[250].substr(0, 5), "2.49,");
  int on_pitch = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const size_t comma = line.find(',');
    ASSERT_NE(comma, std::string::npos) << line;
    char expected_time[16];
    std::snprintf(expected_time, sizeof expected_time, "%.2f", (i - 1) / 100.0);
    EXPECT_EQ(line.substr(0, comma), expected_time);
    const std::string f0_text = line.substr(comma + 1);
    // 0, or hertz with one decimal.
    const bool unvoiced = f0_text == "0";
    ASSERT_TRUE(unvoiced || (f0_text.size() >= 3 && f0_text[f0_text.size() - 2] == '.' &&
                             f0_text.find_first_not_of("0123456789.") == std::string::npos))
        << line;
    const double f0 = std::stod(f0_text);
    if (i > 60 && i < 190 && std::abs(f0 - 200.0) < 8.0) ++on_pitch;
    if (i < 45 || i > 210) {
      EXPECT_TRUE(unvoiced) << line;
    }
  }
  EXPECT_GT(on_pitch, 120);
}

TEST(CliPitch, AgreesWithTheWindowPagingThroughTheFile) {
  // 14 s at 11025 Hz: two screens of 1240 columns, the second pulled back to end at the last sample.
  constexpr int kRate = 11025;
  std::vector<int16_t> s;
  for (int k = 0; k < 7; ++k) {
    Append(s, VoicedSignal(kRate, 1.4, 110 + 15 * k, 160 + 10 * k));
    Append(s, Silence(kRate * 6 / 10));
  }
  TempDir dir;
  const std::string file = dir.Write("long.wav", MonoWav(s, kRate));

  std::fill_n(s.begin(), 100, int16_t{0});  // as every open leaves the first samples
  std::vector<float> curve(PitchCurveSize, -1.0f), backup(PitchCurveSize, -1.0f);
  PitchExtractor extractor;
  ASSERT_EQ(PagedViewPitch(s, kRate, curve, backup, extractor), 2);

  for (const bool raw : {false, true}) {
    const ProcessResult r = raw ? RunCli({"pitch", file, "--raw"}) : RunCli({"pitch", file});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    const size_t columns = s.size() * 100 / kRate;
    ASSERT_EQ(lines.size(), columns + 1);
    for (size_t c = 0; c < columns; ++c) {
      const float period = (raw ? backup : curve)[c];
      char expected[64];
      if (period > 0.0f) {
        std::snprintf(expected, sizeof expected, "%.2f,%.1f", c / 100.0, kRate / static_cast<double>(period));
      } else {
        std::snprintf(expected, sizeof expected, "%.2f,0", c / 100.0);
      }
      ASSERT_EQ(lines[c + 1], expected) << (raw ? "raw " : "") << "column " << c;
    }
  }
}

TEST(CliPitch, RangeAndTrailerReuse) {
  TempDir dir;
  const std::vector<int16_t> s = Utterance(11025, 150.0);
  const std::string file = dir.Write("u.wav", MonoWav(s, 11025));
  const ProcessResult r = RunCli({"pitch", file, "--from", "0.75", "--to", "1.25"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_EQ(lines[1].substr(0, 5), "0.75,");
  EXPECT_EQ(lines[50].substr(0, 5), "1.24,");

  // A file whose trailer holds the pitch of every column: the program shows it without computing.
  const size_t columns = s.size() * 100 / 11025;
  Bytes with_pitch = MonoWav(s, 11025);
  Append(with_pitch, Trailer(std::vector<float>(columns + 2, 80.0f), static_cast<int16_t>(columns + 2)));
  const ProcessResult t = RunCli({"pitch", dir.Write("p.wav", with_pitch), "--to", "0.1"});
  ASSERT_EQ(t.exit_code, 0) << t.err;
  EXPECT_EQ(t.out, "time,f0\n0.00,137.8\n0.01,137.8\n0.02,137.8\n0.03,137.8\n0.04,137.8\n0.05,137.8\n"
                   "0.06,137.8\n0.07,137.8\n0.08,137.8\n0.09,137.8\n");
}

TEST(CliPitch, FrequencyDomainMethod) {
  TempDir dir;
  // 147 Hz: a period of exactly 75 samples, which the pulses of the test signal hit on whole samples.
  const std::string file = dir.Write("u.wav", MonoWav(Utterance(11025, 147.0), 11025));
  const ProcessResult r = RunCli({"pitch", file, "--method", "freq"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 1u + 27561u * 100u / 11025u);
  int on_pitch = 0;
  for (size_t i = 60; i < 190; ++i) {
    const double f0 = std::stod(lines[i].substr(lines[i].find(',') + 1));
    on_pitch += std::abs(f0 - 147.0) < 6.0;
  }
  EXPECT_GT(on_pitch, 120);
  EXPECT_EQ(RunCli({"pitch", file, "--method", "freq", "--raw"}).out, r.out);
}

TEST(CliPitch, BadCommandLinesAndRefusedFiles) {
  TempDir dir;
  const std::string file = dir.Write("u.wav", MonoWav(Utterance(11025, 150.0), 11025));
  const std::vector<std::vector<std::string>> usage = {
      {"pitch"},
      {"pitch", file, "--method", "slow"},
      {"pitch", file, "--from"},
      {"pitch", file, "--from", "x"},
      {"pitch", file, "--from", "-1"},
      {"pitch", file, "--from", "2", "--to", "1"},
      {"pitch", file, file},
      {"pitch", file, "--bogus"},
  };
  for (const auto& args : usage) {
    const ProcessResult r = RunCli(args);
    EXPECT_EQ(r.exit_code, 1) << args.back();
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("usage"), std::string::npos);
  }
  const ProcessResult missing = RunCli({"pitch", dir.File("none.wav")});
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_EQ(missing.err, std::string(sound_text::kCannotOpen) + "\n");
  const ProcessResult junk = RunCli({"pitch", dir.Write("junk.wav", Bytes(300, 'x'))});
  EXPECT_EQ(junk.exit_code, 2);
  EXPECT_EQ(junk.err, std::string(sound_text::kNotWav) + "\n");
}

}  // namespace
}  // namespace voxtrel::testing
