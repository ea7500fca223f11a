#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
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

struct Row {
  double time = 0.0;
  double f0 = 0.0;  // 0: the empty cell of an unvoiced frame
};

// The rows of "time_s,f0_hz" output; fails on anything else.
std::vector<Row> Rows(const std::string& text) {
  const std::vector<std::string> lines = Lines(text);
  std::vector<Row> rows;
  EXPECT_FALSE(lines.empty());
  if (lines.empty()) return rows;
  EXPECT_EQ(lines[0], "time_s,f0_hz");
  for (size_t i = 1; i < lines.size(); ++i) {
    const size_t comma = lines[i].find(',');
    EXPECT_NE(comma, std::string::npos) << lines[i];
    if (comma == std::string::npos) break;
    Row r;
    r.time = std::stod(lines[i].substr(0, comma));
    const std::string f0 = lines[i].substr(comma + 1);
    r.f0 = f0.empty() ? 0.0 : std::stod(f0);
    rows.push_back(r);
  }
  return rows;
}

std::vector<int16_t> Utterance(int rate, double f0) {
  std::vector<int16_t> s = Silence(static_cast<size_t>(rate / 2));
  Append(s, VoicedSignal(rate, 1.5, f0, f0));
  Append(s, Silence(static_cast<size_t>(rate / 2)));
  return s;
}

TEST(CliPitch, OneRowPerFrameTimedAtItsCentreWithUnitsAndEmptyUnvoicedCells) {
  TempDir dir;
  const std::string file = dir.Write("u.wav", MonoWav(Utterance(16000, 200.0), 16000));
  const ProcessResult r = RunCli({"pitch", file});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  // 2.5 s of 10-ms frames; the first is centred on its 20-ms window.
  ASSERT_EQ(lines.size(), 1u + 250u);
  EXPECT_EQ(lines[1], "0.0100,");
  const std::vector<Row> rows = Rows(r.out);
  int on_pitch = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_NEAR(rows[i].time, 0.01 * static_cast<double>(i) + 0.01, 1e-4) << i;
    if (rows[i].time < 0.45 || rows[i].time > 2.05) {
      EXPECT_EQ(rows[i].f0, 0.0) << rows[i].time;
    }
    if (rows[i].time > 0.6 && rows[i].time < 1.9) on_pitch += std::fabs(rows[i].f0 - 200.0) < 8.0;
  }
  EXPECT_GT(on_pitch, 125);
}

TEST(CliPitch, TheWindowsTrackOfAFileWithALoudOnset) {
  // The program clears the first 100 samples of every load; a loud click there must not reach the track.
  // The click would set the normalisation of the whole view and leave a quiet voice unvoiced.
  constexpr int kRate = 11025;
  std::vector<int16_t> s = Silence(kRate / 2);
  Append(s, VoicedSignal(kRate, 1.5, 150.0, 150.0, 600.0));
  Append(s, Silence(kRate / 2));
  for (int i = 0; i < 100; ++i) s[static_cast<size_t>(i)] = static_cast<int16_t>(30000 * std::sin(0.0314 * i));
  TempDir dir;
  const std::string file = dir.Write("click.wav", MonoWav(s, kRate));

  std::fill_n(s.begin(), 100, int16_t{0});
  std::vector<float> curve(PitchCurveSize, -1.0f), backup(PitchCurveSize, -1.0f);
  PitchExtractor extractor;
  ASSERT_EQ(PagedViewPitch(s, kRate, curve, backup, extractor), 1);
  for (const bool raw : {false, true}) {
    const ProcessResult r = raw ? RunCli({"pitch", file, "--raw"}) : RunCli({"pitch", file});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::vector<Row> rows = Rows(r.out);
    ASSERT_EQ(rows.size(), s.size() * 100 / kRate);  // the view's columns
    int voiced = 0;
    for (size_t c = 0; c < rows.size(); ++c) {
      const float period = (raw ? backup : curve)[c];
      voiced += period > 0.0f;
      const double f0 = period > 0.0f ? std::round(10.0 * kRate / period) / 10.0 : 0.0;
      ASSERT_NEAR(rows[c].f0, f0, 0.051) << (raw ? "raw " : "") << "frame " << c;
    }
    EXPECT_GT(voiced, 120);
  }
}

