#pragma once
// The command table the program ships (resources/menu/voxtrel.menu), parsed for the tests that check it.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "workspace/command_table.h"

namespace voxtrel {

inline CommandTable ShippedTable() {
  std::ifstream in(std::string(VOXTREL_SOURCE_DIR) + "/resources/menu/voxtrel.menu");
  std::stringstream text;
  text << in.rdbuf();
  CommandTableResult result = ParseCommandTable(text.str());
  EXPECT_TRUE(result.table) << result.error;
  return result.table.value_or(CommandTable{});
}

}  // namespace voxtrel
