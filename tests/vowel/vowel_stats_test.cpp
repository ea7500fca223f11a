// Vowel statistics: the .vls file, adding tokens to groups, the report and the group plot.
#include "vowel/vowel_stats_file.h"

#include <gtest/gtest.h>

#include "text/byte_io.h"
#include "vowel/vowel_messages.h"
#include "vowel_test_support.h"

namespace voxtrel::vowel {
namespace {

using voxtrel::testing::ReadBytes;
using voxtrel::testing::ScratchFolder;
using voxtrel::testing::WriteBytes;

// Builds the file contents in memory, with the groups in the given order; no limit is checked
// here, so tests can also build files that must be refused.
VowelStatsFile Groups(std::vector<std::pair<std::string, std::vector<VowelToken>>> groups) {
  VowelStatsFile f;
  for (auto& [name, tokens] : groups) f.groups.push_back({name, tokens});
  return f;
}

// The file has a fixed layout: a 2-byte group count, then 198 bytes per group, made of an 8-byte
// name, a 2-byte token count and 47 slots of 4 bytes. One group gives 2 + 198 = 200.
TEST(VowelStats, OneTokenMakesA200ByteFile) {
  ScratchFolder folder;
  const std::string path = folder.File("v.vls");
  VowelStatsSession session;
  EXPECT_FALSE(CheckStatsFile(path).exists);
  const StatsOutcome r = AddToNewGroup(session, path, "a", TokenOf(731.8, 1203.6));
  ASSERT_TRUE(r.added) << r.message;
  const std::string bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), 200u);
  ByteReader rd(bytes);
  EXPECT_EQ(rd.I16(), 1);
  // The expected string needs its explicit length, as the name is padded with zero bytes up to 8.
  EXPECT_EQ(*rd.Bytes(8), std::string("a\0\0\0\0\0\0\0", 8));
  EXPECT_EQ(rd.U16(), 1);
  // Frequencies are stored as whole hertz, cut and not rounded: 731.8 becomes 731.
  EXPECT_EQ(rd.U16(), 731);
  EXPECT_EQ(rd.U16(), 1203);
  // The 46 unused slots are written as zeros, so a group keeps its size whatever it holds.
  EXPECT_EQ(*rd.Bytes(46 * 4), std::string(46 * 4, '\0'));
  EXPECT_TRUE(session.group_open);
  EXPECT_EQ(session.group, 0);
}

// The session remembers which group is open, and AddToOpenGroup relies on it. Both a new and a
// named addition move it, so the tokens here must end up as four in "i" and two in "a".
TEST(VowelStats, AGroupAddedToAgainAfterANewGroupStaysWhole) {
  ScratchFolder folder;
  const std::string path = folder.File("v.vls");
  VowelStatsSession session;
  ASSERT_TRUE(AddToNewGroup(session, path, "i", {300, 2300}).added);
  ASSERT_TRUE(AddToOpenGroup(session, {310, 2310}).added);
  ASSERT_TRUE(AddToNewGroup(session, path, "a", {900, 1200}).added);
  EXPECT_EQ(session.group, 1);
  ASSERT_TRUE(AddToOpenGroup(session, {910, 1210}).added);  // into the new group, not over the header
  // Naming "i" opens group 0 again, so the next token, 330, goes there and not to "a".
  ASSERT_TRUE(AddToNamedGroup(session, path, "i", {320, 2320}).added);
  ASSERT_TRUE(AddToOpenGroup(session, {330, 2330}).added);

  const StatsDecode d = DecodeStatsFile(ReadBytes(path));
  ASSERT_EQ(d.error, nullptr);
  ASSERT_EQ(d.file.groups.size(), 2u);
  EXPECT_EQ(d.file.groups[0].name, "i");
  ASSERT_EQ(d.file.groups[0].tokens.size(), 4u);
  EXPECT_EQ(d.file.groups[0].tokens[3].f1, 330);
  EXPECT_EQ(d.file.groups[1].name, "a");
  ASSERT_EQ(d.file.groups[1].tokens.size(), 2u);
  EXPECT_EQ(d.file.groups[1].tokens[1].f2, 1210);
  // Six tokens or two, the size is that of two groups: a token fills a free slot inside its group
  // and moves nothing behind it.
  EXPECT_EQ(ReadBytes(path).size(), 2u + 2 * 198);

  // An unknown name is reported and no group is made for it.
  EXPECT_STREQ(AddToNamedGroup(session, path, "u", {300, 800}).message, message::kNoSuchGroup);
}

