#pragma once
// The sample formats a WAV file may hold and their conversion to the 16-bit samples of the signal store.
//
//   8-bit unsigned          (b - 128) << 8: exact
//   24- and 32-bit integer  rounded to the nearest 16-bit value, the top positive values held at 32767.
//                           Rounding, not truncation: dropping the low bytes would move every sample half a
//                           step down (a DC offset of -0.5); a file that holds 16-bit samples padded with zero
//                           bytes comes back exact either way.
//   32- and 64-bit float    x * 32767 rounded to the nearest value; values beyond the 16-bit range are clipped
//                           to it, and NaN to 0, and both are counted (the caller says so once)
//   A-law, mu-law (G.711)   the standard expansion to 16 bits (largest magnitudes 32256 and 32124)
//
// Multi-byte samples are little-endian, as WAV files store them.

#include <cstdint>
#include <string>

namespace voxtrel {

enum class SampleEncoding {
  kUnknown,    // a format this program cannot read (compressed, or a bit depth it does not know)
  kUnsigned8,
  kInt16,
  kInt24,
  kInt32,
  kFloat32,
  kFloat64,
  kALaw,
  kMuLaw,
};

// Format tags of the fmt chunk (and, for the extensible form, the first two bytes of its sub-format GUID).
inline constexpr int kFormatTagPcm = 1;
inline constexpr int kFormatTagIeeeFloat = 3;
inline constexpr int kFormatTagALaw = 6;
inline constexpr int kFormatTagMuLaw = 7;
inline constexpr int kFormatTagExtensible = 0xFFFE;

// The encoding of samples of `bits` bits under format tag `tag`; kUnknown for anything else.
SampleEncoding EncodingOf(int tag, int bits);
// Bytes one sample of `encoding` takes in a frame; 0 for kUnknown.
int BytesPerSample(SampleEncoding encoding);

// What the fmt chunk of a file says, kept for messages: known is false until a fmt chunk was read.
struct SourceFormat {
  bool known = false;
  int tag = 0;              // the format tag, or the extensible form's sub-format tag
  bool extensible = false;  // the fmt chunk used the extensible form
  int bits = 0;
  int channels = 0;
  uint32_t sample_rate = 0;
  SampleEncoding encoding = SampleEncoding::kUnknown;
};

// Whether samples of this format change on the way into the store (anything but 16-bit integer).
inline bool IsConverted(const SourceFormat& f) { return f.known && f.encoding != SampleEncoding::kInt16; }

// "24 位整数，2 个声道，96,000 Hz": the format, the channels and the rate as the file states them.
std::string DescribeFormat(const SourceFormat& f);
// The same in English for voxtrel-cli: "24-bit integer, 2 channels, 96,000 Hz".
std::string DescribeFormatInEnglish(const SourceFormat& f);
// The sample format alone: "24 位整数", "32 位浮点（扩展格式）".
std::string DescribeSamples(const SourceFormat& f);
std::string DescribeSamplesInEnglish(const SourceFormat& f);

// Converts `count` samples of `encoding`, the first at `src` and each next one `stride` bytes further, into
// dst[0 .. count-1]. Float samples outside the 16-bit range (and NaN) add to *clipped. Does nothing for
// kUnknown.
void DecodeSamples(SampleEncoding encoding, const uint8_t* src, int stride, int64_t count, int16_t* dst,
                   int64_t* clipped);

// One G.711 code expanded to 16 bits.
int16_t ALawToLinear(uint8_t code);
int16_t MuLawToLinear(uint8_t code);

}  // namespace voxtrel
