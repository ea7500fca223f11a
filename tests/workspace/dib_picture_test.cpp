/*
 * Tests the bitmap reader on files built in memory. MakeBmp produces a well-formed file, and tests
 * either load it as it is or overwrite single header fields at their byte offsets to see the
 * loader refuse them. Accepted pictures are compared through ToRgbTopDown, which turns bottom-up
 * rows of blue, green, red or palette indices into top-down RGB. A refused file must leave the
 * picture empty and an error text behind.
 */
#include "workspace/dib_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace voxtrel {
namespace {

// Writes the low byte first, as bitmap files need: 300 becomes 0x2c, 0x01. The buffer must already
// reach past the bytes written, since nothing is appended.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = v & 0xff;
  b[at + 1] = (v >> 8) & 0xff;
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xff;
}

// A Windows-header bitmap of width × height at the given depth, each pixel's value given by fill(x, y)
// (palette index, or 0xRRGGBB for 24 bits), rows stored bottom-up.
template <typename Fill>
std::vector<uint8_t> MakeBmp(int width, int height, int bits, int colours, Fill fill) {
  // Rows are padded to a multiple of 4 bytes. Three pixels of 8 bits take 4 bytes, and five pixels
  // of 24 bits need 15 and take 16.
  const int stride = ((bits * width + 31) / 32) * 4;
  // The pixels follow the 14-byte file header, the 40-byte info header and 4 bytes per colour, so
  // with 256 colours they start at 1078.
  const uint32_t offset = 14 + 40 + colours * 4;
  std::vector<uint8_t> b(offset + stride * height, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, b.size());
  Put32(b, 10, offset);
  Put32(b, 14, 40);
  Put32(b, 18, width);
  Put32(b, 22, height);
  Put16(b, 26, 1);
  Put16(b, 28, bits);
  // At 8 bits the count stays 0, which stands for the full 256 entries. A caller with a shorter
  // palette has to write the real count at offset 46 itself.
  Put32(b, 46, bits <= 8 ? 0 : colours);
  for (int i = 0; i < colours; ++i) {  // grey ramp with a red first entry
    b[54 + i * 4] = i == 0 ? 0 : i;
    b[54 + i * 4 + 1] = i == 0 ? 0 : i;
    b[54 + i * 4 + 2] = i == 0 ? 255 : i;
  }
  for (int y = 0; y < height; ++y) {
    // The file stores the bottom row first, so y 0 goes into the last row of the data.
    uint8_t* row = b.data() + offset + (height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      uint32_t v = fill(x, y);
      if (bits == 24) {
        row[x * 3] = v & 0xff;
        row[x * 3 + 1] = (v >> 8) & 0xff;
        row[x * 3 + 2] = (v >> 16) & 0xff;
      } else {
        row[x] = static_cast<uint8_t>(v);
      }
    }
  }
  return b;
}

TEST(DibPicture, ReadsEightBitPaletteAndTwentyFourBitPictures) {
  DibPicture pal;
  ASSERT_TRUE(pal.LoadFromBytes(MakeBmp(3, 2, 8, 256, [](int x, int y) { return x + 10 * y; })));
  EXPECT_EQ(pal.width(), 3);
  EXPECT_EQ(pal.height(), 2);
  EXPECT_EQ(pal.palette().size(), 256u);
  EXPECT_EQ(pal.header().size_image, 8u);  // computed when the header gives 0: stride 4 × 2 rows
  std::vector<uint8_t> rgb = pal.ToRgbTopDown();
  ASSERT_EQ(rgb.size(), 18u);
  EXPECT_EQ(rgb[0], 255);  // (0, 0) is index 0: red
  EXPECT_EQ(rgb[1], 0);
  // Row 1 starts at byte 9 of the RGB data and its second pixel at byte 12; the fill gives 1 + 10
  // * 1 = 11.
  EXPECT_EQ(rgb[3 * 3 + 3], 11);  // (1, 1) is index 11, grey 11

  DibPicture true_colour;
  ASSERT_TRUE(true_colour.LoadFromBytes(
      MakeBmp(5, 3, 24, 0, [](int x, int y) { return (x == 4 && y == 2) ? 0x123456u : 0xffffffu; })));
  rgb = true_colour.ToRgbTopDown();
  const size_t last = (2 * 5 + 4) * 3;
  EXPECT_EQ(rgb[last], 0x12);
  EXPECT_EQ(rgb[last + 1], 0x34);
  EXPECT_EQ(rgb[last + 2], 0x56);
  EXPECT_EQ(rgb[0], 0xff);
}

TEST(DibPicture, ConvertsTheOs2CoreHeader) {
  // 2 × 1, 8 bits, core header of 12 bytes and a palette of 3-byte entries.
  std::vector<uint8_t> b(14 + 12 + 256 * 3 + 4, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 10, 14 + 12 + 256 * 3);
  Put32(b, 14, 12);
  Put16(b, 18, 2);
  Put16(b, 20, 1);
  Put16(b, 22, 1);
  Put16(b, 24, 8);
  // The palette starts right after the 14-byte file header and the 12-byte core header.
  const size_t palette = 26;
  b[palette + 5 * 3 + 0] = 1;    // blue of entry 5
  b[palette + 5 * 3 + 2] = 200;  // red of entry 5
  b[14 + 12 + 256 * 3 + 1] = 5;  // pixel (1, 0) = entry 5
  DibPicture pic;
  ASSERT_TRUE(pic.LoadFromBytes(b)) << pic.error();
  // The short header has been converted to the 40-byte form, so later code deals with one layout.
  EXPECT_EQ(pic.header().size, 40u);
  EXPECT_EQ(pic.width(), 2);
  std::vector<uint8_t> rgb = pic.ToRgbTopDown();
  EXPECT_EQ(rgb[3], 200);
  EXPECT_EQ(rgb[5], 1);
}