TEST(VowelStats, The48thTokenIsRefusedAndTheFileKept) {
  ScratchFolder folder;
  const std::string path = folder.File("v.vls");
  VowelStatsSession session;
  ASSERT_TRUE(AddToNewGroup(session, path, "e", {500, 2000}).added);
  // The loop starts at 1 because the new group already holds a token; after it all 47 slots are
  // taken.
  for (int i = 1; i < 47; ++i) ASSERT_TRUE(AddToOpenGroup(session, {500, 2000}).added) << i;
  const std::string before = ReadBytes(path);
  const StatsOutcome r = AddToOpenGroup(session, {500, 2000});
  EXPECT_FALSE(r.added);
  EXPECT_STREQ(r.message, "数据太多，不能再加入！");
  EXPECT_EQ(ReadBytes(path), before);
  // The limit holds on both ways into a group, by name and through the session.
  EXPECT_STREQ(AddToNamedGroup(session, path, "e", {1, 1}).message, message::kTooManyTokens);
}

// A name may fill seven of the eight bytes, counted in GBK and not in UTF-8.
TEST(VowelStats, NamesAreCutToSevenBytesAtACharacter) {
  EXPECT_EQ(StoredGroupName("abcdefghij"), "abcdefg");
  // A cut at seven bytes would leave half of the fourth two-byte character, so the whole character
  // goes and six bytes remain.
  EXPECT_EQ(StoredGroupName("元音组甲").size(), 6u);  // three GBK characters; the fourth would need 8 bytes
  EXPECT_EQ(StoredGroupName("ɑ"), "\xAA\xA1");
}

TEST(VowelStats, RefusedFiles) {
  const std::string good = EncodeStatsFile(Groups({{"a", {{300, 2300}}}}));
  EXPECT_EQ(DecodeStatsFile(good).error, nullptr);
  // Cut at every byte: refused, never read past the end.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    // A cut at 0 belongs to these cases: an empty file is refused too, because it lacks even the
    // group count.
    EXPECT_STREQ(DecodeStatsFile(good.substr(0, cut)).error, message::kBadStatsFile) << cut;
  }
  std::string zero = good;
  // The token count of the first group is at bytes 10 and 11, behind the group count and the
  // 8-byte name.
  zero[10] = zero[11] = 0;  // n = 0
  EXPECT_STREQ(DecodeStatsFile(zero).error, message::kBadTokenCount);
  std::string many = good;
  // The low byte comes first, so this makes the count 48, one more than there are slots.
  many[10] = 48;
  EXPECT_STREQ(DecodeStatsFile(many).error, message::kBadTokenCount);
  std::string negative = good;
  negative[0] = '\xff';
  // The group count is signed; two FF bytes make it −1.
  negative[1] = '\xff';
  EXPECT_STREQ(DecodeStatsFile(negative).error, message::kBadStatsFile);
  VowelStatsFile f31;
  // The encoder writes 31 groups without complaint, so the size fits the count and the decoder
  // must refuse the number itself.
  for (int g = 0; g < 31; ++g) f31.groups.push_back({"g", {{300, 2300}}});
  EXPECT_STREQ(DecodeStatsFile(EncodeStatsFile(f31)).error, message::kStatsFileTooManyGroups);
  // G = 0 is consistent whatever follows.
  EXPECT_EQ(DecodeStatsFile(std::string("\0\0xyz", 5)).error, nullptr);
}

TEST(VowelStats, ThirtyGroupsAtMostAndBadFilesAreLeftAlone) {
  ScratchFolder folder;
  const std::string path = folder.File("v.vls");
  VowelStatsFile f30;
  for (int g = 0; g < 30; ++g) f30.groups.push_back({"g" + std::to_string(g), {{300, 2300}}});
  WriteBytes(path, EncodeStatsFile(f30));
  VowelStatsSession session;
  EXPECT_STREQ(AddToNewGroup(session, path, "new", {300, 2300}).message, message::kTooManyGroups);
  // The group limit stops new groups only; the thirtieth still takes tokens.
  EXPECT_TRUE(AddToNamedGroup(session, path, "g29", {300, 2300}).added);

  const std::string bad = "\x02\x00garbage";
  WriteBytes(path, bad);
  EXPECT_STREQ(CheckStatsFile(path).error, message::kBadStatsFile);
  EXPECT_STREQ(AddToNewGroup(session, path, "x", {300, 2300}).message, message::kBadStatsFile);
  EXPECT_STREQ(AddToOpenGroup(session, {300, 2300}).message, message::kBadStatsFile);
  // A file that can't be decoded is not overwritten by any of the refused additions.
  EXPECT_EQ(ReadBytes(path), bad);
  std::filesystem::remove(path);
  // The session keeps the path and the group, but the file is consulted again at each addition, so
  // its removal is noticed.
  EXPECT_STREQ(AddToOpenGroup(session, {300, 2300}).message, message::kNoSuchFile);
}

