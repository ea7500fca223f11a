/*
 * Checks the intonation and intonation-report commands on synthetic sentences whose syllables have
 * known, steady F0s. Sentence makes the samples, the tests write them as WAV files, and RunCli
 * analyses them; the JSON or the error text is then searched for the expected values. The last
 * test links the two commands: intonation appends records to an .itn file, which is read back with
 * the library's own functions and compared with what intonation-report prints.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../dsp/pitch_signals.h"
#include "../sound/wav_test_files.h"
#include "cli_process.h"
#include "intonation/intonation_files.h"
#include "intonation/intonation_report.h"
#include "text/gbk.h"

namespace voxtrel::testing {
namespace {

constexpr int kRate = 11025;

// 0.5 s of silence, then syllables of 0.3 s at the given steady F0s with 0.12 s gaps, then 0.5 s.
std::vector<int16_t> Sentence(const std::vector<double>& f0s) {
  // The total length is 1 s of silence plus 0.3 s for each syllable and 0.12 s for each gap. Three
  // syllables last about 2.14 s, four 2.56 s and five 2.98 s, so the tests that pass --to 2.2, 2.6
  // or 3.2 reach slightly past the end of the file.
  std::vector<int16_t> s = Silence(kRate / 2);
  for (size_t k = 0; k < f0s.size(); ++k) {
    if (k > 0) Append(s, Silence(static_cast<size_t>(0.12 * kRate)));
    Append(s, VoicedSignal(kRate, 0.3, f0s[k], f0s[k]));
  }
  Append(s, Silence(kRate / 2));
  return s;
}

// Counts the places where what occurs. The search resumes one character after each hit, so
// overlapping occurrences count too.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(CliIntonation, SyllablesContoursAndRangesAsJson) {
  TempDir dir;
  const std::string wav = dir.Write("s.wav", MonoWav(Sentence({200, 160, 128, 180, 140}), kRate));
  // Segments are given by their last syllables. For five syllables, "2,4" makes 1-2, 3-4 and the
  // remaining 5, hence the three ranges expected below.
  const ProcessResult r = RunCli({"intonation", wav, "--from", "0", "--to", "3.2", "--segments", "2,4",
                                  "--high-margin", "10", "--low-margin", "10"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The quotes belong to the search, so a longer key that contains this name is not counted.
  EXPECT_EQ(Count(r.out, "\"contour13_st\""), 5u) << r.out;
  EXPECT_EQ(Count(r.out, "\"high_st\""), 3u);
  // Segment 1 holds syllables 1-2 (200 and 160 Hz): R = 3.86 st, high 19.73 + 0.39, low 15.86 − 0.39.
  EXPECT_NE(r.out.find("\"number\": 1, \"first_syllable\": 1, \"last_syllable\": 2"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"number\": 3, \"first_syllable\": 5, \"last_syllable\": 5"), std::string::npos);
  const size_t high = r.out.find("\"high_st\": ");
  ASSERT_NE(high, std::string::npos);
  // The 11 skips the key with its quotes, colon and space, and stod stops after the number.
  // Semitones count from 64 Hz: 12 × log2(200 / 64) = 19.73, and 10 percent of R is 0.39, which
  // gives 20.12.
  EXPECT_NEAR(std::stod(r.out.substr(high + 11)), 20.12, 0.3);
  const size_t low = r.out.find("\"low_st\": ");
  // For 160 Hz, 12 × log2(160 / 64) = 15.86, less the same 0.39.
  EXPECT_NEAR(std::stod(r.out.substr(low + 10)), 15.47, 0.3);
  // The 128 Hz syllable reads 12 st across its voiced points.
  EXPECT_NE(r.out.find("\"voiced_contour9_st\": [12.0"), std::string::npos) << r.out;
}

TEST(CliIntonation, RefusalsAndExitCodes) {
  TempDir dir;
  const std::string wav = dir.Write("s.wav", MonoWav(Sentence({200, 160, 128}), kRate));
  // Several cases lie just beyond a limit: 1.99 s where 2.0 s is accepted below, and a lead of 210
  // ms where 200 passes. The sentence has three syllables, so a division after syllable 3 would
  // leave nothing for a last segment. Wrong values and ranges exit with 64; a file that is missing
  // or has no voiced stretch exits with 65.
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string message;
  } cases[] = {
      {{"intonation", wav, "--from", "0", "--to", "1.99"}, 64, "语音段太短或太长，请重新选定！"},
      {{"intonation", wav, "--from", "0.5", "--to", "0.5"}, 64, "请在幅度能量图中用鼠标左、右键选定要分析的语音段！"},
      {{"intonation", wav, "--from", "0", "--to", "2.2", "--lead", "210"}, 64, "此值太大，超出语音段头，请重输入！"},
      {{"intonation", wav, "--from", "0", "--to", "2.2", "--high-margin", "51"}, 64, "输入值超界！"},
      {{"intonation", wav, "--from", "0", "--to", "2.2", "--segments", "3"}, 64, "输入数不合要求！"},
      {{"intonation", wav, "--from", "0", "--to", "2.2", "--segments", "2,1"}, 64, "ascending"},
      {{"intonation", wav, "--to", "2.2"}, 64, "--from and --to"},
      {{"intonation", dir.File("none.wav"), "--from", "0", "--to", "2.2"}, 65, ""},
      {{"intonation", dir.Write("quiet.wav", MonoWav(Silence(3 * kRate), kRate)), "--from", "0", "--to", "2.5"}, 65,
       "选定的语音段中没有完整的浊音段！"},
  };
  for (const Case& c : cases) {
    const ProcessResult r = RunCli(c.args);
    EXPECT_EQ(r.exit_code, c.code) << c.args.back() << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // A refused run prints nothing to stdout, so a reader of the JSON never gets part of a result.
    EXPECT_TRUE(r.out.empty());
  }
  // 2.00 s is accepted; so is a lead of 200 ms when the sentence starts late enough.
  EXPECT_EQ(RunCli({"intonation", wav, "--from", "0", "--to", "2.0", "--lead", "200"}).exit_code, 0);
  const ProcessResult help = RunCli({"intonation", "--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("usage: voxtrel-cli intonation FILE --from S --to S"), std::string::npos);
}

TEST(CliIntonation, SavedRecordsMakeAReport) {
  TempDir dir;
  const std::string itn = dir.File("u.itn");
  const std::string a = dir.Write("a.wav", MonoWav(Sentence({200, 160, 128, 180}), kRate));
  const std::string b = dir.Write("b.wav", MonoWav(Sentence({210, 170, 120, 190}), kRate));
  // Both runs name the same .itn file, and the second adds its record after the first instead of
  // replacing it.
  for (const std::string& wav : {a, b}) {
    const ProcessResult r = RunCli({"intonation", wav, "--from", "0", "--to", "2.6", "--segments", "2", "--save", itn});
    ASSERT_EQ(r.exit_code, 0) << r.err;
  }
  const ItnContents saved = ReadItnFile(itn);
  ASSERT_EQ(saved.status, FileRead::kOk);
  ASSERT_EQ(saved.records.size(), 2u);
  EXPECT_EQ(saved.records[0].SyllableCount(), 4);
  // With four syllables, a single division after syllable 2 makes two segments.
  EXPECT_EQ(saved.records[1].segment_count, 2);

  const ProcessResult plain = RunCli({"intonation-report", itn});
  ASSERT_EQ(plain.exit_code, 0) << plain.err;
  // The nullptr goes with the run without --average: the report is then the records alone.
  EXPECT_EQ(plain.out, IntonationReportText(saved.records, nullptr));
  EXPECT_NE(plain.out.find("第 2 句"), std::string::npos);
  // Averages are possible here because both sentences have four syllables and are divided at the
  // same place.
  const ProcessResult averaged = RunCli({"intonation-report", itn, "--average"});
  ASSERT_EQ(averaged.exit_code, 0);
  EXPECT_NE(averaged.out.find("2段的平均值"), std::string::npos);
  const ProcessResult gbk = RunCli({"intonation-report", itn, "--gbk"});
  // --gbk changes only the encoding, so converting the plain report must give the same bytes.
  EXPECT_EQ(gbk.out, Utf8ToGbk(plain.out).text);

  // The file fills up at five; the sixth save is refused and changes nothing.
  for (int k = 0; k < 3; ++k) ASSERT_EQ(RunCli({"intonation", a, "--from", "0", "--to", "2.6", "--save", itn}).exit_code, 0);
  // Five records by now: two from the first loop and three from the one above. The bytes are kept
  // to show that the refused save leaves the file untouched.
  const Bytes full = TempDir::Read(itn);
  const ProcessResult sixth = RunCli({"intonation", a, "--from", "0", "--to", "2.6", "--save", itn});
  EXPECT_EQ(sixth.exit_code, 73);
  EXPECT_NE(sixth.err.find("段数不能超过 5 ！"), std::string::npos);
  EXPECT_EQ(TempDir::Read(itn), full);

  // Records of different syllable counts have no averages.
  const ProcessResult mixed = RunCli({"intonation-report", itn, "--average"});
  // The first two records were saved with --segments 2 and the three later ones without, so they
  // are not divided alike. The report leaves the averages out and says so on stderr.
  EXPECT_EQ(mixed.out.find("段的平均值"), std::string::npos);
  EXPECT_NE(mixed.err.find("no averages"), std::string::npos);

  // 3999 bytes that all have the value 1 must be refused as a wrong format, not read as records.
  const ProcessResult bad = RunCli({"intonation-report", dir.Write("bad.itn", Bytes(3999, 1))});
  EXPECT_EQ(bad.exit_code, 65);
  EXPECT_NE(bad.err.find("文件格式错误！"), std::string::npos);
  EXPECT_EQ(RunCli({"intonation-report", dir.File("none.itn")}).exit_code, 65);
  // Without a file name it is a usage error, unlike the missing file before it.
  EXPECT_EQ(RunCli({"intonation-report"}).exit_code, 64);
}

}  // namespace
}  // namespace voxtrel::testing
