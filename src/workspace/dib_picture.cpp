/*
 * Reads uncompressed bitmaps into a header, a palette and padded pixel rows, makes blank ones, and
 * converts the rows to RGB. LoadBmp only fetches the bytes; LoadFromBytes does the parsing and
 * checking, and fills the members after the last check has passed. A failure goes through Fail,
 * which empties the picture and keeps the reason. ToRgbTopDown relies on these checks and on
 * RowStride, the one formula for the row length used in loading, creating and converting.
 */
#include "workspace/dib_picture.h"

#include <fstream>
#include <iterator>
#include <limits>

namespace voxtrel {

namespace {

constexpr uint16_t kBitmapMagic = 19778;  // "BM"
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr int kMaxPaletteEntries = 256;
constexpr int32_t kBlankPelsPerMeter = 3780;
// Larger pictures are not pictures this program ships or draws; the cap keeps the size arithmetic small.
constexpr int32_t kMaxDimension = 32768;

// Reads little-endian whatever the host's byte order. There is no bounds check, so the caller must
// know that the bytes are there.
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

}  // namespace

// Rounds a row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
// units, so 16 bytes for 15 bytes of colour.
int64_t DibPicture::RowStride(int bit_count, int width) {
  return ((static_cast<int64_t>(bit_count) * width + 31) / 32) * 4;
}

// Also drops a picture loaded earlier, so a failed load never leaves the old image behind. It
// returns false so that callers can write "return Fail(...)".
bool DibPicture::Fail(const std::string& why) {
  header_ = BitmapInfoHeader{};
  palette_.clear();
  pixels_.clear();
  error_ = why;
  return false;
}

bool DibPicture::LoadBmp(const std::string& directory, const std::string& name) {
  std::ifstream in(directory + "/" + name, std::ios::binary);
  if (!in) return Fail("cannot open " + name);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return LoadFromBytes(bytes);
}

bool DibPicture::LoadFromBytes(const std::vector<uint8_t>& file) {
  const size_t file_size = file.size();
  // The file header and the four bytes after it, which give the size of the next header, have to
  // be present before they are read.
  if (file_size < kFileHeaderSize + 4) return Fail("too short for a bitmap");
  if (U16(file, 0) != kBitmapMagic) return Fail("not a bitmap");
  const uint32_t pixel_offset = U32(file, 10);
  const uint32_t header_size = U32(file, kFileHeaderSize);

  BitmapInfoHeader h;
  size_t palette_entry_size = 4;
  if (header_size == kCoreHeaderSize) {
    if (file_size < kFileHeaderSize + kCoreHeaderSize) return Fail("truncated header");
    h.width = U16(file, 18);
    // The 16-bit height is read as signed, so a core-header file can also come out as top-down.
    h.height = static_cast<int16_t>(U16(file, 20));
    h.planes = U16(file, 22);
    h.bit_count = U16(file, 24);
    // Core-header palettes have three bytes per colour, without the fourth byte of the later
    // format.
    palette_entry_size = 3;
  } else if (header_size >= kInfoHeaderSize) {
    // The sum is taken in 64 bits; a header size near the 32-bit limit would otherwise wrap round
    // and pass the test.
    if (file_size < kFileHeaderSize + static_cast<uint64_t>(header_size)) return Fail("truncated header");
    h.width = static_cast<int32_t>(U32(file, 18));
    h.height = static_cast<int32_t>(U32(file, 22));
    h.planes = U16(file, 26);
    h.bit_count = U16(file, 28);
    h.compression = U32(file, 30);
    h.size_image = U32(file, 34);
    h.x_pels_per_meter = static_cast<int32_t>(U32(file, 38));
    h.y_pels_per_meter = static_cast<int32_t>(U32(file, 42));
    h.clr_used = U32(file, 46);
    h.clr_important = U32(file, 50);
  } else {
    return Fail("unknown header size");
  }
  // Whatever header the file had, the stored one counts as the 40-byte form.
  h.size = kInfoHeaderSize;

  if (h.bit_count != 1 && h.bit_count != 4 && h.bit_count != 8 && h.bit_count != 24) {
    return Fail("unsupported bits per pixel");
  }
  if (h.compression != 0) return Fail("compressed bitmaps are not supported");
  // The smallest 32-bit value is ruled out before the height is negated, because its negative does
  // not fit in an int32_t.
  if (h.width <= 0 || h.width > kMaxDimension || h.height == 0 || h.height == std::numeric_limits<int32_t>::min() ||
      (h.height < 0 ? -h.height : h.height) > kMaxDimension) {
    return Fail("bad dimensions");
  }

  uint64_t colours = h.clr_used;
  // Zero stands for a full palette: 2, 16 or 256 entries for 1, 4 or 8 bits. A 24-bit picture with
  // zero has none.
  if (colours == 0 && h.bit_count <= 8) colours = 1u << h.bit_count;
  if (colours > kMaxPaletteEntries) return Fail("palette larger than 256 entries");
  const uint64_t palette_start = kFileHeaderSize + static_cast<uint64_t>(header_size);
  const uint64_t palette_end = palette_start + colours * palette_entry_size;
  if (palette_end > file_size) return Fail("palette past the end of the file");

  const int rows = h.height < 0 ? -h.height : h.height;
  const uint64_t image_size = static_cast<uint64_t>(RowStride(h.bit_count, h.width)) * rows;
  // Only a zero is filled in. A size given by the file stays in the header as it is, while the
  // pixel copy below uses the computed image_size.
  if (h.size_image == 0) h.size_image = static_cast<uint32_t>(image_size);
  if (pixel_offset < palette_start || static_cast<uint64_t>(pixel_offset) + image_size > file_size) {
    return Fail("image larger than the file");
  }

  std::vector<PaletteEntry> palette(colours);
  for (uint64_t i = 0; i < colours; ++i) {
    const size_t at = palette_start + i * palette_entry_size;
    palette[i] = PaletteEntry{file[at], file[at + 1], file[at + 2]};
  }
  // No check follows from here on, so the members always change together.
  header_ = h;
  palette_ = std::move(palette);
  pixels_.assign(file.begin() + pixel_offset, file.begin() + pixel_offset + image_size);
  error_.clear();
  return true;
}

bool DibPicture::CreateBlank(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) {
    return Fail("bad dimensions");
  }
  BitmapInfoHeader h;
  h.width = width;
  h.height = height;
  h.planes = 1;
  h.bit_count = 24;
  h.x_pels_per_meter = kBlankPelsPerMeter;
  h.y_pels_per_meter = kBlankPelsPerMeter;
  // At the largest size this is 98304 × 32768 = 3221225472 bytes, which still fits in 32 bits.
  h.size_image = static_cast<uint32_t>(RowStride(24, width) * height);
  header_ = h;
  palette_.clear();
  pixels_.assign(h.size_image, 0);
  error_.clear();
  return true;
}

