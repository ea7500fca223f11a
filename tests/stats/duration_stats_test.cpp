/*
 * Pins down how durations are measured, stored and reported. DurationValue turns two sample marks
 * into tenths of a millisecond, groups collect these values in an LgsFile, and EncodeLgs and
 * ReadLgs convert that to and from bytes. The stored form is a 2-byte group count followed by 200
 * bytes per group: name in 7, sign in 1, number of values in 2, then 95 slots of 2 bytes. Several
 * tests patch single bytes at these offsets, so a layout change breaks them together.
 */
#include "stats/duration_stats.h"

#include <gtest/gtest.h>

namespace voxtrel::stats {
namespace {

// Passes names through unchanged where DurationReport expects a text conversion.
std::string Same(const std::string& s) { return s; }

TEST(DurationStatsTest, ValuesAreTenthsOfMillisecondsFormedIn64Bits) {
  std::string problem;
  // 4410 samples at 22050 per second are 200.0 ms, stored as 4410 * 10000 / 22050 = 2000.
  EXPECT_EQ(DurationValue(1000, 1000 + 4410, 22050, problem), 2000);
  EXPECT_EQ(DurationValue(0, 4000, 16000, problem), 2500);
  // 6553.5 ms is the most 16 bits hold; 6553.6 ms is refused, not wrapped.
  EXPECT_EQ(DurationValue(0, 65535, 10000, problem), 65535);
  EXPECT_FALSE(DurationValue(0, 65536, 10000, problem));
  EXPECT_EQ(problem, kDurationTooLongMessage);
  // (Δ·10000 overflows 32 bits for Δ above 214,748 samples.)
  EXPECT_FALSE(DurationValue(0, 1'500'000, 44100, problem));
  // The true value is about 340136. Formed in 32 bits, 15,000,000,000 would wrap to 2,115,098,112
  // and give 47961, a believable 4796.1 ms, so the refusal proves that the product was not cut.
  EXPECT_EQ(problem, kDurationTooLongMessage);
  EXPECT_FALSE(DurationValue(-1000, 500, 11025, problem));  // mark not set
  EXPECT_EQ(problem, kNoDurationMessage);
  EXPECT_FALSE(DurationValue(900, 500, 11025, problem));    // right mark before the left
}

TEST(DurationStatsTest, NewFileWithOneValueIs202Bytes) {
  LgsFile f;
  const size_t g = AddDurationGroup(f, "abc", false, 2500);
  EXPECT_EQ(DurationGroupOffset(g), 2);
  const std::vector<uint8_t> bytes = EncodeLgs(f);
  // 2 bytes of count and one group of 200. Group g starts at 2 + 200 * g.
  ASSERT_EQ(bytes.size(), 202u);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(std::string(bytes.begin() + 2, bytes.begin() + 5), "abc");
  EXPECT_EQ(bytes[9], 0);                      // sign
  EXPECT_EQ(bytes[10] | bytes[11] << 8, 1);    // n
  EXPECT_EQ(bytes[12] | bytes[13] << 8, 2500);
  // Unused slots are written as zeros, so equal contents give equal bytes.
  for (size_t i = 14; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << i;
}

TEST(DurationStatsTest, NamesKeepTheirTerminatorAndReadAsAtMostSevenBytes) {
  // Six bytes of name leave the seventh for the terminator.
  EXPECT_EQ(WrittenGroupName("abcdefgh"), "abcdef");
  // Three letters and one two-byte character make 5 bytes. The next character would need bytes 6
  // and 7, so it is dropped whole.
  EXPECT_EQ(WrittenGroupName("abc\xC4\xFA\xBA\xC3"), "abc\xC4\xFA");  // never half a GBK character
  LgsFile f;
  AddDurationGroup(f, "abcdefgh", true, 10);
  std::vector<uint8_t> bytes = EncodeLgs(f);
  EXPECT_EQ(bytes[2 + 6], 0);
  // A file whose name fills all seven bytes (written by the older program) reads the seven.
  for (int i = 0; i < 7; ++i) bytes[static_cast<size_t>(2 + i)] = static_cast<uint8_t>('a' + i);
  const auto back = ReadLgs(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->groups[0].name, "abcdefg");
  EXPECT_TRUE(back->groups[0].negative);
  EXPECT_EQ(FindDurationGroup(*back, "abcdefg"), 0u);
  // Names are compared in full; a shorter name does not match as a prefix.
  EXPECT_FALSE(FindDurationGroup(*back, "abcdef"));
}

TEST(DurationStatsTest, GroupsHoldNinetyFiveValues) {
  LgsFile f;
  AddDurationGroup(f, "", false, 1);
  // Starts at 1 because creating the group already stored a value. Success is an empty result, and
  // refusal is a message.
  for (int i = 1; i < kDurationSlots; ++i) ASSERT_FALSE(AddDurationToGroup(f, 0, 1));
  EXPECT_EQ(AddDurationToGroup(f, 0, 1), std::string(kTooManyDurationsMessage));
  EXPECT_EQ(f.groups[0].values.size(), 95u);
  EXPECT_EQ(FindDurationGroup(f, ""), 0u);  // a cancelled name is the empty name
}

TEST(DurationStatsTest, ReaderRefusesInconsistentAndCutFiles) {
  LgsFile f;
  AddDurationGroup(f, "a", false, 1000);
  AddDurationGroup(f, "b", true, 3000);
  const std::vector<uint8_t> bytes = EncodeLgs(f);
  ASSERT_TRUE(ReadLgs(bytes));
  // Includes the cut at 202 bytes, where the first group is complete: the count still promises two
  // groups, so the file is refused as a whole.
  for (size_t cut = 0; cut < bytes.size(); ++cut) EXPECT_FALSE(ReadLgs(std::span(bytes.data(), cut))) << cut;
  std::vector<uint8_t> zero = bytes;
  zero[2 + 8] = 0;  // n = 0: no mean to form
  EXPECT_FALSE(ReadLgs(zero));
  std::vector<uint8_t> many = bytes;
  // One more than the 95 slots, which would reach into the next group.
  many[2 + 8] = 96;
  EXPECT_FALSE(ReadLgs(many));
  std::vector<uint8_t> negative = bytes;
  // Sets the top bit of the group count, making it negative as a signed 16-bit number.
  negative[1] = 0x80;
  EXPECT_FALSE(ReadLgs(negative));
  // With a count of zero, the two bytes after it are tolerated.
  const std::vector<uint8_t> empty = {0, 0, 9, 9};
  ASSERT_TRUE(ReadLgs(empty));
  EXPECT_TRUE(ReadLgs(empty)->groups.empty());
}

TEST(DurationStatsTest, ReportMeansDeviationsAndScale) {
  LgsFile f;
  AddDurationGroup(f, "pos", false, 1000);
  AddDurationToGroup(f, 0, 3000);
  AddDurationGroup(f, "neg", true, 1000);
  AddDurationToGroup(f, 1, 3000);
  // The values 100.0 and 300.0 have mean 200.0 and deviation 100.0, dividing by n; n - 1 would
  // give 141.4. A negative group turns the sign of its values and mean, not of its deviation.
  const DurationReportResult r = DurationReport(f, Same);
  EXPECT_EQ(r.text,
            "\r\n          音长统计数据\r\n"
            "\r\n          第1组：组名：pos\r\n\r\n数据(ms)：  100.0  300.0"
            "\r\n平均值=  200.0ms,  标准差= 100.0ms\r\n"
            "\r\n          第2组：组名：neg\r\n\r\n数据(ms)： -100.0 -300.0"
            "\r\n平均值= -200.0ms,  标准差= 100.0ms\r\n");
  EXPECT_EQ(r.means, (std::vector<double>{200.0, -200.0}));
  EXPECT_EQ(r.labels[1], "'neg'");
  EXPECT_TRUE(r.negative_groups);
  EXPECT_EQ(r.scale, 1);
  EXPECT_EQ(DurationScale({350.0, 420.0}), 2);
  // A mean of -900.0 does not raise the scale, though 420.0 does: size below zero does not count
  // here.
  EXPECT_EQ(DurationScale({-900.0}), 1);
  // Six values to a line.
  LgsFile seven;
  AddDurationGroup(seven, "x", false, 10);
  for (int i = 0; i < 6; ++i) AddDurationToGroup(seven, 0, 10);
  // The pattern matches only a break inside the data, since the mean line that follows the last
  // value is not indented.
  EXPECT_NE(DurationReport(seven, Same).text.find("    1.0\r\n          "), std::string::npos);
}

}  // namespace
}  // namespace voxtrel::stats
