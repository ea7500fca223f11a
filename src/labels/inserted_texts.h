#pragma once
// The texts the user places over the main window (mode 2): screen coordinates, not tied to the recording,
// kept in memory until cleared. Up to 80 of them, each of at most 9 bytes, in one of three sizes.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace voxtrel::labels {

inline constexpr int kInsertedTextSlots = 80;
inline constexpr size_t kInsertedTextBytes = 9;
inline constexpr int kInsertedTextTopMin = 12;   // a text never starts above y = 12
inline constexpr int kInsertedTextRowStep = 5;   // tops snap to rows of 5 pixels from y = 12
inline constexpr int kPlacedTextWeight = 200;    // weight of a text as it is placed
inline constexpr int kShownTextWeight = 100;     // weight when the table is written again

namespace insert_size {
inline constexpr uint8_t kLarge = 0;
inline constexpr uint8_t kMiddle = 1;
inline constexpr uint8_t kSmall = 2;
}  // namespace insert_size

struct InsertFont {
  int height;
  int width;
};
// 20 × 10, 16 × 8, 14 × 7 pixels; a size out of range is the middle one.
InsertFont InsertFontFor(uint8_t size);

struct InsertedText {
  int16_t x = 0;
  int16_t y = 0;  // top of the text
  std::string text;
  uint8_t size = insert_size::kMiddle;
};

// 5·trunc((y − 12) / 5), raised to 12.
int16_t InsertedTextTop(int y);

// Places a text at a click: false (nothing added) when the text is empty or the table is full. The text
// keeps at most 9 bytes of GBK.
bool PlaceInsertedText(std::vector<InsertedText>& table, int x, int y, std::string_view gbk_text, uint8_t size);

}  // namespace voxtrel::labels