std::vector<uint8_t> DibPicture::ToRgbTopDown() const {
  if (pixels_.empty()) return {};
  const int w = width();
  const int rows = height();
  const int64_t stride = RowStride(header_.bit_count, w);
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * rows * 3);
  for (int y = 0; y < rows; ++y) {
    // Bottom-up storage is turned over: with 3 rows, output row 0 comes from stored row 2.
    const int source_row = header_.height < 0 ? y : rows - 1 - y;
    const uint8_t* row = pixels_.data() + source_row * stride;
    uint8_t* out = rgb.data() + static_cast<size_t>(y) * w * 3;
    for (int x = 0; x < w; ++x, out += 3) {
      if (header_.bit_count == 24) {
        out[0] = row[x * 3 + 2];
        out[1] = row[x * 3 + 1];
        out[2] = row[x * 3];
        continue;
      }
      const int bits = header_.bit_count;
      const int bit_pos = x * bits;
      // The leftmost pixel sits in the highest bits of its byte. With 4 bits and x = 3, bit_pos is
      // 12, so byte 1 is shifted by 8 - 4 - 4 = 0 and the mask takes its low half.
      const int shift = 8 - bits - (bit_pos % 8);
      const unsigned index = (row[bit_pos / 8] >> shift) & ((1u << bits) - 1);
      // An index past the palette draws black rather than reading outside it.
      if (index < palette_.size()) {
        out[0] = palette_[index].red;
        out[1] = palette_[index].green;
        out[2] = palette_[index].blue;
      } else {
        out[0] = out[1] = out[2] = 0;
      }
    }
  }
  return rgb;
}

// The header and palette stay, so width() and height() still answer, but empty() turns true and
// ToRgbTopDown gives nothing. shrink_to_fit asks for the memory back, which clear alone does not.
void DibPicture::Release() {
  pixels_.clear();
  pixels_.shrink_to_fit();
}

}  // namespace voxtrel