TEST(VowelStats, AFailedAdditionKeepsTheGroupsSaved) {
  ScratchFolder folder;
  const std::string path = folder.File("v.vls");
  VowelStatsSession session;
  ASSERT_TRUE(AddToNewGroup(session, path, "i", {300, 2300}).added);
  ASSERT_TRUE(AddToNewGroup(session, path, "a", {900, 1200}).added);
  const std::string before = ReadBytes(path);
  StatsOutcome r;
  {
    // Two groups take 2 + 2·198 = 398 bytes, which is exactly the limit; a third would need 596.
    const voxtrel::testing::FileSizeLimit limit(before.size());  // the third group does not fit
    r = AddToNewGroup(session, path, "u", {300, 800});
  }
  EXPECT_STREQ(r.message, message::kStatsOpenError);
  EXPECT_EQ(ReadBytes(path), before);
  // No half-written file stays behind in the folder.
  EXPECT_EQ(folder.EntryCount(), 1u);
}

// The deviation divides by the number of tokens: 300 and 500 are each 100 from their mean of 400,
// which gives 100.00. Dividing by one less would give 141.42.
TEST(VowelStats, ReportOfMeansAndDeviations) {
  const VowelStatsFile f = Groups({{"i", {{300, 2300}, {500, 2100}}}});
  const std::string report = StatsReport(f);
  EXPECT_EQ(report.find("\r\n          元音统计数据\r\n\r\n          第1组：组名：i\r\n\r\n数据(Hz)：     300    2300    "
                        "     500    2100    \r\n平均F1值=  400.0Hz(Bark="),
            0u);
  // The text is checked in pieces around the Bark values, so their digits are left open here.
  EXPECT_NE(report.find("),  标准差=100.00Hz\r\n\r\n平均F2值= 2200.0Hz(Bark="), std::string::npos);
  EXPECT_TRUE(report.ends_with("),  标准差=100.00Hz\r\n"));
  // Every third token the line is broken.
  const std::string three = StatsReport(Groups({{"a", {{1, 2}, {3, 4}, {5, 6}, {7, 8}}}}));
  EXPECT_NE(three.find("       5       6    \r\n                 7       8    \r\n"), std::string::npos);
}

// F1 and F2 must each spread over at least two Bark between the groups. One group has no spread at
// all. With two, 300 and 350 Hz are only about half a Bark apart, so F2 from 800 to 2300 Hz
// doesn't help.
TEST(VowelStats, PlotNeedsTwoBarkOfSpread) {
  const auto one = SummariseGroups(Groups({{"i", {{300, 2300}}}}));
  EXPECT_FALSE(PlotGroups(one));
  EXPECT_STREQ(message::kTooFewData, "数据太少，不能作图");
  const auto close = SummariseGroups(Groups({{"i", {{300, 2300}}}, {"e", {{350, 800}}}}));
  EXPECT_FALSE(PlotGroups(close));

  // The third group takes F1 up to 900 Hz, nearly five Bark above 300, so both directions are now
  // wide enough.
  const auto groups = SummariseGroups(Groups({{"i", {{300, 2300}}}, {"a", {{900, 1200}}}, {"u", {{350, 800}}}}));
  const auto points = PlotGroups(groups);
  ASSERT_TRUE(points);
  ASSERT_EQ(points->size(), 3u);
  EXPECT_EQ((*points)[0].x, 700);  // lowest F1 and highest F2: top right of the space, V1 0, V2 100
  EXPECT_EQ((*points)[0].y, 320);
  // V1 and V2 are percentages of the spread between the lowest and the highest group. The plot
  // maps them to 200 pixels each way: y grows from 320 to 520 with F1, while x falls from 900 to
  // 700 as F2 rises.
  EXPECT_EQ((*points)[0].v1, 0);
  EXPECT_EQ((*points)[0].v2, 100);
  EXPECT_EQ((*points)[1].y, 520);  // highest F1
  EXPECT_EQ((*points)[1].v1, 100);
  EXPECT_EQ((*points)[2].x, 900);  // lowest F2
  EXPECT_EQ((*points)[2].v2, 0);
  // The points stand in the order of the groups, and the report takes the names from one list and
  // the values from the other.
  const std::string text = PlotReport(groups, *points);
  EXPECT_NE(text.find("\r\n  组名：     i:  V1 值：  0,    V2 值：100"), std::string::npos);
  EXPECT_EQ(text.find("\r\n各组平均 F1,F2 频率的相对 Bark 值 V1,V2(百分比)：\r\n  (V1i="), 0u);
}

}  // namespace
}  // namespace voxtrel::vowel
