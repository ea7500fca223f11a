#include "text/gbk.h"

#include <gtest/gtest.h>

namespace voxtrel {
namespace {

TEST(Gbk, ConvertsChineseBothWays) {
  GbkResult gbk = Utf8ToGbk("基频");
  EXPECT_EQ(gbk.text, std::string("\xBB\xF9\xC6\xB5"));
  EXPECT_EQ(gbk.replaced, 0);
  EXPECT_EQ(GbkToUtf8(gbk.text).text, "基频");
}

TEST(Gbk, ReplacesWhatGbkCannotHold) {
  // U+1F600 has no GBK form; the text around it survives.
  GbkResult gbk = Utf8ToGbk("a\xF0\x9F\x98\x80" "b");
  EXPECT_EQ(gbk.text, "a?b");
  EXPECT_EQ(gbk.replaced, 1);
}

TEST(Gbk, ReadsTheGb18030FormOfLettersBeyondGbk) {
  // "[ɕ]" as the shipped IPA index stores it: ɕ is a four-byte GB18030 code.
  EXPECT_EQ(GbkToUtf8(std::string("[\x81\x30\xAC\x31]", 6)).text, "[ɕ]");
}

TEST(Gbk, ReadsBackTheEuroSignAsGbkWritesIt) {
  const GbkResult gbk = Utf8ToGbk("€5");
  ASSERT_EQ(gbk.replaced, 0);
  const GbkResult back = GbkToUtf8(gbk.text);
  EXPECT_EQ(back.text, "€5");
  EXPECT_EQ(back.replaced, 0);
}

TEST(Gbk, TruncatedGbkEndsWithReplacement) {
  GbkResult utf = GbkToUtf8(std::string("\xBB\xF9\xC6", 3));
  EXPECT_EQ(utf.text, "基?");
  EXPECT_EQ(utf.replaced, 1);
}

}  // namespace
}  // namespace voxtrel
