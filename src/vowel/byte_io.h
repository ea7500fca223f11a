/*
 * Turns numbers into bytes, low byte first whatever the host's byte order, and back again. The
 * wider writer fields are built from U16, so the order is fixed in one place. The reader keeps a
 * position that moves only on a successful read, and it does not own its bytes: they must outlive
 * the reader and any view it returns.
 */
#pragma once
// Little-endian fields of the vowel files: a writer that appends to a byte string and a reader that checks
// every field against the bytes it has before it reads.

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace voxtrel::vowel {

class ByteWriter {
 public:
  void U16(uint16_t v) {
    bytes_ += static_cast<char>(v & 0xFF);
    bytes_ += static_cast<char>(v >> 8);
  }
  void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void U32(uint32_t v) {
    U16(static_cast<uint16_t>(v & 0xFFFF));
    U16(static_cast<uint16_t>(v >> 16));
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  // Stores the bit pattern, not a converted value: 1.0f becomes 00 00 80 3F.
  void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
  void F64(double v) {
    const auto u = std::bit_cast<uint64_t>(v);
    U32(static_cast<uint32_t>(u & 0xFFFFFFFFu));
    U32(static_cast<uint32_t>(u >> 32));
  }
  void Bytes(std::string_view b) { bytes_ += b; }
  const std::string& bytes() const { return bytes_; }
  // Moves the string out, so call it last; the writer's content is unspecified afterwards.
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes, size_t at = 0) : bytes_(bytes), at_(at) {}
  size_t position() const { return at_; }
  // The start position may lie past the end; without the test the unsigned subtraction would wrap
  // to a huge count.
  size_t left() const { return at_ <= bytes_.size() ? bytes_.size() - at_ : 0; }
  bool Has(size_t n) const { return left() >= n; }

  std::optional<uint16_t> U16() {
    if (!Has(2)) return std::nullopt;
    const auto v = static_cast<uint16_t>(Byte(0) | Byte(1) << 8);
    at_ += 2;
    return v;
  }
  std::optional<int16_t> I16() {
    const auto v = U16();
    if (!v) return std::nullopt;
    return static_cast<int16_t>(*v);
  }
  std::optional<uint32_t> U32() {
    if (!Has(4)) return std::nullopt;
    const uint32_t v = Byte(0) | Byte(1) << 8 | Byte(2) << 16 | static_cast<uint32_t>(Byte(3)) << 24;
    at_ += 4;
    return v;
  }
  std::optional<int32_t> I32() {
    const auto v = U32();
    if (!v) return std::nullopt;
    return static_cast<int32_t>(*v);
  }
  std::optional<float> F32() {
    const auto v = U32();
    if (!v) return std::nullopt;
    return std::bit_cast<float>(*v);
  }
  std::optional<double> F64() {
    // Checking all eight bytes first makes both dereferences valid and leaves the position
    // unchanged on failure.
    if (!Has(8)) return std::nullopt;
    const uint64_t lo = *U32();
    const uint64_t hi = *U32();
    return std::bit_cast<double>(lo | hi << 32);
  }
  std::optional<std::string_view> Bytes(size_t n) {
    if (!Has(n)) return std::nullopt;
    const std::string_view v = bytes_.substr(at_, n);
    at_ += n;
    return v;
  }

 private:
  // Going through unsigned char prevents sign extension of bytes from 0x80 up. There is no range
  // check here, so callers test Has first.
  uint32_t Byte(size_t i) const { return static_cast<unsigned char>(bytes_[at_ + i]); }
  std::string_view bytes_;
  size_t at_;
};

}  // namespace voxtrel::vowel
