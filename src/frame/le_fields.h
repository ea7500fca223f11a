#pragma once
// The 64-bit float fields of the frame files, on top of the statistics files' bounded byte reader.

#include <bit>
#include <cstdint>

#include "stats/byte_io.h"

namespace voxtrel::frame {

inline bool ReadF64(stats::ByteReader& r, double& v) {
  uint32_t lo = 0, hi = 0;
  if (r.remaining() < 8 || !r.U32(lo) || !r.U32(hi)) return false;
  v = std::bit_cast<double>(uint64_t{hi} << 32 | lo);
  return true;
}

inline void WriteF64(stats::ByteWriter& w, double v) {
  const auto u = std::bit_cast<uint64_t>(v);
  w.U32(static_cast<uint32_t>(u));
  w.U32(static_cast<uint32_t>(u >> 32));
}

}  // namespace voxtrel::frame
