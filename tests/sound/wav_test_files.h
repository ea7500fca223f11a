/*
 * Builds WAV files in memory from small pieces and writes them into a folder that is deleted
 * afterwards. Numbers go in low byte first; chunks are assembled from them, and Riff wraps a list
 * of chunks in the order given. Sizes are computed from the actual bodies, while the format fields
 * are taken as the caller states them, so a test can describe a file that contradicts itself. A
 * pitch trailer is appended after the finished RIFF bytes.
 */
#pragma once
// Building sound files byte by byte for the tests: chunks in any order, odd sizes, wrong fields.

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace voxtrel::testing {

using Bytes = std::vector<uint8_t>;

// Keeps the low 16 bits and drops the rest: 0x1234 becomes the bytes 34 12.
inline void Put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
inline void PutTag(Bytes& b, std::string_view tag) { b.insert(b.end(), tag.begin(), tag.end()); }
inline void Append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// A chunk with its id, 32-bit size and body, padded to even length.
inline Bytes Chunk(std::string_view id, const Bytes& body, bool pad = true) {
  Bytes b;
  PutTag(b, id);
  // The size leaves out the pad byte. A body of 5 bytes is stored with size 5 but takes 8 + 5 + 1
  // = 14 bytes; with pad off it takes 13, and the next chunk starts at an odd offset.
  Put32(b, uint32_t(body.size()));
  Append(b, body);
  if (pad && body.size() % 2) b.push_back(0);
  return b;
}

// The defaults describe plain 16-bit mono PCM. The fields are not checked against each other:
// changing channels, for instance, leaves block_align at 2 unless it is set too.
struct Format {
  uint16_t tag = 1;
  uint16_t channels = 1;
  uint32_t rate = 11025;
  uint16_t block_align = 2;
  uint16_t bits = 16;
  int extra = 0;  // extension bytes after the 16 standard ones
  uint16_t subformat = 0;  // with extra >= 24: the first two bytes of the extensible form's sub-format
};

inline Bytes FmtChunk(const Format& f) {
  Bytes body;
  Put16(body, f.tag);
  Put16(body, f.channels);
  Put32(body, f.rate);
  Put32(body, f.rate * f.block_align);
  Put16(body, f.block_align);
  Put16(body, f.bits);
  // The extension begins with its own length, which does not count these two bytes: extra = 24
  // stores 22.
  if (f.extra >= 2) Put16(body, uint16_t(f.extra - 2));
  while (int(body.size()) < 16 + f.extra) body.push_back(0);
  if (f.extra >= 24) {
    // Offset 24 is the 16 standard bytes plus 2 for the extension length, 2 for the valid bits and
    // 4 for the channel mask. The loop above has already grown the body to at least 40 bytes.
    body[24] = uint8_t(f.subformat);
    body[25] = uint8_t(f.subformat >> 8);
  }
  return Chunk("fmt ", body);
}

inline Bytes SampleBytes(const std::vector<int16_t>& s) {
  Bytes b;
  // The cast keeps the bit pattern of negative samples: -2 is written as FE FF.
  for (int16_t v : s) Put16(b, uint16_t(v));
  return b;
}

inline Bytes Riff(const std::vector<Bytes>& chunks) {
  Bytes body;
  PutTag(body, "WAVE");
  for (const Bytes& c : chunks) Append(body, c);
  Bytes b;
  PutTag(b, "RIFF");
  // Counts from the WAVE tag on, so it is the file length less 8: 56 for the 64-byte file of ten
  // mono samples.
  Put32(b, uint32_t(body.size()));
  Append(b, body);
  return b;
}

// The count is passed separately from the values, so the two can be made to disagree.
inline Bytes Trailer(const std::vector<float>& values, int16_t count) {
  Bytes b;
  // The explicit length keeps the zero byte, at which a plain string literal would end.
  PutTag(b, std::string_view("PCH\0", 4));
  Put16(b, uint16_t(count));
  for (float v : values) Put32(b, std::bit_cast<uint32_t>(v));
  return b;
}

// Ramp samples that make a misplaced read visible: sample i = (i * 7 + 3) mod 30011 - 15000.
inline std::vector<int16_t> Ramp(size_t n, int offset = 0) {
  std::vector<int16_t> s(n);
  // Values stay between -15000 and 15010 and so fit 16 bits; sample 0 is -14997 when offset is 0.
  for (size_t i = 0; i < n; ++i) s[i] = int16_t(int((i + offset) * 7 + 3) % 30011 - 15000);
  return s;
}

inline Bytes MonoWav(const std::vector<int16_t>& samples, uint32_t rate = 11025) {
  return Riff({FmtChunk({.rate = rate}), Chunk("data", SampleBytes(samples))});
}

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "voxtrel-sound-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, which is why it gets a writable local
    // string.
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::string Write(const std::string& name, const Bytes& bytes) const {
    // The stream is a temporary that closes at the end of this statement, so the bytes are on file
    // before the path is returned. An empty vector still creates an empty file.
    std::ofstream(File(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return File(name);
  }
  static Bytes Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
  }

 private:
  std::filesystem::path path_;
};

}  // namespace voxtrel::testing
