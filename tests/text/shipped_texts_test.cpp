// The reference texts the program ships (made by scripts/make_texts.py) read whole in the report viewer's
// encoding and keep the report line ends.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "text/gbk.h"

namespace voxtrel {
namespace {

std::string ReadShipped(const std::string& name) {
  std::ifstream f(std::string(VOXTREL_SOURCE_DIR) + "/resources/" + name, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

TEST(ShippedTexts, ReadWholeWithReportLineEnds) {
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"Ipacode.txt", "zh     [ʈʂ]"},
      {"PalaIndx.txt", "腭位分区"},
      {"Epg.wri", "电子腭位图（EPG）简介"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = ReadShipped(c.name);
    ASSERT_FALSE(bytes.empty());
    const GbkResult text = GbkToUtf8(bytes);
    EXPECT_EQ(text.replaced, 0);
    EXPECT_NE(text.text.find(c.expected), std::string::npos);
    EXPECT_NE(bytes.find("\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("\n"), bytes.find("\r\n") + 1);
  }
}

}  // namespace
}  // namespace voxtrel
