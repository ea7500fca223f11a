#pragma once
// IPA files (.ipa): a mono WAV file followed by its IPA items and the optional pitch trailer.
//
//   0        44 bytes            WAV header; the rate at offset 24, the data size D at offset 40
//   44       2·(D/2) bytes       the samples, signed 16-bit
//   then     18 bytes per item   "IPA\0", 10 bytes of text ending in a zero byte, int32 sample position
//   then     6 + 4·K (optional)  "PCH\0", int16 K, K floats: the pitch curve from column 0
//
// Reading (nothing here touches the workspace; the caller moves an accepted file in):
//   - a file shorter than its header, or whose first four bytes are not "RIFF", is not an IPA file;
//   - a rate of 0 (or above 192,000 Hz) is refused;
//   - of the D/2 samples, those the store holds are loaded (sample_capacity); the rest are passed over
//     and said so; a file cut inside its samples keeps the whole samples and has no items;
//   - items are read while the next 4 bytes are "IPA\0" and the 14 behind them are whole; at most 80
//     are kept (the rest are counted); a text is cut at its terminator, or at 9 bytes;
//   - the trailer is taken when K is 0 … the pitch curve's size and its K floats are whole; else the file
//     counts as having none, and the pitch curve is all "not computed".

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace voxtrel::labels {

inline constexpr int kIpaItemSlots = 80;
inline constexpr size_t kIpaTextField = 10;
inline constexpr size_t kIpaItemBytes = 18;
inline constexpr size_t kIpaTextBytes = kIpaTextField - 1;

struct IpaItem {
  std::string text;  // file bytes (GBK with the IPA codes), no terminator
  int32_t position = 0;
  friend bool operator==(const IpaItem&, const IpaItem&) = default;
};

enum class IpaReadResult {
  kLoaded,
  kNotRiff,    // the command ends silently
  kBadRate,
};

struct IpaFile {
  IpaReadResult result = IpaReadResult::kNotRiff;
  int32_t sample_rate = 0;
  int64_t file_sample_count = 0;   // D/2
  std::vector<int16_t> samples;    // at most sample_capacity
  bool samples_cut = false;        // the file ends inside its samples
  bool samples_dropped = false;    // more samples than the store holds
  std::vector<IpaItem> items;
  int64_t items_dropped = 0;       // whole items beyond the 80 of the table
  bool item_cut = false;           // the file ends inside an item
  bool pitch_loaded = false;
  std::vector<float> pitch;        // K values when pitch_loaded
  bool trailer_refused = false;    // a "PCH\0" trailer whose K or values did not fit
};

IpaFile ReadIpaFile(std::span<const uint8_t> bytes, int32_t sample_capacity, int32_t pitch_curve_size);

// The file of a signal with its items (texts cut to 9 bytes) and, when pitch is not empty, the trailer.
std::vector<uint8_t> WriteIpaFile(int32_t sample_rate, std::span<const int16_t> samples,
                                  std::span<const IpaItem> items, std::span<const float> pitch);

}  // namespace voxtrel::labels
