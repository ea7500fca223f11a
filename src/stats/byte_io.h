/*
 * Turns little-endian bytes into typed values and back, whatever the byte order of the machine.
 * The reader walks a borrowed span with one position, which moves on only when a read succeeds;
 * signed and float reads go through the unsigned ones. The writer mirrors this, appending to a
 * vector that it owns until Take moves it out.
 */
#pragma once
// Little-endian fields of the statistics files. The reader never reads past its bytes: every read says
// whether the field was whole, so a file cut at any byte is seen as cut.

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace voxtrel::stats {

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  size_t size() const { return bytes_.size(); }
  size_t position() const { return pos_; }
  // Cannot wrap below zero, because Seek and the reads keep pos_ at or under the size.
  size_t remaining() const { return bytes_.size() - pos_; }
  bool Seek(size_t pos) {
    if (pos > bytes_.size()) return false;
    pos_ = pos;
    return true;
  }
  // Comparing n with what is left before adding means that pos_ + n cannot overflow.
  bool Skip(size_t n) { return n <= remaining() && Seek(pos_ + n); }
  bool U8(uint8_t& v) {
    if (remaining() < 1) return false;
    v = bytes_[pos_++];
    return true;
  }
  bool U16(uint16_t& v) {
    // On a short read neither v nor the position changes, so the caller's old value stays.
    if (remaining() < 2) return false;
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
    if (remaining() < 4) return false;
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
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
  bool Bytes(size_t n, std::string& v) {
    if (remaining() < n) return false;
    v.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
    pos_ += n;
    return true;
  }

 private:
  // Not owned: the bytes must outlive the reader.
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

class ByteWriter {
 public:
  std::vector<uint8_t>& bytes() { return bytes_; }
  // Ends the writer's use, since its vector is left moved-from.
  std::vector<uint8_t> Take() { return std::move(bytes_); }
  void U8(uint8_t v) { bytes_.push_back(v); }
  void U16(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
  }
  void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void U32(uint32_t v) {
    for (int s = 0; s < 32; s += 8) bytes_.push_back(static_cast<uint8_t>(v >> s));
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + n);
  }
  void Zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace voxtrel::stats
