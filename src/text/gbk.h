#pragma once
// Conversion between the program's UTF-8 text and the GBK bytes of its files and reports.

#include <string>
#include <string_view>

namespace voxtrel {

struct GbkResult {
  std::string text;
  // Characters that had no form in the target encoding; each was replaced by '?'.
  int replaced = 0;
};

GbkResult Utf8ToGbk(std::string_view utf8);
// Also reads GB18030, the superset of GBK, so that texts with characters beyond GBK read whole.
GbkResult GbkToUtf8(std::string_view gbk);

}  // namespace voxtrel
