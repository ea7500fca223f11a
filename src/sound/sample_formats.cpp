#include "sound/sample_formats.h"

#include <bit>
#include <cmath>
#include <cstdio>

namespace voxtrel {

namespace {

// Full scale of a float sample: 1.0 becomes 32767, so that +1.0 and -1.0 are symmetric and both fit.
constexpr double kFloatFullScale = 32767.0;
constexpr int32_t kInt16Max = 32767;
constexpr int32_t kInt16Min = -32768;

int32_t Load24(const uint8_t* p) {
  // Sign extension by an arithmetic shift of the value placed in the top three bytes.
  const uint32_t u = (uint32_t{p[0]} << 8) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 24);
  return static_cast<int32_t>(u) >> 8;
}
uint32_t Load32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
uint64_t Load64(const uint8_t* p) { return uint64_t{Load32(p)} | (uint64_t{Load32(p + 4)} << 32); }

// Nearest 16-bit value of an integer sample with `drop` low bits too many; the topmost values round up to
// 32768 and are held at 32767 (half a step, not a clip).
int16_t RoundDown(int64_t v, int drop) {
  const int64_t r = (v + (int64_t{1} << (drop - 1))) >> drop;
  return static_cast<int16_t>(r > kInt16Max ? kInt16Max : r);
}

// Comparisons written so that NaN takes none of the numeric branches: no conversion of an out-of-range or
// NaN double to an integer ever happens.
int16_t FromFloat(double x, int64_t* clipped) {
  const double y = x * kFloatFullScale;
  if (std::isnan(y)) {
    ++*clipped;
    return 0;
  }
  if (y >= kInt16Max + 0.5) {
    ++*clipped;
    return static_cast<int16_t>(kInt16Max);
  }
  if (y < kInt16Min - 0.5) {
    ++*clipped;
    return static_cast<int16_t>(kInt16Min);
  }
  return static_cast<int16_t>(std::floor(y + 0.5));
}

template <typename Convert>
void DecodeEach(const uint8_t* src, int stride, int64_t count, int16_t* dst, Convert convert) {
  for (int64_t i = 0; i < count; ++i, src += stride) dst[i] = convert(src);
}

std::string WithThousands(uint64_t v) {
  std::string digits = std::to_string(v);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(size_t(i), ",");
  return digits;
}

// Names of the compressed formats met most often in WAV files.
const char* CompressedName(int tag) {
  switch (tag) {
    case 0x0002: return "MS ADPCM";
    case 0x0011: return "IMA ADPCM";
    case 0x0031: return "GSM 6.10";
    case 0x0050: return "MPEG";
    case 0x0055: return "MPEG Layer 3";
    default: return nullptr;
  }
}

std::string TagHex(int tag) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(tag) & 0xFFFFu);
  return hex;
}

}  // namespace

SampleEncoding EncodingOf(int tag, int bits) {
  switch (tag) {
    case kFormatTagPcm:
      switch (bits) {
        case 8: return SampleEncoding::kUnsigned8;
        case 16: return SampleEncoding::kInt16;
        case 24: return SampleEncoding::kInt24;
        case 32: return SampleEncoding::kInt32;
        default: return SampleEncoding::kUnknown;
      }
    case kFormatTagIeeeFloat:
      if (bits == 32) return SampleEncoding::kFloat32;
      if (bits == 64) return SampleEncoding::kFloat64;
      return SampleEncoding::kUnknown;
    case kFormatTagALaw: return bits == 8 ? SampleEncoding::kALaw : SampleEncoding::kUnknown;
    case kFormatTagMuLaw: return bits == 8 ? SampleEncoding::kMuLaw : SampleEncoding::kUnknown;
    default: return SampleEncoding::kUnknown;
  }
}

int BytesPerSample(SampleEncoding encoding) {
  switch (encoding) {
    case SampleEncoding::kUnknown: return 0;
    case SampleEncoding::kUnsigned8:
    case SampleEncoding::kALaw:
    case SampleEncoding::kMuLaw: return 1;
    case SampleEncoding::kInt16: return 2;
    case SampleEncoding::kInt24: return 3;
    case SampleEncoding::kInt32:
    case SampleEncoding::kFloat32: return 4;
    case SampleEncoding::kFloat64: return 8;
  }
  return 0;
}

int16_t ALawToLinear(uint8_t code) {
  const int a = code ^ 0x55;
  int t = (a & 0x0F) << 4;
  const int segment = (a & 0x70) >> 4;
  if (segment == 0) {
    t += 8;
  } else {
    t = (t + 0x108) << (segment - 1);
  }
  return static_cast<int16_t>((a & 0x80) ? t : -t);
}

