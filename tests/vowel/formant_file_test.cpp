// Formant files: records, appending, the report, and files cut short.
#include "vowel/formant_file.h"

#include <gtest/gtest.h>

#include "../dsp/test_signals.h"
#include "text/gbk.h"
#include "text/byte_io.h"
#include "vowel/file_store.h"
#include "vowel_test_support.h"

namespace voxtrel::vowel {
namespace {

using voxtrel::testing::ReadBytes;
using voxtrel::testing::ScratchFolder;
using voxtrel::testing::WriteBytes;

// The signal is static, so the two seconds of vowel are synthesised once and shared by all calls.
// A start plus its half second must stay within the 32000 samples: 24000 is the last start that
// fits.
FormantRecord HalfSecondRecord(int32_t start) {
  const int rate = 16000;
  static const auto s = voxtrel::testing::Vowel(2 * rate, rate, 125.0, {{700, 60}, {1220, 90}, {2600, 120}}, 14000);
  return MeasureFormantRecord(s, start, start + rate / 2, rate, 1500);
}

// Half a second holds 50 frames of 10 ms. The encoded size follows from them: a 12-byte head and
// 48 bytes a frame, 12 + 50·48 = 2412.
TEST(FormantFile, HalfASecondAtSixteenKilohertz) {
  const FormantRecord record = HalfSecondRecord(8000);
  ASSERT_EQ(record.frames.size(), 50u);
  // A record frame alternates frequency and bandwidth, F1, B1, F2, B2, F3, B3, so F2 is at index
  // 2. The tolerances are 5 % of 700 and of 1220.
  EXPECT_NEAR(record.frames[25][0], 700, 35);
  EXPECT_NEAR(record.frames[25][2], 1220, 61);
  const std::string bytes = EncodeFormantRecord(record);
  ASSERT_EQ(bytes.size(), 2412u);
  EXPECT_EQ(bytes.substr(0, 4), "HEAD");
  ByteReader r(bytes, 4);
  // The stored length leaves out the four bytes of the tag but counts itself: 2412 − 4 = 2408. The
  // start sample follows it.
  EXPECT_EQ(r.I32(), 2408);
  EXPECT_EQ(r.I32(), 8000);

  const std::string report = FormantReport(DecodeFormantFile(bytes), 16000);
  EXPECT_EQ(report.find("\r\n          第1段：T=0.50秒--1.00秒\r\n\r\nT(秒)     F1(Hz)  B1(Hz)  F2(Hz)  B2(Hz)  F3(Hz)  "
                        "B3(Hz)  \r\n0.50   "),
            0u);
  // The last of the 50 frames begins at 0.50 + 49·0.01 = 0.99 s; the 1.00 in the heading is the
  // end of the stretch, not a line of its own.
  EXPECT_NE(report.find("\r\n0.99   "), std::string::npos);
}

TEST(FormantFile, ReportLinesTruncateTheValues) {
  FormantFile file;
  file.records.push_back({110, {{731.8, 80.9, 1203.6, 99.99, 2500.5, 150.2}}});
  // t0 = (110·100/11025)·0.01 = 0.00.
  EXPECT_EQ(FormantReport(file, 11025), "\r\n          第1段：T=0.00秒--0.01秒\r\n\r\nT(秒)     F1(Hz)  B1(Hz)  F2(Hz)  "
                                        "B2(Hz)  F3(Hz)  B3(Hz)  \r\n0.00        731      80    1203      99    2500     150\r\n");
}

TEST(FormantFile, AppendingAndStartingAnew) {
  ScratchFolder folder;
  const std::string path = folder.File("a.fmt");
  // With false the record is appended, which needs an existing file; a missing one is reported and
  // not created.
  EXPECT_EQ(SaveFormantRecord(path, HalfSecondRecord(0), false), SaveResult::kNoSuchFile);
  EXPECT_FALSE(std::filesystem::exists(path));
  ASSERT_EQ(SaveFormantRecord(path, HalfSecondRecord(0), true), SaveResult::kSaved);
  ASSERT_EQ(SaveFormantRecord(path, HalfSecondRecord(16000), false), SaveResult::kSaved);
  const FormantFile file = DecodeFormantFile(ReadBytes(path));
  EXPECT_FALSE(file.damaged);
  ASSERT_EQ(file.records.size(), 2u);
  const std::string report = FormantReport(file, 16000);
  EXPECT_NE(report.find("第1段：T=0.00秒--0.50秒"), std::string::npos);
  EXPECT_NE(report.find("第2段：T=1.00秒--1.50秒"), std::string::npos);
  // With true an existing file is replaced: one record of 2412 bytes remains of the two stored
  // before.
  ASSERT_EQ(SaveFormantRecord(path, HalfSecondRecord(0), true), SaveResult::kSaved);
  EXPECT_EQ(ReadBytes(path).size(), 2412u);
  EXPECT_EQ(folder.EntryCount(), 1u);
}

TEST(FormantFile, AFileCutAtAnyByteReadsItsWholeRecordsOnly) {
  FormantFile two;
  two.records.push_back({100, {{500, 60, 1500, 80, 2500, 100}, {510, 61, 1510, 81, 2510, 101}}});
  two.records.push_back({900, {{600, 70, 1600, 90, 2600, 110}}});
  const std::string bytes = EncodeFormantRecord(two.records[0]) + EncodeFormantRecord(two.records[1]);
  // The first record has two frames and ends at byte 108; the second adds 12 + 48 bytes, which
  // makes 168.
  const size_t first = 12 + 2 * 48;
  for (size_t cut = 0; cut <= bytes.size(); ++cut) {
    const FormantFile f = DecodeFormantFile(bytes.substr(0, cut));
    const size_t whole = cut >= bytes.size() ? 2 : cut >= first ? 1 : 0;
    ASSERT_EQ(f.records.size(), whole) << cut;
    // A cut exactly between two records can't be told from a complete file, and an empty file is
    // simply one without records, so neither counts as damaged.
    EXPECT_EQ(f.damaged, cut != 0 && cut != first && cut != bytes.size()) << cut;
  }
  // A record with another tag ends the reading there.
  std::string bad = bytes;
  // Only the tag of the second record is spoilt, so the first must still be read.
  bad[first] = 'X';
  const FormantFile f = DecodeFormantFile(bad);
  EXPECT_EQ(f.records.size(), 1u);
  EXPECT_TRUE(f.damaged);
  // A negative or huge length is refused without reading past the file.
  std::string huge = bytes.substr(0, first);
  // The length 12 is given because the literal contains zero bytes. The record claims 2147483647
  // bytes, stored low byte first.
  huge += std::string("HEAD\xff\xff\xff\x7f\0\0\0\0", 12);
  EXPECT_EQ(DecodeFormantFile(huge).records.size(), 1u);
  // This is the highest byte of the length; with it all four bytes are FF and the length reads as
  // −1.
  huge[first + 7] = '\xff';
  EXPECT_TRUE(DecodeFormantFile(huge).damaged);
}

TEST(FormantFile, AFailedAppendLeavesTheFileAsItWas) {
  ScratchFolder folder;
  const std::string path = folder.File("keep.fmt");
  ASSERT_EQ(SaveFormantRecord(path, HalfSecondRecord(0), true), SaveResult::kSaved);
  const std::string before = ReadBytes(path);
  SaveResult r;
  {
    // The limit holds for the whole process, so it lives in a block of its own and is lifted
    // before the checks. The first record, 2412 bytes, was saved before it and lies below it; just
    // the longer file fails.
    const voxtrel::testing::FileSizeLimit limit(3000);  // the appended file would be 4824 bytes
    r = SaveFormantRecord(path, HalfSecondRecord(16000), false);
  }
  EXPECT_EQ(r, SaveResult::kCannotWrite);
  EXPECT_EQ(ReadBytes(path), before);
  // A failed append must also remove whatever it wrote beside the target.
  EXPECT_EQ(folder.EntryCount(), 1u);
}

TEST(FormantFile, ReportsAreWrittenInGbkWithIpaCodes) {
  ScratchFolder folder;
  const std::string path = folder.File("VwlPoints.txt");
  ASSERT_TRUE(WriteReport(path, "组名：ɑ\r\n"));
  // The text is given in UTF-8. The Chinese characters go through the ordinary GBK conversion,
  // while ɑ becomes the two bytes AA A1.
  EXPECT_EQ(ReadBytes(path), Utf8ToGbk("组名：").text + "\xAA\xA1\r\n");
  EXPECT_FALSE(WriteReport(folder.File("no/such/folder/x.txt"), "x"));
  EXPECT_EQ(folder.EntryCount(), 1u);
}

}  // namespace
}  // namespace voxtrel::vowel
