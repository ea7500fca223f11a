#pragma once
// DibPicture: a device-independent bitmap as read from a .bmp file — the 40-byte info header, a palette of
// at most 256 entries and the pixel rows bottom-up, each padded to four bytes.
//
// LoadBmp accepts the Windows info header (40 bytes, or a later, longer version of which the first 40
// bytes are read) and the 12-byte OS/2 core header, which it converts to an info header. It reads 1-, 4-
// and 8-bit palette pictures and 24-bit pictures without compression. Every size in the file is checked
// against the file before it is used: a palette of more than 256 entries, a palette or an image that
// reaches past the end of the file, or dimensions whose image size overflows are refused, so no byte past
// the data is ever read.

#include <cstdint>
#include <string>
#include <vector>

namespace voxtrel {

struct BitmapInfoHeader {
  uint32_t size = 40;
  int32_t width = 0;
  int32_t height = 0;  // positive: rows stored bottom-up; negative: top-down
  uint16_t planes = 1;
  uint16_t bit_count = 0;
  uint32_t compression = 0;
  uint32_t size_image = 0;
  int32_t x_pels_per_meter = 0;
  int32_t y_pels_per_meter = 0;
  uint32_t clr_used = 0;
  uint32_t clr_important = 0;
};

struct PaletteEntry {
  uint8_t blue = 0, green = 0, red = 0;
};

class DibPicture {
 public:
  // Reads directory + "/" + name. Returns true on success; on failure the picture is left empty and
  // error() says why.
  bool LoadBmp(const std::string& directory, const std::string& name);
  // Parses the bytes of a .bmp file.
  bool LoadFromBytes(const std::vector<uint8_t>& file);

  // A blank 24-bit picture of the given size (planes 1, no compression, 3780 pixels per metre both ways,
  // no palette); the caller fills the pixels.
  bool CreateBlank(int width, int height);

  bool empty() const { return pixels_.empty(); }
  const BitmapInfoHeader& header() const { return header_; }
  const std::vector<PaletteEntry>& palette() const { return palette_; }
  std::vector<uint8_t>& pixels() { return pixels_; }
  int width() const { return header_.width; }
  int height() const { return header_.height < 0 ? -header_.height : header_.height; }
  const std::string& error() const { return error_; }

  // The image as top-down rows of red, green, blue bytes (width × height × 3); empty when no picture.
  std::vector<uint8_t> ToRgbTopDown() const;
  // Releases the pixels (a picture is drawn once per load).
  void Release();

  static int64_t RowStride(int bit_count, int width);

 private:
  bool Fail(const std::string& why);
  BitmapInfoHeader header_;
  std::vector<PaletteEntry> palette_;
  std::vector<uint8_t> pixels_;
  std::string error_;
};

}  // namespace voxtrel
