// The IPA code row: its layout, the conversion of texts that carry the codes, and the shipped index text and
// help page that print the same table.
#include "text/ipa_codes.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "text/gbk.h"

namespace voxtrel {
namespace {

std::string Shipped(const std::string& name) {
  std::ifstream f(std::string(VOXTREL_SOURCE_DIR) + "/resources/" + name, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::string Hex(uint16_t code) {
  char b[8];
  std::snprintf(b, sizeof b, "%04X", code);
  return b;
}

TEST(IpaCodes, TheRowHoldsDistinctSymbolsInCodeOrder) {
  const auto table = IpaCodeTable();
  ASSERT_EQ(table.size(), 94u);
  std::set<std::string> symbols;
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].code, 0xAAA1 + i);
    EXPECT_TRUE(symbols.insert(table[i].symbol).second) << table[i].symbol;
    EXPECT_EQ(IpaSymbol(table[i].code), table[i].symbol);
  }
  EXPECT_EQ(IpaSymbol(0xAAA0), "");
  EXPECT_EQ(IpaSymbol(0xABA1), "");
  EXPECT_EQ(IpaSymbol(0x0061), "");
}

TEST(IpaCodes, TheVowelTablesCodes) {
  const struct {
    uint16_t code;
    const char* symbol;
  } fixed[] = {{0xAAA6, "ɤ"}, {0xAAD4, "ɿ"}, {0xAAD5, "ʅ"}, {0xAAD8, "ɪ"}, {0xAAA5, "ɛ"}, {0xAAB1, "æ"},
               {0xAAA1, "ɑ"}, {0xAAC6, "ɔ"}, {0xAAB5, "ʊ"}, {0xAAC7, "ʌ"}, {0xAAE3, "ɚ"}};
  for (const auto& f : fixed) EXPECT_EQ(IpaSymbol(f.code), f.symbol) << Hex(f.code);
}

TEST(IpaCodes, TextsWithCodesReadAndWriteBack) {
  // "元音 [ɑ] 和 ʈʂʰ": GBK text around codes, and a letter followed by a combining mark.
  const std::string bytes = Utf8ToGbk("元音 [").text + "\xAA\xA1" + Utf8ToGbk("] 和 ").text + "\xAA\xD2\xAA\xBC\xAA\xF1" +
                            "a\xAA\xF8";
  int replaced = -1;
  const std::string utf8 = IpaTextToUtf8(bytes, &replaced);
  EXPECT_EQ(utf8, "元音 [ɑ] 和 ʈʂʰa\u0303");
  EXPECT_EQ(replaced, 0);
  EXPECT_EQ(Utf8ToIpaText(utf8, &replaced), bytes);
  EXPECT_EQ(replaced, 0);
  // A lone lead byte at the end, and a character neither GBK nor the row has.
  IpaTextToUtf8("a\xAA", &replaced);
  EXPECT_EQ(replaced, 1);
  EXPECT_EQ(Utf8ToIpaText("ʘ", &replaced), "?");
  EXPECT_EQ(replaced, 1);
}

// The shipped index text (GB18030) and the help page list the row as "AAA1 ɑ".
TEST(IpaCodes, TheShippedIndexAndTheHelpPrintTheSameRow) {
  const GbkResult index = GbkToUtf8(Shipped("Ipacode.txt"));
  ASSERT_EQ(index.replaced, 0);
  const std::string help = Shipped("help/vowel.html");
  ASSERT_FALSE(help.empty());
  for (const IpaCode& e : IpaCodeTable()) {
    const std::string entry = Hex(e.code) + " " + e.symbol;
    EXPECT_NE(index.text.find(entry), std::string::npos) << "Ipacode.txt lacks " << entry;
    EXPECT_NE(help.find("<td>" + Hex(e.code) + "</td><td>" + e.symbol + "</td>"), std::string::npos)
        << "help lacks " << entry;
  }
}

}  // namespace
}  // namespace voxtrel
