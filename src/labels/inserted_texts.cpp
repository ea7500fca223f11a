/*
 * Turns a click and a typed GBK string into an entry of the caller's table, the only state there
 * is, with its top snapped and its text cut.
 */
#include "labels/inserted_texts.h"

#include <algorithm>

#include "labels/label_set.h"

namespace voxtrel::labels {

InsertFont InsertFontFor(uint8_t size) {
  switch (size) {
    case insert_size::kLarge: return {20, 10};
    case insert_size::kSmall: return {14, 7};
    default: return {16, 8};
  }
}

int16_t InsertedTextTop(int y) {
  // y = 40 gives 5·trunc(28 / 5) = 25.
  const int top = kInsertedTextRowStep * ((y - kInsertedTextTopMin) / kInsertedTextRowStep);
  return static_cast<int16_t>(std::max(top, kInsertedTextTopMin));
}

bool PlaceInsertedText(std::vector<InsertedText>& table, int x, int y, std::string_view gbk_text, uint8_t size) {
  if (gbk_text.empty() || static_cast<int>(table.size()) >= kInsertedTextSlots) return false;
  table.push_back({static_cast<int16_t>(x), InsertedTextTop(y), CutGbkText(gbk_text, kInsertedTextBytes), size});
  return true;
}

}  // namespace voxtrel::labels