TEST(DibPicture, RefusesBadAndHostileFiles) {
  auto good = [] { return MakeBmp(4, 4, 8, 256, [](int, int) { return 1; }); };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  {
    auto b = good();
    b[0] = 'X';
    cases.push_back({"not BM", b});
  }
  {
    auto b = good();
    // The complete file is 1078 + 16 = 1094 bytes; at 1093 the last pixel is missing.
    b.resize(b.size() - 1);
    cases.push_back({"image truncated by one byte", b});
  }
  {
    auto b = good();
    b.resize(14 + 40 + 100);
    cases.push_back({"palette truncated", b});
  }
  {
    auto b = good();
    Put32(b, 46, 300);
    cases.push_back({"palette count above 256", b});
  }
  {
    auto b = good();
    // Times 4 bytes per entry, this count wraps around in 32 bits, so a check made after the
    // multiplication could pass.
    Put32(b, 46, 0xffffffffu);
    cases.push_back({"palette count overflows", b});
  }
  {
    auto b = good();
    // 30000 × 30000 is 900 million bytes, which still fits a 32-bit integer, so only a comparison
    // with the real file size catches it.
    Put32(b, 18, 30000);
    Put32(b, 22, 30000);
    cases.push_back({"image much larger than the file", b});
  }
  {
    auto b = good();
    // Read as a signed number this is the smallest 32-bit value. A negative height means top-down
    // rows, and negating this one does not fit.
    Put32(b, 22, 0x80000000u);
    cases.push_back({"height at the integer limit", b});
  }
  {
    auto b = good();
    // Adding the 16 bytes of pixels to this offset gives exactly 0 in 32 bits, so a plain check of
    // the sum would let it through.
    Put32(b, 10, 0xfffffff0u);
    cases.push_back({"pixel offset past the end", b});
  }
  {
    auto b = good();
    Put32(b, 10, 20);
    cases.push_back({"pixel offset inside the header", b});
  }
  {
    auto b = good();
    Put16(b, 28, 32);
    cases.push_back({"32 bits per pixel", b});
  }
  {
    auto b = good();
    Put32(b, 30, 1);
    cases.push_back({"RLE compression", b});
  }
  {
    auto b = good();
    Put32(b, 14, 0xffffff00u);
    cases.push_back({"header size past the end", b});
  }
  for (const Case& c : cases) {
    DibPicture pic;
    EXPECT_FALSE(pic.LoadFromBytes(c.bytes)) << c.name;
    EXPECT_TRUE(pic.empty()) << c.name;
    EXPECT_FALSE(pic.error().empty()) << c.name;
  }
}

TEST(DibPicture, PaletteIndexPastAShortPaletteDrawsBlack) {
  // A 24-colour palette and a pixel of index 200: nothing outside the palette is read.
  auto b = MakeBmp(1, 1, 8, 24, [](int, int) { return 200; });
  // Without this the count of 0 would claim 256 entries, and index 200 would lie inside the
  // palette.
  Put32(b, 46, 24);
  DibPicture pic;
  ASSERT_TRUE(pic.LoadFromBytes(b)) << pic.error();
  std::vector<uint8_t> rgb = pic.ToRgbTopDown();
  EXPECT_EQ(rgb, (std::vector<uint8_t>{0, 0, 0}));
}

TEST(DibPicture, SurvivesRandomCorruption) {
  const std::vector<uint8_t> base = MakeBmp(7, 5, 8, 256, [](int x, int y) { return x * y; });
  // The fixed seed makes each run corrupt the same bytes, so a failure can be repeated.
  std::mt19937 rng(1234);
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> b = base;
    const int flips = 1 + rng() % 6;
    // The first 60 bytes cover both headers and the start of the palette, where damage affects
    // sizes and offsets.
    for (int i = 0; i < flips; ++i) b[rng() % 60] = static_cast<uint8_t>(rng());
    if (rng() % 3 == 0) b.resize(rng() % b.size());
    DibPicture pic;
    // Either outcome is accepted. A picture that does load must yield RGB data that matches its
    // own width and height.
    if (pic.LoadFromBytes(b)) {
      EXPECT_EQ(pic.ToRgbTopDown().size(), static_cast<size_t>(pic.width()) * pic.height() * 3);
    }
  }
}

TEST(DibPicture, LoadsTheShippedStartPicture) {
  DibPicture pic;
  ASSERT_TRUE(pic.LoadBmp(std::string(VOXTREL_SOURCE_DIR) + "/resources", "voxtrel1.bmp")) << pic.error();
  EXPECT_GT(pic.width(), 0);
  EXPECT_GT(pic.height(), 0);
  EXPECT_FALSE(pic.LoadBmp(std::string(VOXTREL_SOURCE_DIR) + "/resources", "no-such-picture.bmp"));
}

TEST(DibPicture, CreateBlankIsTwentyFourBitWithoutPalette) {
  DibPicture pic;
  ASSERT_TRUE(pic.CreateBlank(3, 2));
  EXPECT_EQ(pic.header().bit_count, 24);
  EXPECT_EQ(pic.header().x_pels_per_meter, 3780);
  EXPECT_TRUE(pic.palette().empty());
  EXPECT_EQ(pic.pixels().size(), 24u);  // stride 12 × 2 rows
}

}  // namespace
}  // namespace voxtrel
