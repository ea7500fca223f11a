// Pitch tracks moved between voxtrel-cli and Praat itself (Debian's praat, run headless): Praat reads the
// PitchTier we write, and our import reads the Pitch and PitchTier files Praat writes, long and short text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../dsp/pitch_signals.h"
#include "../sound/wav_test_files.h"
#include "cli_process.h"
#include "praat_process.h"

namespace voxtrel::testing {
namespace {

constexpr int kRate = 11025;
constexpr size_t kColumns = 179;
// The CSV gives F0 with one decimal.
constexpr double kCsvHzTolerance = 0.05 + 1e-6;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Two voiced stretches, rising then falling, between silences: 1.8 s less a fraction, 179 columns.
std::vector<int16_t> TwoSyllables() {
  std::vector<int16_t> s = Silence(kRate * 3 / 10);
  Append(s, VoicedSignal(kRate, 0.5, 120.0, 180.0));
  Append(s, Silence(kRate * 3 / 10));
  Append(s, VoicedSignal(kRate, 0.4, 230.0, 160.0));
  Append(s, Silence(kRate * 3 / 10));
  return s;
}

// The F0 of one "time_s,f0_hz" row; an empty cell is unvoiced (0).
double RowF0(const std::string& row) {
  const std::string cell = row.substr(row.find(',') + 1);
  return cell.empty() ? 0.0 : std::stod(cell);
}

// F0 per column of the pitch trailer, from `voxtrel-cli pitch --stored` (0 unvoiced).
std::vector<double> PitchColumns(const std::string& wav) {
  const ProcessResult r = RunCli({"pitch", wav, "--stored"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  std::vector<double> f0;
  const std::vector<std::string> lines = Lines(r.out);
  for (size_t i = 1; i < lines.size(); ++i) f0.push_back(RowF0(lines[i]));
  return f0;
}

TEST(PraatInterop, PraatReadsOurPitchTier) {
  if (!PraatInstalled()) GTEST_SKIP() << "praat is not installed";
  TempDir dir;
  const std::string wav = dir.Write("two.wav", MonoWav(TwoSyllables(), kRate));
  const std::string tier = dir.File("two.PitchTier"), csv = dir.File("two.csv");
  const ProcessResult r = RunCli({"export", wav, "--pitchtier", tier, "--pitch-csv", csv});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::ifstream csv_file(csv);
  const std::vector<std::string> rows = Lines(std::string(std::istreambuf_iterator<char>(csv_file), {}));
  ASSERT_EQ(rows.size(), 1 + kColumns);
  EXPECT_EQ(rows, Lines(RunCli({"pitch", wav}).out));  // the same CSV as the pitch command

  const std::string printed = RunPraat(dir, R"(form Read
  sentence file
endform
Read from file: file$
xmin = Get start time
xmax = Get end time
n = Get number of points
appendInfoLine: fixed$(xmin, 6), " ", fixed$(xmax, 6), " ", n
for i to n
  t = Get time from index: i
  v = Get value at index: i
  appendInfoLine: fixed$(t, 6), " ", fixed$(v, 6)
endfor
)", {tier});
  const std::vector<std::string> lines = Lines(printed);
  ASSERT_FALSE(lines.empty()) << printed;
  std::vector<std::pair<double, double>> voiced;  // (time, f0) of the CSV's voiced rows
  for (size_t i = 1; i < rows.size(); ++i) {
    const double f0 = RowF0(rows[i]);
    if (f0 > 0) voiced.emplace_back(std::stod(rows[i]), f0);
  }
  ASSERT_GT(voiced.size(), 70u);  // most of the 90 voiced columns
  double xmin = -1, xmax = -1;
  size_t n = 0;
  std::istringstream(lines[0]) >> xmin >> xmax >> n;
  EXPECT_EQ(xmin, 0.0);
  EXPECT_NEAR(xmax, 19843.0 / kRate, 1e-6);
  ASSERT_EQ(n, voiced.size());
  ASSERT_EQ(lines.size(), 1 + n);
  for (size_t i = 0; i < n; ++i) {
    double t = 0, f0 = 0;
    std::istringstream(lines[1 + i]) >> t >> f0;
    EXPECT_NEAR(t, voiced[i].first, 5e-5 + 1e-6) << lines[1 + i];  // the CSV gives times to 0.1 ms
    EXPECT_NEAR(f0, voiced[i].second, kCsvHzTolerance) << lines[1 + i];
  }
}

TEST(PraatInterop, OurImportReadsWhatPraatWrites) {
  if (!PraatInstalled()) GTEST_SKIP() << "praat is not installed";
  TempDir dir;
  const std::string wav = dir.Write("two.wav", MonoWav(TwoSyllables(), kRate));
  const std::string stem = dir.File("praat");
  // Praat's own analysis, saved in each text form, and its values at our column times (c / 100 s): the
  // Pitch interpolated linearly between voiced frames, "--undefined--" where unvoiced.
  const std::string printed = RunPraat(dir, R"(form Write
  sentence sound
  sentence out
  natural columns
endform
Read from file: sound$
p = To Pitch: 0.01, 75, 600
Save as text file: out$ + ".Pitch"
Save as short text file: out$ + "-short.Pitch"
t = Down to PitchTier
Save as text file: out$ + ".PitchTier"
Save as short text file: out$ + "-short.PitchTier"
for c from 0 to columns - 1
  selectObject: p
  vp = Get value at time: c / 100, "Hertz", "linear"
  selectObject: t
  vt = Get value at time: c / 100
  appendInfoLine: fixed$(vp, 6), " ", fixed$(vt, 6)
endfor
)", {wav, stem, std::to_string(kColumns)});
  const std::vector<std::string> lines = Lines(printed);
  ASSERT_EQ(lines.size(), kColumns) << printed;
  std::vector<double> praat_pitch, praat_tier;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string vp, vt;
    in >> vp >> vt;
    praat_pitch.push_back(vp == "--undefined--" ? 0.0 : std::stod(vp));
    praat_tier.push_back(std::stod(vt));
  }
  int praat_voiced = 0;
  for (double v : praat_pitch) praat_voiced += v > 0;
  ASSERT_GT(praat_voiced, 70);

  for (const std::string suffix : {".Pitch", "-short.Pitch", ".PitchTier", "-short.PitchTier"}) {
    SCOPED_TRACE(suffix);
    const std::string out = dir.File("imported" + suffix + ".wav");
    const ProcessResult r = RunCli({"import-pitch", wav, stem + suffix, "-o", out});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");  // Praat's track spans the recording: no note
    // The samples are copied whole; only the trailer is new.
    const Bytes original = TempDir::Read(wav), copy = TempDir::Read(out);
    ASSERT_GT(copy.size(), original.size());
    EXPECT_TRUE(std::equal(original.begin(), original.end(), copy.begin()));

    const std::vector<double> ours = PitchColumns(out);
    ASSERT_EQ(ours.size(), kColumns);
    const bool tier = suffix.find("Tier") != std::string::npos;
    for (size_t c = 0; c < ours.size(); ++c) {
      // Voiced where Praat's Pitch is voiced, for the tier too (its points are the voiced frames).
      EXPECT_EQ(ours[c] > 0, praat_pitch[c] > 0) << "column " << c;
      if (ours[c] <= 0) continue;
      // Inside a run the value is Praat's; at a run's edge the tier holds its last point, where Praat's
      // tier goes on interpolating across the unvoiced gap.
      const bool edge = c == 0 || c + 1 == ours.size() || ours[c - 1] <= 0 || ours[c + 1] <= 0;
      if (!tier || !edge) {
        EXPECT_NEAR(ours[c], tier ? praat_tier[c] : praat_pitch[c], kCsvHzTolerance) << c;
      }
    }
  }
}

TEST(PraatInterop, OwnTierRoundTripKeepsEveryColumn) {
  TempDir dir;
  const std::string wav = dir.Write("two.wav", MonoWav(TwoSyllables(), kRate));
  const std::string tier = dir.File("two.PitchTier"), back = dir.File("back.wav");
  ASSERT_EQ(RunCli({"export", wav, "--pitchtier", tier}).exit_code, 0);
  const ProcessResult r = RunCli({"import-pitch", wav, tier, "-o", back});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(RunCli({"pitch", back}).out, RunCli({"pitch", wav}).out);
  const std::string again = dir.File("again.PitchTier");
  ASSERT_EQ(RunCli({"export", back, "--pitchtier", again}).exit_code, 0);
  EXPECT_EQ(TempDir::Read(again), TempDir::Read(tier));

  // The tier of another, shorter recording is taken, with a note that the lengths differ.
  const std::string shorter = dir.Write("short.wav", MonoWav(Silence(kRate), kRate));
  const ProcessResult note = RunCli({"import-pitch", shorter, tier, "-o", dir.File("short-back.wav")});
  EXPECT_EQ(note.exit_code, 0);
  EXPECT_NE(note.err.find("note: " + tier + " ends at 1.7998"), std::string::npos) << note.err;
}

TEST(PraatInterop, RefusalsWriteNothing) {
  TempDir dir;
  const std::string wav = dir.Write("two.wav", MonoWav(TwoSyllables(), kRate));
  const std::string good_tier = dir.File("good.PitchTier");
  ASSERT_EQ(RunCli({"export", wav, "--pitchtier", good_tier}).exit_code, 0);
  Format stereo{.channels = 2, .block_align = 4};
  const std::string two_channels =
      dir.Write("stereo.wav", Riff({FmtChunk(stereo), Chunk("data", SampleBytes(Ramp(4000)))}));
  auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
  const std::string binary = dir.Write("b.PitchTier", text("ooBinaryFile\x09PitchTier"));
  const std::string other = dir.Write("o.TextGrid", text("File type = \"ooTextFile\"\nObject class = \"TextGrid\"\n"));
  const std::string short_count =
      dir.Write("c.PitchTier", text("File type = \"ooTextFile\"\nObject class = \"PitchTier\"\n0 1 5\n0.1 100\n"));

  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string message;
  };
  const std::string out = dir.File("out.wav");
  const std::vector<Case> cases = {
      {{"import-pitch", wav, binary, "-o", out}, 65, "binary Praat file"},
      {{"import-pitch", wav, other, "-o", out}, 65, "not a PitchTier or a Pitch"},
      {{"import-pitch", wav, short_count, "-o", out}, 65, "point count does not fit"},
      {{"import-pitch", wav, dir.File("missing.Pitch"), "-o", out}, 65, "cannot read"},
      {{"import-pitch", two_channels, good_tier, "-o", out}, 65, "two channels"},
      {{"import-pitch", dir.File("missing.wav"), good_tier, "-o", out}, 65, "文件打开错误"},
      {{"import-pitch", wav, good_tier}, 64, "no output file"},
      {{"import-pitch", wav, good_tier, "-o", out, "--max-gap", "x"}, 64, "--max-gap takes"},
      {{"export", wav}, 64, "nothing to export"},
      {{"export", wav, "--pitchtier", dir.File("no/such/folder/x.PitchTier")}, 73, "cannot write"},
  };
  for (const Case& c : cases) {
    const ProcessResult r = RunCli(c.args);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.args[2];
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.args[2];
  }
  // A refused export leaves nothing behind in the folder, not even its temporary file.
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(wav).parent_path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 6u);  // two.wav, good.PitchTier, stereo.wav and the three bad Praat texts
}

}  // namespace
}  // namespace voxtrel::testing