TEST(CliPitch, ALongFileIsAnalysedWholeWithoutGapsAtViewOrStoreBoundaries) {
  // 300 s at 11025 Hz, more than twice the store (142.66 s): syllables of 1.4 s every 2 s.
  constexpr int kRate = 11025, kSyllables = 150;
  std::vector<int16_t> s;
  for (int k = 0; k < kSyllables; ++k) {
    Append(s, Silence(kRate * 3 / 10));
    Append(s, VoicedSignal(kRate, 1.4, 140 + k % 5 * 10, 140 + k % 5 * 10));
    Append(s, Silence(kRate * 3 / 10));
  }
  TempDir dir;
  const std::vector<Row> rows = Rows(RunCli({"pitch", dir.Write("long.wav", MonoWav(s, kRate))}).out);
  ASSERT_GE(rows.size(), 29990u);
  EXPECT_GT(rows.back().time, 299.9);
  for (size_t i = 1; i < rows.size(); ++i) ASSERT_NEAR(rows[i].time - rows[i - 1].time, 0.01, 0.0015) << i;
  // Every frame well inside a syllable is voiced and on pitch, those across 142.66 s and the window's
  // screen boundaries (every 12.4 s) included.
  // The method itself cuts a long voiced run at single weak frames; two in a row would be a gap.
  int inside = 0, good = 0;
  bool last_bad = false;
  for (const Row& r : rows) {
    const int k = static_cast<int>(r.time / 2.0);
    const double in_syllable = r.time - 2.0 * k - 0.3;
    if (k >= kSyllables || in_syllable < 0.1 || in_syllable > 1.3) continue;
    ++inside;
    const bool on_pitch = std::fabs(r.f0 - (140 + k % 5 * 10)) < 6.0;
    EXPECT_FALSE(last_bad && !on_pitch) << "gap at " << r.time;
    last_bad = !on_pitch;
    good += on_pitch;
    if (r.time > 142.0 && r.time < 143.0) {
      EXPECT_NEAR(r.f0, 140 + k % 5 * 10, 6.0) << r.time;
    }
  }
  EXPECT_GE(good, inside * 98 / 100) << good << " of " << inside;

  // A range anywhere in the file, past the store too.
  const std::vector<Row> part =
      Rows(RunCli({"pitch", dir.File("long.wav"), "--from", "250.005", "--to", "250.5"}).out);
  ASSERT_EQ(part.size(), 50u);
  EXPECT_NEAR(part.front().time, 250.01, 1e-3);
  const ProcessResult spectrum = RunCli({"spectrum", dir.File("long.wav"), "--at", "250.5", "--kind", "lpc"});
  EXPECT_EQ(spectrum.exit_code, 0) << spectrum.err;
  EXPECT_EQ(Lines(spectrum.out).size(), 257u);
}

TEST(CliPitch, TheDemosThirdToneValleyIsVoicedAsPraatHearsIt) {
  // Praat's To Pitch (ac) on the shipped demo: 1.7447 s 104.43 Hz, 1.8047 s 101.35, 1.8547 s 100.13,
  // 1.9047 s 101.68.
  const std::string demo = std::string(VOXTREL_SOURCE_DIR) + "/resources/demo/demo.wav";
  const std::vector<Row> rows = Rows(RunCli({"pitch", demo, "--from", "1.70", "--to", "1.96"}).out);
  ASSERT_FALSE(rows.empty());
  const std::pair<double, double> praat[] = {{1.7447, 104.43}, {1.8047, 101.35}, {1.8547, 100.13}, {1.9047, 101.68}};
  for (const Row& r : rows) EXPECT_GT(r.f0, 0.0) << r.time;
  for (const auto& [t, f0] : praat) {
    const Row* nearest = &rows.front();
    for (const Row& r : rows) nearest = std::fabs(r.time - t) < std::fabs(nearest->time - t) ? &r : nearest;
    EXPECT_NEAR(nearest->f0, f0, 0.03 * f0) << t;
  }
}

