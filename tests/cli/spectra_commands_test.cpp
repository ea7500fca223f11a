/*
 * Runs the spectrum and formants commands on synthetic signals whose peaks are known in advance,
 * and checks the CSV they print. The helpers form a chain: Lines splits the output, Column turns
 * one field of the data rows into numbers, and PeakRow finds the largest. Column drops the header,
 * so its index i belongs to line i + 1, an offset the tests must add back. The later tests cover
 * silence, extreme sample rates, refused files and command lines that must end in a usage text.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../dsp/test_signals.h"
#include "../sound/wav_test_files.h"
#include "cli_process.h"
#include "sound/sound_file_messages.h"

namespace voxtrel::testing {
namespace {

// A final newline adds no empty entry, so the size is exactly the header plus the data rows, and
// empty output gives an empty vector.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Empty cells become 0, so a missing formant cannot be told from a zero here. The column must
// exist in each row: a getline past the end of a row leaves the previous cell in place, and that
// value would be returned.
std::vector<double> Column(const std::vector<std::string>& lines, int column) {
  std::vector<double> values;
  for (size_t i = 1; i < lines.size(); ++i) {
    std::istringstream row(lines[i]);
    std::string cell;
    for (int c = 0; c <= column; ++c) std::getline(row, cell, ',');
    values.push_back(cell.empty() ? 0.0 : std::stod(cell));
  }
  return values;
}

// The strict comparison keeps the first of equal maxima. The result indexes v, not the CSV lines.
size_t PeakRow(const std::vector<double>& v, size_t from) {
  size_t best = from;
  for (size_t i = from; i < v.size(); ++i) best = v[i] > v[best] ? i : best;
  return best;
}

TEST(CliSpectrum, EveryKindPrintsOneRowPerBin) {
  TempDir dir;
  // 1031.25 Hz is 33 · 16000 / 512, exactly on a bin, so the peak does not fall between two rows.
  const std::string sine = dir.Write("sine.wav", MonoWav(Sine(16000, 1031.25, 16000, 8000), 16000));
  struct Case {
    const char* kind;
    const char* header;
  } cases[] = {{"frame", "hz,db"}, {"lpc", "hz,db"}, {"homomorphic", "hz,db"}, {"cepstrum", "quefrency_ms,amplitude"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const ProcessResult r = RunCli({"spectrum", sine, "--at", "0.5", "--kind", c.kind});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto lines = Lines(r.out);
    // A header and bins 0 to 255; the bin at half the sample rate, 8000 Hz, is not printed.
    ASSERT_EQ(lines.size(), 257u);
    EXPECT_EQ(lines[0], c.header);
    EXPECT_EQ(lines[1].rfind("0.00", 0), 0u);
    if (std::string(c.header) == "hz,db") {
      EXPECT_EQ(lines[256].substr(0, 8), "7968.75,");  // bin 255 at 255 · 16000 / 512 Hz
    }
  }
  // The frame spectrum (the default kind) and the LPC spectrum of a sine at bin 33 peak there.
  for (const char* kind : {"frame", "lpc"}) {
    std::vector<std::string> args = {"spectrum", sine, "--at", "0.5"};
    // For "frame" the option is left out, which tests the default. Bins are 31.25 Hz apart, so a
    // peak one bin off would print 1062.50 and fail.
    if (std::string(kind) != "frame") args.insert(args.end(), {"--kind", kind});
    const auto lines = Lines(RunCli(args).out);
    const auto db = Column(lines, 1);
    EXPECT_EQ(lines[1 + PeakRow(db, 0)].substr(0, 8), "1031.25,") << kind;
  }
}

TEST(CliFormants, FrameAndTrackOfASyntheticVowel) {
  TempDir dir;
  // 5513 is the smallest length with 50 whole columns: a column is 110.25 samples, and 5512 /
  // 110.25 is just under 50.
  const std::string vowel = dir.Write("a.wav", MonoWav(Vowel(5513, 11025, 92, {{700, 80}, {1200, 100}}, 14000)));
  const ProcessResult at = RunCli({"formants", vowel, "--at", "0.2"});
  ASSERT_EQ(at.exit_code, 0) << at.err;
  const auto lines = Lines(at.out);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "n,f_hz,b_hz");
  EXPECT_EQ(lines[1].substr(0, 2), "1,");
  // The tolerances are 4 % of each resonance: 28 Hz at 700 and 48 Hz at 1200.
  EXPECT_NEAR(Column(lines, 1)[0], 700, 28);
  EXPECT_NEAR(Column(lines, 1)[1], 1200, 48);

  // 0.5 s: 50 columns of 10 ms, every one with --all, timed at the centres of their frames (275 samples).
  const ProcessResult track = RunCli({"formants", vowel, "--track", "--all"});
  ASSERT_EQ(track.exit_code, 0) << track.err;
  const auto rows = Lines(track.out);
  ASSERT_EQ(rows.size(), 51u);
  EXPECT_EQ(rows[0], "time_s,f1_hz,b1_hz,f2_hz,b2_hz,f3_hz,b3_hz,f4_hz,b4_hz");
  EXPECT_EQ(rows[1].substr(0, 7), "0.0125,");
  // (5402 + 137.5) / 11025 = 0.5024 s. This frame runs to sample 5677, past the end of the signal,
  // and its column must still get a row.
  EXPECT_EQ(rows[50].substr(0, 7), "0.5024,");  // column 49 starts at sample 5402
  const auto f1 = Column(rows, 1);
  const auto b1 = Column(rows, 2);
  EXPECT_NEAR(f1[25], 700, 28);
  EXPECT_GT(b1[25], 20.0);
  EXPECT_LT(b1[25], 300.0);
  EXPECT_NEAR(Column(rows, 3)[25], 1200, 48);
  // The range keeps the frames whose centres lie in [from, to).
  const auto part = Lines(RunCli({"formants", vowel, "--track", "--all", "--from", "0.1", "--to", "0.13"}).out);
  // Column 8 is centred at 0.0925 s and column 12 at 0.1325 s, both outside the range. Columns 9
  // to 11 remain, which are rows 10 to 12 because of the header.
  ASSERT_EQ(part.size(), 4u);
  EXPECT_EQ(part[1], rows[10]);
  EXPECT_EQ(part[3], rows[12]);
  // Far too large for a 64-bit sample or column index, so the bound must be handled before any
  // such conversion. A range without frames is no error and prints just the header.
  const auto beyond = RunCli({"formants", vowel, "--track", "--from", "99999999999999999999999"});
  EXPECT_EQ(beyond.exit_code, 0) << beyond.err;
  EXPECT_EQ(beyond.out, "time_s,f1_hz,b1_hz,f2_hz,b2_hz,f3_hz,b3_hz,f4_hz,b4_hz\n");
}

TEST(CliFormants, TrackSkipsUnvoicedFramesUnlessAll) {
  // Silence, 1 s of a voiced vowel, silence: without --all only the voiced frames have rows.
  std::vector<int16_t> s(11025 / 2, 0);
  const std::vector<int16_t> v = Vowel(11025, 11025, 92, {{700, 80}, {1200, 100}}, 14000);
  s.insert(s.end(), v.begin(), v.end());
  s.insert(s.end(), 11025 / 2, 0);
  TempDir dir;
  const std::string file = dir.Write("v.wav", MonoWav(s));
  const auto voiced = Lines(RunCli({"formants", file, "--track"}).out);
  const auto all = Lines(RunCli({"formants", file, "--track", "--all"}).out);
  ASSERT_EQ(all.size(), 200u);  // 22049 samples: 199 whole columns
  // One second of voice is about 100 columns; the bounds leave room for frames that straddle its
  // edges.
  EXPECT_GT(voiced.size(), 80u);
  EXPECT_LT(voiced.size(), 110u);
  for (size_t i = 1; i < voiced.size(); ++i) {
    // stod stops at the first comma, so the whole row can be passed to read its time.
    const double t = std::stod(voiced[i]);
    EXPECT_GT(t, 0.45);
    EXPECT_LT(t, 1.6);
  }
}

TEST(CliFormants, RatesTooLowAreRefusedAndHighRatesNoted) {
  TempDir dir;
  const ProcessResult slow = RunCli({"formants", dir.Write("slow.wav", MonoWav(std::vector<int16_t>(5000, 1), 1)),
                                     "--track"});
  EXPECT_EQ(slow.exit_code, 65);
  EXPECT_TRUE(slow.out.empty());
  EXPECT_NE(slow.err.find("1 Hz"), std::string::npos);
  const ProcessResult high = RunCli({"formants", dir.Write("high.wav", MonoWav(std::vector<int16_t>(44100, 0), 44100)),
                                     "--at", "0.5"});
  EXPECT_EQ(high.exit_code, 0);
  // The note goes to the error output although the command succeeds, so error text alone does not
  // mean failure.
  EXPECT_NE(high.err.find("decimated to 22050 Hz"), std::string::npos) << high.err;
}

TEST(CliFormants, SilenceHasNoFormantsAndEmptyCells) {
  TempDir dir;
  const std::string silence = dir.Write("s.wav", MonoWav(std::vector<int16_t>(3000, 0)));
  const ProcessResult at = RunCli({"formants", silence, "--at", "0.1"});
  EXPECT_EQ(at.exit_code, 0) << at.err;
  EXPECT_EQ(at.out, "n,f_hz,b_hz\n");
  const ProcessResult track = RunCli({"formants", silence, "--track", "--all", "--to", "0.03"});
  // Column 2 is centred at 0.0324 s, past --to, so two rows remain. Each keeps its eight commas,
  // so the columns stay aligned without any values.
  EXPECT_EQ(track.out, "time_s,f1_hz,b1_hz,f2_hz,b2_hz,f3_hz,b3_hz,f4_hz,b4_hz\n0.0125,,,,,,,,\n0.0224,,,,,,,,\n");
  const ProcessResult spectrum = RunCli({"spectrum", silence, "--at", "0.1", "--kind", "homomorphic"});
  EXPECT_EQ(spectrum.exit_code, 0);
  // The logarithm of a zero spectrum is minus infinity, which further transforms can turn into
  // NaN; silence must print finite numbers instead.
  EXPECT_EQ(spectrum.out.find("nan"), std::string::npos);
  EXPECT_EQ(Lines(spectrum.out)[1], "0.00,0.00");
}

TEST(CliSpectra, RefusedFilesAndBadCommandLines) {
  TempDir dir;
  const std::string bad = dir.Write("bad.wav", Bytes(100, 'z'));
  const std::string good = dir.Write("ok.wav", MonoWav(Sine(11025, 500, 11025, 3000)));
  for (const auto& args : std::vector<std::vector<std::string>>{{"spectrum", bad, "--at", "0"},
                                                                {"formants", bad, "--track"}}) {
    const ProcessResult r = RunCli(args);
    EXPECT_EQ(r.exit_code, 65) << args[0];
    EXPECT_EQ(r.err.rfind(std::string(sound_text::kNotWav) + "\n", 0), 0u) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
  EXPECT_EQ(RunCli({"formants", dir.File("none.wav"), "--at", "0"}).err.rfind(std::string(sound_text::kCannotOpen), 0), 0u);
  // Wherever a file is named it is a good one, so the fault lies in the arguments. formants takes
  // exactly one of --at and --track, and --from belongs to --track. The time 1.5 can be judged
  // only against the signal's length, yet it still counts as a usage error, 64 and not 65.
  const std::vector<std::vector<std::string>> usage = {
      {"spectrum", good},
      {"spectrum", good, "--at"},
      {"spectrum", good, "--at", "-1"},
      {"spectrum", good, "--at", "abc"},
      {"spectrum", good, "--at", "1.5"},  // past the end of the 1 s signal
      {"spectrum", good, "--at", "0", "--kind", "wide"},
      {"spectrum", "--at", "0"},
      {"formants", good},
      {"formants", good, "--at", "0", "--track"},
      {"formants", good, "--at", "0", "--from", "0"},
      {"formants", good, "--track", "--from", "0.5", "--to", "0.2"},
      {"formants", good, "--track", "--track"},
      {"formants", good, good, "--track"},
  };
  for (const auto& args : usage) {
    const ProcessResult r = RunCli(args);
    EXPECT_EQ(r.exit_code, 64) << args.size() << " " << args.back();
    EXPECT_NE(r.err.find("usage: voxtrel-cli"), std::string::npos);
    EXPECT_TRUE(r.out.empty());
  }
}

}  // namespace
}  // namespace voxtrel::testing
