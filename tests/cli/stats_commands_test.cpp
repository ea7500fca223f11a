// voxtrel-cli tone, tone-report, pitch-report, duration-report: the statistics as batch commands.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../dsp/pitch_signals.h"
#include "../sound/wav_test_files.h"
#include "cli_process.h"
#include "stats/duration_stats.h"
#include "stats/pitch_data.h"
#include "stats/tone_stats.h"
#include "text/gbk.h"

namespace voxtrel::testing {
namespace {

using namespace voxtrel::stats;

// Runs the command-line program on small files and checks its exit code, output and error text.
// Each test builds its input in memory, writes it to a temporary directory and hands the path to
// RunCli. Expected reports are recomputed through the library or spelled out as text, so a change
// of layout can break these tests.
constexpr int kUsage = 64, kBadInput = 65;

// Splits at '\n' only, so a '\r' before it stays in the line; a final newline adds no empty last
// line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// std::getline yields no field after a closing comma, so one is added: "1,2," gives "1", "2" and
// "". Without it, indexing an empty last column would run past the end.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> f;
  std::istringstream in(line);
  for (std::string v; std::getline(in, v, ',');) f.push_back(v);
  if (!line.empty() && line.back() == ',') f.emplace_back();
  return f;
}

// Ten equal periods of 125 samples at 16000 Hz give a level 128 Hz, and the five-degree refusal
// below depends on that missing range. EXPECT is used because ASSERT does not compile in a
// function that returns a value.
BinFile OneGroup() {
  PitFile pit;
  PickedItem item;
  item.syllables.push_back({0, std::vector<int16_t>(10, 125)});
  EXPECT_FALSE(AddItem(pit, item));
  BinFile bin = NewBinFile(kSemitoneCoords);
  EXPECT_TRUE(BuildGroup(bin, pit, {true, 0, true, false}, 16000).built);
  return bin;
}

TEST(CliStats, ToneReportPrintsTheGroupFileReport) {
  TempDir dir;
  const BinFile bin = OneGroup();
  const std::string file = dir.Write("a.bin", EncodeBin(bin));
  ProcessResult r = RunCli({"tone-report", file});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, ToneReport(bin).text);
  r = RunCli({"tone-report", file, "--gbk"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, Utf8ToGbk(ToneReport(bin).text).text);
  // Refusals: a missing file, a cut file, a file without the range five degrees need.
  r = RunCli({"tone-report", dir.File("none.bin")});
  EXPECT_EQ(r.exit_code, kBadInput);
  EXPECT_NE(r.err.find("无数据文件！"), std::string::npos);
  std::vector<uint8_t> cut = EncodeBin(bin);
  cut.pop_back();
  r = RunCli({"tone-report", dir.Write("cut.bin", cut)});
  EXPECT_EQ(r.exit_code, kBadInput);
  EXPECT_NE(r.err.find("数据文件错误！"), std::string::npos);
  BinFile five = bin;
  five.coords = kFiveDegreeCoords;
  r = RunCli({"tone-report", dir.Write("five.bin", EncodeBin(five))});
  EXPECT_EQ(r.exit_code, kBadInput);
  EXPECT_NE(r.err.find(kNarrowRangeMessage), std::string::npos);
  EXPECT_EQ(RunCli({"tone-report"}).exit_code, kUsage);
  r = RunCli({"tone-report", "--help"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("usage: voxtrel-cli tone-report"), std::string::npos);
}

TEST(CliStats, PitchReportTakesTheRateItIsGivenAndSaysWhichItUsed) {
  TempDir dir;
  PitchRecord rec;
  rec.start_sample = 0;
  // 16000 / 125 = 128 Hz and 16000 / 80 = 200 Hz; in semitones above 64 Hz that is 12 · log2(2) =
  // 12.0 and 12 · log2(3.125) = 19.7. The second period starts at 125 / 16000 = 0.0078 s, printed
  // as 0.01.
  rec.periods = {125.0f, 80.0f};
  const std::string file = dir.Write("p.pdt", EncodePitchRecord(rec));
  ProcessResult r = RunCli({"pitch-report", file, "--rate", "16000"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("0.00     128      12.0      0.01     200      19.7  \r\n"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("16000 Hz"), std::string::npos);
  r = RunCli({"pitch-report", file});
  ASSERT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("88       "), std::string::npos);  // 11025 / 125
  EXPECT_NE(r.err.find("11025 Hz (the default"), std::string::npos);
  std::vector<uint8_t> bad = EncodePitchRecord(rec);
  bad.resize(bad.size() + 3, 0);
  r = RunCli({"pitch-report", dir.Write("bad.pdt", bad), "--rate", "16000"});
  EXPECT_EQ(r.exit_code, kBadInput);
  EXPECT_NE(r.err.find(kPdtBadRecordMessage), std::string::npos);
  EXPECT_NE(r.out.find("第1段"), std::string::npos);  // the whole record before it is still reported
  EXPECT_EQ(RunCli({"pitch-report", file, "--rate", "0"}).exit_code, kUsage);
}

TEST(CliStats, DurationReportShowsGbkNamesInUtf8) {
  TempDir dir;
  LgsFile lgs;
  // Durations count tenths of a millisecond, so 1000 and 3000 are 100 and 300 ms with a mean of
  // 200. The deviation divides by the count, which gives 100 ms; dividing by the count less one
  // would give 141.4.
  AddDurationGroup(lgs, Utf8ToGbk("元音").text, false, 1000);
  AddDurationToGroup(lgs, 0, 3000);
  const std::string file = dir.Write("d.lgs", EncodeLgs(lgs));
  const ProcessResult r = RunCli({"duration-report", file});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("第1组：组名：元音\r\n"), std::string::npos);
  EXPECT_NE(r.out.find("平均值=  200.0ms,  标准差= 100.0ms"), std::string::npos);
  std::vector<uint8_t> bad = EncodeLgs(lgs);
  bad.push_back(0);
  const ProcessResult refused = RunCli({"duration-report", dir.Write("bad.lgs", bad)});
  EXPECT_EQ(refused.exit_code, kBadInput);
  EXPECT_NE(refused.err.find(kLgsBadMessage), std::string::npos);
}

TEST(CliStats, ToneGivesNinePointsOfTheStretchOnTheFiveDegreeScale) {
  TempDir dir;
  // A falling syllable, 200 → 100 Hz over 0.5 s, between silences.
  std::vector<int16_t> s = Silence(8000);
  Append(s, VoicedSignal(16000, 0.5, 200.0, 100.0));
  Append(s, Silence(8000));
  const std::string file = dir.Write("fall.wav", MonoWav(s, 16000));
  // The syllable lies between 0.5 and 1.0 s, so the stretch takes in 0.1 s of silence on both
  // sides. The limits 95 and 210 lie just outside the glide, which keeps its ends inside the bands
  // and off the limits.
  ProcessResult r = RunCli({"tone", file, "--from", "0.4", "--to", "1.1", "--lo", "95", "--hi", "210"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "point,column,time_s,f0_hz,five_degree,lo_hz,hi_hz");
  const std::vector<std::string> first = Fields(lines[1]), last = Fields(lines[9]);
  EXPECT_NEAR(std::stod(first[3]), 200.0, 12.0);
  EXPECT_NEAR(std::stod(last[3]), 100.0, 8.0);
  EXPECT_GT(std::stod(first[4]), 4.0);  // from the top band …
  EXPECT_LT(std::stod(last[4]), 1.0);   // … to the lowest
  EXPECT_EQ(first[5], "95");
  EXPECT_EQ(first[6], "210");
  // Columns may repeat but not run backwards. The loop starts at 2 because the line before the
  // first point is the header, on which std::stoi would throw.
  for (size_t i = 2; i < lines.size(); ++i) EXPECT_GE(std::stoi(Fields(lines[i])[1]), std::stoi(Fields(lines[i - 1])[1]));
  // Its own range by default; a level stretch has too little of it for five degrees.
  r = RunCli({"tone", file, "--from", "0.4", "--to", "1.1"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Without --lo and --hi the highest pitch found becomes the top of the scale, and in a falling
  // syllable that is the first point.
  EXPECT_NEAR(std::stod(Fields(Lines(r.out)[1])[4]), 5.0, 0.01);
  std::vector<int16_t> level = Silence(8000);
  Append(level, VoicedSignal(16000, 0.5, 150.0, 150.0));
  r = RunCli({"tone", dir.Write("level.wav", MonoWav(level, 16000)), "--from", "0", "--to", "1"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("最高，最低频率相差太小，数据不足，不能画五度图！"), std::string::npos);
  // Too small a range is only a warning: the exit code stays 0, the rows are still printed, and
  // the degree field is left empty.
  EXPECT_EQ(Fields(Lines(r.out)[1])[4], "");
  // Silence only, or a malformed command line.
  EXPECT_EQ(RunCli({"tone", file, "--from", "0", "--to", "0.3"}).exit_code, kBadInput);
  EXPECT_EQ(RunCli({"tone", file, "--from", "0.5"}).exit_code, kUsage);
  EXPECT_EQ(RunCli({"tone", file, "--from", "0", "--to", "1", "--lo", "90"}).exit_code, kUsage);
}

}  // namespace
}  // namespace voxtrel::testing
