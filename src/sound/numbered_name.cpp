#include "sound/numbered_name.h"

namespace voxtrel {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal n + 1 without leading zeros, on the digit string itself so that no length of number overflows.
std::string Increment(std::string_view digits) {
  size_t first = digits.find_first_not_of('0');
  std::string n = first == std::string_view::npos ? std::string("0") : std::string(digits.substr(first));
  for (size_t i = n.size(); i-- > 0;) {
    if (n[i] != '9') {
      ++n[i];
      return n;
    }
    n[i] = '0';
  }
  return "1" + n;
}
}  // namespace

std::string NextNumberedName(std::string_view path) {
  // The dot is looked for in the file name only: a folder such as "rec.d" must not cut the name.
  const size_t slash = path.rfind('/');
  const size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
  size_t dot = path.find('.', name_start);
  if (dot == std::string_view::npos) dot = path.size();
  size_t digits_start = dot;
  while (digits_start > name_start && IsDigit(path[digits_start - 1])) --digits_start;
  std::string result(path.substr(0, digits_start));
  result += Increment(path.substr(digits_start, dot - digits_start));
  result += ".wav";
  return result;
}

}  // namespace voxtrel
