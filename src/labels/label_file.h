#pragma once
// The label file: the four tiers of a sound file, kept beside it as NAME.lbl (the sound file's extension
// replaced), 2576 bytes, little-endian:
//
//   0     int16 × 4        marker count of tiers 1–4 (0–20)
//   8     int16 × 4        label count of tiers 1–4 (0–20)
//   16    int32 × 80       marker positions, tier t slot i at 16 + 4·(20t + i)
//   336   28 bytes × 80    labels, tier t slot j at 336 + 28·(20t + j): int32 Start, int32 End, 20 bytes of
//                          text ending in a zero byte
//
// Slots past a count are written as zeros, and so are the bytes behind a text.
// Reading: a count outside 0–20 is taken as 20 or 0 (and said so); a file cut short keeps the markers and
// labels whose slots are whole and needs its two count blocks; a text is cut at its terminator, or at
// 19 bytes when its 20 hold none. Markers are sorted ascending, as the editor keeps them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "labels/label_set.h"

namespace voxtrel::labels {

inline constexpr size_t kLabelFileBytes = 2576;
inline constexpr size_t kMarkerBlockOffset = 16;
inline constexpr size_t kLabelBlockOffset = 336;
inline constexpr size_t kLabelRecordBytes = 28;
inline constexpr size_t kLabelTextField = 20;
inline constexpr char kLabelFileExtension[] = ".lbl";

std::vector<uint8_t> WriteLabelFile(const LabelSet& set);

struct LabelFileRead {
  bool ok = false;               // false: not even the counts are whole; set is empty
  LabelSet set;
  bool cut = false;              // shorter than 2576 bytes: what was whole is in set
  bool counts_clamped = false;   // a count lay outside 0–20
  bool longer = false;           // bytes beyond 2576 (not read)
};
LabelFileRead ReadLabelFile(std::span<const uint8_t> bytes);

// "x.wav", in any case of its letters.
bool IsWavFileName(const std::string& path);
// The label file of a sound file: its extension replaced ("a.b/x.wav" → "a.b/x.lbl"); nothing for a
// file that is not a WAV file, whose labels would belong to another file of the same name.
std::optional<std::string> LabelFileFor(const std::string& sound_file);

// "保存标志": the refusal, or "" when saving may go ahead for current_file (the sound file last opened
// or saved; empty for a recording never saved).
const char* SaveLabelsRefusal(const LabelSet& set, const std::string& current_file);

// Loads the labels of a sound file: an empty set when it has none (or when its file is refused).
struct LabelLoad {
  LabelSet set;
  std::string path;   // the label file looked at, empty when none applies
  bool found = false;
  LabelFileRead read;
};
LabelLoad LoadLabelsFor(const std::string& sound_file);
// Saves by way of a new file renamed over the old one; false (old file kept) when it cannot be written.
bool SaveLabels(const std::string& path, const LabelSet& set);

// A stretch of the signal as a mono 16-bit WAV file; the stretch is kept inside the signal.
std::vector<uint8_t> SegmentWavBytes(std::span<const int16_t> signal, int32_t sample_rate, Segment segment);

}  // namespace voxtrel::labels