int16_t MuLawToLinear(uint8_t code) {
  constexpr int kBias = 0x84;
  const int u = ~code & 0xFF;
  const int t = (((u & 0x0F) << 3) + kBias) << ((u & 0x70) >> 4);
  return static_cast<int16_t>((u & 0x80) ? kBias - t : t - kBias);
}

void DecodeSamples(SampleEncoding encoding, const uint8_t* src, int stride, int64_t count, int16_t* dst,
                   int64_t* clipped) {
  switch (encoding) {
    case SampleEncoding::kUnknown: return;
    case SampleEncoding::kUnsigned8:
      DecodeEach(src, stride, count, dst, [](const uint8_t* p) { return static_cast<int16_t>((p[0] - 128) * 256); });
      return;
    case SampleEncoding::kInt16:
      DecodeEach(src, stride, count, dst,
                 [](const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))); });
      return;
    case SampleEncoding::kInt24:
      DecodeEach(src, stride, count, dst, [](const uint8_t* p) { return RoundDown(Load24(p), 8); });
      return;
    case SampleEncoding::kInt32:
      DecodeEach(src, stride, count, dst,
                 [](const uint8_t* p) { return RoundDown(static_cast<int32_t>(Load32(p)), 16); });
      return;
    case SampleEncoding::kFloat32:
      DecodeEach(src, stride, count, dst,
                 [clipped](const uint8_t* p) { return FromFloat(std::bit_cast<float>(Load32(p)), clipped); });
      return;
    case SampleEncoding::kFloat64:
      DecodeEach(src, stride, count, dst,
                 [clipped](const uint8_t* p) { return FromFloat(std::bit_cast<double>(Load64(p)), clipped); });
      return;
    case SampleEncoding::kALaw:
      DecodeEach(src, stride, count, dst, [](const uint8_t* p) { return ALawToLinear(p[0]); });
      return;
    case SampleEncoding::kMuLaw:
      DecodeEach(src, stride, count, dst, [](const uint8_t* p) { return MuLawToLinear(p[0]); });
      return;
  }
}

std::string DescribeSamples(const SourceFormat& f) {
  const std::string bits = std::to_string(f.bits) + " 位";
  std::string text;
  switch (f.tag) {
    case kFormatTagPcm: text = bits + (f.bits == 8 ? "无符号整数" : "整数"); break;
    case kFormatTagIeeeFloat: text = bits + "浮点"; break;
    case kFormatTagALaw: text = bits + " A 律"; break;
    case kFormatTagMuLaw: text = bits + " μ 律"; break;
    default: {
      const char* name = CompressedName(f.tag);
      text = name ? "压缩格式 " + std::string(name) + "（格式标记 " + TagHex(f.tag) + "）"
                  : "未知格式（格式标记 " + TagHex(f.tag) + "）";
      if (f.bits > 0) text += "，" + bits;
    }
  }
  if (f.extensible) text += "（扩展格式）";
  return text;
}

std::string DescribeSamplesInEnglish(const SourceFormat& f) {
  const std::string bits = std::to_string(f.bits) + "-bit";
  std::string text;
  switch (f.tag) {
    case kFormatTagPcm: text = bits + (f.bits == 8 ? " unsigned integer" : " integer"); break;
    case kFormatTagIeeeFloat: text = bits + " float"; break;
    case kFormatTagALaw: text = bits + " A-law"; break;
    case kFormatTagMuLaw: text = bits + " mu-law"; break;
    default: {
      const char* name = CompressedName(f.tag);
      text = name ? "compressed format " + std::string(name) + " (format tag " + TagHex(f.tag) + ")"
                  : "unknown format (format tag " + TagHex(f.tag) + ")";
      if (f.bits > 0) text += ", " + bits;
    }
  }
  if (f.extensible) text += " (extensible form)";
  return text;
}

std::string DescribeFormat(const SourceFormat& f) {
  return DescribeSamples(f) + "，" + std::to_string(f.channels) + " 个声道，" + WithThousands(f.sample_rate) + " Hz";
}

std::string DescribeFormatInEnglish(const SourceFormat& f) {
  return DescribeSamplesInEnglish(f) + ", " + std::to_string(f.channels) + (f.channels == 1 ? " channel, " : " channels, ") +
         WithThousands(f.sample_rate) + " Hz";
}

}  // namespace voxtrel
