/*
 * ByteReader moves one cursor through a borrowed span, while ByteWriter appends to a container it
 * owns. Both build wider fields from unsigned bytes by shifting, so the byte order in the file
 * does not depend on the host; signed and floating fields are the same bits under another type.
 * The reader's optional-returning overloads go through the bool ones, so both styles share one
 * bounds check and one position. A field read that fails leaves the position where it was.
 */
#pragma once
// Little-endian fields of the program's binary files. The reader never reads past its bytes: every read says
// whether the field was whole (through its out-parameter's bool, or an empty optional), so a file cut at any
// byte is seen as cut. The writer appends to a byte vector or a byte string, as the caller keeps its files.

#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace voxtrel {

// Holds only a view: the underlying bytes must outlive the reader and the string views that
// Bytes(n) hands out.
class ByteReader {
 public:
  // A start beyond the end is accepted here; remaining() is then 0, so reads of one or more bytes
  // fail.
  explicit ByteReader(std::span<const uint8_t> bytes, size_t at = 0) : bytes_(bytes), pos_(at) {}
  explicit ByteReader(std::string_view bytes, size_t at = 0)
      : ByteReader(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), at) {}
  size_t size() const { return bytes_.size(); }
  size_t position() const { return pos_; }
  // The comparison keeps the unsigned subtraction from wrapping: size 4 at position 6 gives 0, not
  // a huge count.
  size_t remaining() const { return pos_ <= bytes_.size() ? bytes_.size() - pos_ : 0; }
  bool Has(size_t n) const { return remaining() >= n; }
  // Seeking exactly to the end is allowed and leaves nothing to read; a refused seek does not
  // move.
  bool Seek(size_t pos) {
    if (pos > bytes_.size()) return false;
    pos_ = pos;
    return true;
  }
  // Has(n) comes first so that pos_ + n cannot overflow and land back inside the bytes.
  bool Skip(size_t n) { return Has(n) && Seek(pos_ + n); }

  bool U8(uint8_t& v) {
    if (!Has(1)) return false;
    v = bytes_[pos_++];
    return true;
  }
  bool U16(uint16_t& v) {
    if (!Has(2)) return false;
    // Bytes 0x34 0x12 give 0x34 | 0x1200 = 0x1234.
    v = static_cast<uint16_t>(bytes_[pos_] | bytes_[pos_ + 1] << 8);
    pos_ += 2;
    return true;
  }
  bool I16(int16_t& v) {
    uint16_t u = 0;
    if (!U16(u)) return false;
    v = static_cast<int16_t>(u);
    return true;
  }
  bool U32(uint32_t& v) {
    if (!Has(4)) return false;
    // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 would not
    // fit a signed int.
    v = uint32_t{bytes_[pos_]} | uint32_t{bytes_[pos_ + 1]} << 8 | uint32_t{bytes_[pos_ + 2]} << 16 |
        uint32_t{bytes_[pos_ + 3]} << 24;
    pos_ += 4;
    return true;
  }
  bool I32(int32_t& v) {
    uint32_t u = 0;
    if (!U32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
  }
  bool F32(float& v) {
    uint32_t u = 0;
    if (!U32(u)) return false;
    v = std::bit_cast<float>(u);
    return true;
  }
  bool F64(double& v) {
    uint32_t lo = 0, hi = 0;
    // Checking all eight bytes first keeps a cut field from using up its low half.
    if (!Has(8) || !U32(lo) || !U32(hi)) return false;
    v = std::bit_cast<double>(uint64_t{hi} << 32 | lo);
    return true;
  }
  bool Bytes(size_t n, std::string& v) {
    const std::optional<std::string_view> b = Bytes(n);
    if (!b) return false;
    v.assign(*b);
    return true;
  }

  // The same fields as values, empty when the bytes end first.
  std::optional<uint16_t> U16() { return Field<uint16_t>(&ByteReader::U16); }
  std::optional<int16_t> I16() { return Field<int16_t>(&ByteReader::I16); }
  std::optional<uint32_t> U32() { return Field<uint32_t>(&ByteReader::U32); }
  std::optional<int32_t> I32() { return Field<int32_t>(&ByteReader::I32); }
  std::optional<float> F32() { return Field<float>(&ByteReader::F32); }
  std::optional<double> F64() { return Field<double>(&ByteReader::F64); }
  std::optional<std::string_view> Bytes(size_t n) {
    if (!Has(n)) return std::nullopt;
    const std::string_view v(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
    pos_ += n;
    return v;
  }

 private:
  // The parameter type selects the bool overload with the out-parameter, so the optional one does
  // not call itself.
  template <typename T>
  std::optional<T> Field(bool (ByteReader::*read)(T&)) {
    T v{};
    if (!(this->*read)(v)) return std::nullopt;
    return v;
  }

  std::span<const uint8_t> bytes_;
  size_t pos_;
};

// Container: std::vector<uint8_t> or std::string.
template <typename Container = std::vector<uint8_t>>
class ByteWriter {
 public:
  Container& bytes() { return bytes_; }
  const Container& bytes() const { return bytes_; }
  // Moves the container out, so take it once, after the last field.
  Container Take() { return std::move(bytes_); }
  void U8(uint8_t v) { bytes_.push_back(static_cast<typename Container::value_type>(v)); }
  void U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
  }
  void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void U32(uint32_t v) {
    // Shifts 0, 8, 16, 24 put the lowest byte first, matching ByteReader::U32.
    for (int s = 0; s < 32; s += 8) U8(static_cast<uint8_t>(v >> s));
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
  void F64(double v) {
    const auto u = std::bit_cast<uint64_t>(v);
    U32(static_cast<uint32_t>(u));
    U32(static_cast<uint32_t>(u >> 32));
  }
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + n);
  }
  void Bytes(std::string_view b) { Bytes(b.data(), b.size()); }
  void Zeros(size_t n) { bytes_.insert(bytes_.end(), n, typename Container::value_type{0}); }

 private:
  Container bytes_;
};

}  // namespace voxtrel
