// The vowel batch commands: a point and the segment series of a synthetic vowel, the reports of the three
// vowel files, and their refusals.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../dsp/test_signals.h"
#include "../sound/wav_test_files.h"
#include "cli_process.h"
#include "text/gbk.h"
#include "vowel/chart_file.h"
#include "vowel/formant_file.h"
#include "vowel/vowel_stats_file.h"

namespace voxtrel::testing {
namespace {

// Runs the vowel and report commands on generated sounds and encoded data files, then checks the
// exit code, the JSON, CSV or report text, and the messages. Sounds come from VowelA and become
// WAV files; reports start from structures that the library encodes and ToBytes turns into file
// content. Exit code 64 stands for a wrong command line and 65 for input that cannot be used.
Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The number after "key": in the JSON.
double JsonNumber(const std::string& json, const std::string& key) {
  // The 4 added to the key length skips its two quotes, the colon and the space; std::stod then
  // stops by itself after the number. A missing key fails the test but returns -1, so the later
  // checks still run.
  const size_t at = json.find("\"" + key + "\": ");
  EXPECT_NE(at, std::string::npos) << key;
  return at == std::string::npos ? -1 : std::stod(json.substr(at + key.size() + 4));
}

// Both one-second signals are made on the first call and kept until the program ends, so the
// returned reference stays valid. Any rate other than 16000 gets the 22050 Hz signal.
const std::vector<int16_t>& VowelA(int rate) {
  static const auto s16 = Vowel(16000, 16000, 125.0, {{700, 60}, {1220, 90}, {2600, 120}}, 14000);
  static const auto s22 = Vowel(22050, 22050, 22050 / 125.0, {{700, 60}, {1220, 90}, {2600, 120}}, 14000);
  return rate == 16000 ? s16 : s22;
}

TEST(CliVowel, APointOfASyntheticVowel) {
  TempDir dir;
  const std::string wav = dir.Write("a.wav", MonoWav(VowelA(16000), 16000));
  const ProcessResult r = RunCli({"vowel", wav, "--at", "0.3"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NEAR(JsonNumber(r.out, "f1_hz"), 700, 35);
  EXPECT_NEAR(JsonNumber(r.out, "f2_hz"), 1220, 61);
  EXPECT_NEAR(JsonNumber(r.out, "f3_hz"), 2600, 130);
  EXPECT_NEAR(JsonNumber(r.out, "f1_bark"), 6.5, 0.3);
  // 0.3 s · 16000 Hz = sample 4800.
  EXPECT_EQ(JsonNumber(r.out, "sample"), 4800);
  EXPECT_NE(r.out.find("\"accepted\": true"), std::string::npos);
  EXPECT_GT(JsonNumber(r.out, "x_px"), 150);
}

TEST(CliVowel, TheSegmentSeriesHasOneRowPer10ms) {
  TempDir dir;
  const std::string wav = dir.Write("a.wav", MonoWav(VowelA(16000), 16000));
  const ProcessResult r = RunCli({"vowel", wav, "--from", "0.2", "--to", "0.7"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = Lines(r.out);
  // 0.5 s in steps of 10 ms makes 50 rows, plus the header.
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_EQ(lines[0], "time_s,f1_hz,b1_hz,f2_hz,b2_hz,f3_hz,b3_hz,accepted,x_px,y_px,blue_0_255");
  EXPECT_EQ(lines[1].substr(0, 6), "0.200,");
  EXPECT_TRUE(lines[1].ends_with(",0"));
  // The last of the 50 rows has index 49 and the division is in whole numbers: 12495 / 50 = 249,
  // so the blue value ends short of 255.
  EXPECT_TRUE(lines[50].ends_with("," + std::to_string(255 * 49 / 50)));
}

TEST(CliVowel, Refusals) {
  TempDir dir;
  const std::string high = dir.Write("high.wav", MonoWav(VowelA(22050), 22050));
  ProcessResult r = RunCli({"vowel", high, "--at", "0.3"});
  EXPECT_EQ(r.exit_code, 65);
  EXPECT_NE(r.err.find("本功能采样频率不能超过16000Hz！"), std::string::npos);
  const std::string wav = dir.Write("a.wav", MonoWav(VowelA(16000), 16000));
  EXPECT_EQ(RunCli({"vowel", wav}).exit_code, 64);
  EXPECT_EQ(RunCli({"vowel", wav, "--at", "0.3", "--from", "0.1"}).exit_code, 64);
  EXPECT_EQ(RunCli({"vowel", wav, "--from", "0.3", "--to", "0.2"}).exit_code, 64);
  // The sound lasts one second, so 5 s lies past its end; that counts as a wrong command line, not
  // as bad input.
  EXPECT_EQ(RunCli({"vowel", wav, "--at", "5"}).exit_code, 64);
  EXPECT_EQ(RunCli({"vowel", dir.Write("x.wav", ToBytes("not a wav")), "--at", "0"}).exit_code, 65);
  r = RunCli({"vowel", "--help"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("usage: voxtrel-cli vowel"), std::string::npos);
}

TEST(CliReport, TheThreeReportsInUtf8OrGbk) {
  TempDir dir;
  vowel::FormantFile fmt;
  // Sample 8000 at 16000 Hz is 0.50 s, the start time expected in the report. Without --rate the
  // command refuses a formant file.
  fmt.records.push_back({8000, {{731.8, 80, 1203.6, 99, 2500, 150}}});
  const std::string fmt_path = dir.Write("a.fmt", ToBytes(vowel::EncodeFormantRecord(fmt.records[0])));
  ProcessResult r = RunCli({"report", fmt_path, "--rate", "16000"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, vowel::FormantReport(fmt, 16000));
  EXPECT_NE(r.out.find("第1段：T=0.50秒--0.51秒\r\n"), std::string::npos);
  r = RunCli({"report", fmt_path, "--rate", "16000", "--gbk"});
  EXPECT_EQ(r.out, Utf8ToGbk(vowel::FormantReport(fmt, 16000)).text);
  EXPECT_EQ(RunCli({"report", fmt_path}).exit_code, 64);  // no rate

  vowel::VowelChart chart;
  // A manual point is given only F1 and F2, so the report shows 0.0 for F3.
  ASSERT_EQ(vowel::AddManualPoint(chart, 300, 2300), vowel::AddResult::kAdded);
  const std::string vch = dir.Write("a.vch", ToBytes(vowel::EncodeChartFile(chart, vowel::Coordinates::kHertz)));
  r = RunCli({"report", vch});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "\r\n 点序号      F1(Hz)      F2(Hz)      F3(Hz)\r\n   1        300.0       2300.0          0.0\r\n");

  vowel::VowelStatsFile stats;
  stats.groups.push_back({"i", {{300, 2300}, {500, 2100}}});
  const std::string vls = dir.Write("a.vls", ToBytes(vowel::EncodeStatsFile(stats)));
  r = RunCli({"report", vls});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, vowel::StatsReport(stats));
  EXPECT_NE(r.err.find("数据太少，不能作图"), std::string::npos);
  stats.groups.push_back({"a", {{900, 1200}}});
  // Groups are compared by their means: "i" averages 400 and 2200 Hz, so "u" with 350 and 800 is
  // lowest in both and gets 0 twice, although one point of "i" has an F1 of 300.
  stats.groups.push_back({"u", {{350, 800}}});
  r = RunCli({"report", dir.Write("b.vls", ToBytes(vowel::EncodeStatsFile(stats)))});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("\r\n  组名：     u:  V1 值：  0,    V2 值：  0"), std::string::npos);  // lowest F1 and F2
  EXPECT_EQ(r.err, "");
}

TEST(CliReport, DamagedFilesAreRefusedWithTheSystemsMessage) {
  TempDir dir;
  const std::string record = vowel::EncodeFormantRecord({0, {{500, 60, 1500, 80, 2500, 100}}});
  // The file is one whole record followed by the first 20 bytes of another, so the run must fail
  // and still print the first segment.
  ProcessResult r = RunCli({"report", dir.Write("cut.fmt", ToBytes(record + record.substr(0, 20))), "--rate", "11025"});
  EXPECT_EQ(r.exit_code, 65);
  EXPECT_NE(r.err.find("共振峰数据文件错误！"), std::string::npos);
  EXPECT_NE(r.out.find("第1段"), std::string::npos);  // the whole record before the damage
  EXPECT_EQ(r.out.find("第2段"), std::string::npos);

  // The length is passed because the text holds a zero byte; without it the string would end there
  // and the file would have one byte.
  r = RunCli({"report", dir.Write("bad.vch", ToBytes(std::string("\x05\x00", 2)))});
  EXPECT_EQ(r.exit_code, 65);
  EXPECT_NE(r.err.find("元音图数据文件错误！"), std::string::npos);
  r = RunCli({"report", dir.Write("bad.vls", ToBytes(std::string("\x01\x00xx", 4)))});
  EXPECT_EQ(r.exit_code, 65);
  EXPECT_NE(r.err.find("元音统计文件错误！"), std::string::npos);
  r = RunCli({"report", dir.File("missing.vls")});
  EXPECT_EQ(r.exit_code, 65);
  EXPECT_NE(r.err.find("无此元音统计数据文件！"), std::string::npos);
  // The file exists, but its name has none of the three endings used above, so the command line is
  // at fault and the code is 64.
  EXPECT_EQ(RunCli({"report", dir.Write("a.txt", ToBytes("x"))}).exit_code, 64);
}

}  // namespace
}  // namespace voxtrel::testing