// The F0 that bench/praat/make_speech.praat gives syllable k at u (0 ... 1) of its 1.2 s.
double SynthesisF0(int k, double u) {
  switch (k % 4) {
    case 0: return 150.0;
    case 1: return 105.0 + 45.0 * u * u;
    case 2: return 120.0 - 30.0 * std::sin(3.14159265358979 * u * 0.8) + 20.0 * u;
    default: return 160.0 - 70.0 * u;
  }
}

TEST(CliPitch, FourTonesOfASynthesizedVoiceAtEveryRate) {
  // Praat synthesizes the 90 s of syllables; voxtrel-cli must follow the contours it was given. At 8000 Hz
  // a level tone of exactly 150 Hz (160 samples to three periods) made one polarity's pulse train follow
  // every second pulse; the stretch's own period now decides between the two trains.
  if (std::system("praat --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "praat is not installed";
  TempDir dir;
  for (const int rate : {8000, 16000, 44100}) {
    SCOPED_TRACE(::testing::Message() << rate << " Hz");
    const std::string file = dir.File("speech" + std::to_string(rate) + ".wav");
    const std::string make = std::string("praat --run '") + VOXTREL_SOURCE_DIR + "/bench/praat/make_speech.praat' '" +
                             file + "' " + std::to_string(rate) + " 1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    const std::vector<Row> rows = Rows(RunCli({"pitch", file}).out);
    int inside = 0, gross = 0, unvoiced = 0;
    for (const Row& r : rows) {
      const int k = static_cast<int>(r.time / 2.0);
      const double u = (r.time - 2.0 * k - 0.3) / 1.2;
      if (u < 0.1 || u > 0.9) continue;
      ++inside;
      const double f0 = SynthesisF0(k, u);
      if (r.f0 == 0.0) {
        ++unvoiced;
      } else if (std::fabs(r.f0 - f0) > 0.2 * f0) {
        ++gross;
      }
    }
    ASSERT_GT(inside, 3500);
    EXPECT_LE(gross, inside / 100) << gross << " of " << inside;
    EXPECT_LE(unvoiced, inside * 5 / 100) << unvoiced << " of " << inside;
  }
}

TEST(CliPitch, StoredPitchOnlyWhenAskedFor) {
  TempDir dir;
  const std::vector<int16_t> s = Utterance(11025, 150.0);
  const size_t columns = s.size() * 100 / 11025;
  Bytes with_pitch = MonoWav(s, 11025);
  Append(with_pitch, Trailer(std::vector<float>(columns + 2, 80.0f), static_cast<int16_t>(columns + 2)));
  const std::string file = dir.Write("p.wav", with_pitch);
  // By default the pitch is computed: 150 Hz, not the trailer's 137.8 Hz.
  const std::vector<Row> computed = Rows(RunCli({"pitch", file, "--from", "1", "--to", "1.1"}).out);
  ASSERT_EQ(computed.size(), 10u);
  for (const Row& r : computed) EXPECT_NEAR(r.f0, 150.0, 6.0);
  const ProcessResult t = RunCli({"pitch", file, "--stored", "--to", "0.05"});
  ASSERT_EQ(t.exit_code, 0) << t.err;
  EXPECT_EQ(t.out, "time_s,f0_hz\n0.0100,137.8\n0.0200,137.8\n0.0300,137.8\n0.0400,137.8\n");
  const ProcessResult none = RunCli({"pitch", dir.Write("n.wav", MonoWav(s, 11025)), "--stored"});
  EXPECT_EQ(none.exit_code, 65);
  EXPECT_NE(none.err.find("no stored pitch"), std::string::npos);
}

TEST(CliPitch, FrequencyDomainMethod) {
  TempDir dir;
  // 147 Hz: a period of exactly 75 samples, which the pulses of the test signal hit on whole samples.
  const std::string file = dir.Write("u.wav", MonoWav(Utterance(11025, 147.0), 11025));
  const ProcessResult r = RunCli({"pitch", file, "--method", "freq"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<Row> rows = Rows(r.out);
  ASSERT_EQ(rows.size(), 27561u * 100u / 11025u);
  int on_pitch = 0;
  for (const Row& row : rows) on_pitch += row.time > 0.6 && row.time < 1.9 && std::fabs(row.f0 - 147.0) < 6.0;
  EXPECT_GT(on_pitch, 120);
  EXPECT_EQ(RunCli({"pitch", file, "--method", "freq", "--raw"}).out, r.out);
}

TEST(CliPitch, ChannelsOfATwoChannelFile) {
  // Channel 1 at 120 Hz, channel 2 at 240 Hz.
  const std::vector<int16_t> a = Utterance(11025, 120.0), b = Utterance(11025, 240.0);
  std::vector<int16_t> frames;
  for (size_t i = 0; i < a.size(); ++i) frames.push_back(a[i]), frames.push_back(b[i]);
  TempDir dir;
  const std::string file = dir.Write(
      "two.wav", Riff({FmtChunk({.channels = 2, .rate = 11025, .block_align = 4}), Chunk("data", SampleBytes(frames))}));
  const ProcessResult one = RunCli({"pitch", file, "--from", "1", "--to", "1.05"});
  ASSERT_EQ(one.exit_code, 0) << one.err;
  EXPECT_NE(one.err.find("channel 1"), std::string::npos);
  for (const Row& r : Rows(one.out)) EXPECT_NEAR(r.f0, 120.0, 5.0);
  const ProcessResult two = RunCli({"pitch", file, "--channel", "2", "--from", "1", "--to", "1.05"});
  ASSERT_EQ(two.exit_code, 0) << two.err;
  EXPECT_TRUE(two.err.empty()) << two.err;
  for (const Row& r : Rows(two.out)) EXPECT_NEAR(r.f0, 240.0, 10.0);
  EXPECT_EQ(RunCli({"pitch", dir.Write("m.wav", MonoWav(a, 11025)), "--channel", "2"}).exit_code, 65);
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
      {"pitch", file, "--channel", "3"},
      {"pitch", file, "--stored", "--raw"},
  };
  for (const auto& args : usage) {
    const ProcessResult r = RunCli(args);
    EXPECT_EQ(r.exit_code, 64) << args.back();
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("usage"), std::string::npos);
  }
  const ProcessResult missing = RunCli({"pitch", dir.File("none.wav")});
  EXPECT_EQ(missing.exit_code, 65);
  EXPECT_EQ(missing.err.rfind(std::string(sound_text::kCannotOpen) + "\n", 0), 0u) << missing.err;
  EXPECT_NE(missing.err.find("No such file or directory"), std::string::npos) << missing.err;
  const ProcessResult junk = RunCli({"pitch", dir.Write("junk.wav", Bytes(300, 'x'))});
  EXPECT_EQ(junk.exit_code, 65);
  EXPECT_EQ(junk.err.rfind(std::string(sound_text::kNotWav) + "\n", 0), 0u) << junk.err;
  EXPECT_NE(junk.err.find("not a RIFF/WAVE file"), std::string::npos);
  // A rate no analysis is made for: refused, not a track of a million empty rows.
  const ProcessResult slow = RunCli({"pitch", dir.Write("slow.wav", MonoWav(Ramp(5000), 1))});
  EXPECT_EQ(slow.exit_code, 65);
  EXPECT_TRUE(slow.out.empty());
  EXPECT_NE(slow.err.find("1 Hz"), std::string::npos) << slow.err;
}

}  // namespace
}  // namespace voxtrel::testing
