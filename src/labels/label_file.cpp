#include "labels/label_file.h"

#include <algorithm>
#include <cctype>

#include "labels/label_messages.h"
#include "sound/wav_header.h"
#include "text/atomic_file.h"
#include "text/byte_io.h"
#include "text/regular_file.h"

namespace voxtrel::labels {
namespace {


// Sets the flag but never clears it, so one flag can gather the outcome of all eight counts. A
// count of 25 becomes 20, and −3 becomes 0.
int16_t ClampCount(int16_t n, bool& clamped) {
  if (n >= 0 && n <= kTierSlots) return n;
  clamped = true;
  return n < 0 ? 0 : static_cast<int16_t>(kTierSlots);
}

std::string TextOfField(const std::string& field) {
  const size_t nul = field.find('\0');
  return field.substr(0, std::min(nul == std::string::npos ? field.size() : nul, kLabelTextField - 1));
}

}  // namespace

// Every slot is written, used or not, which keeps the offsets fixed: 16 bytes of counts, 320 of
// markers and 2240 of labels make 2576.
std::vector<uint8_t> WriteLabelFile(const LabelSet& set) {
  ByteWriter<> w;
  // The count is capped like the slot loops below, so it never promises more entries than are
  // written.
  for (const Tier& t : set.tiers) w.I16(static_cast<int16_t>(std::min<size_t>(t.markers.size(), kTierSlots)));
  for (const Tier& t : set.tiers) w.I16(static_cast<int16_t>(std::min<size_t>(t.labels.size(), kTierSlots)));
  for (const Tier& t : set.tiers) {
    for (int i = 0; i < kTierSlots; ++i) w.I32(i < static_cast<int>(t.markers.size()) ? t.markers[i] : 0);
  }
  for (const Tier& t : set.tiers) {
    for (int j = 0; j < kTierSlots; ++j) {
      if (j >= static_cast<int>(t.labels.size())) {
        w.Zeros(kLabelRecordBytes);
        continue;
      }
      const LabelRecord& l = t.labels[static_cast<size_t>(j)];
      w.I32(l.start);
      w.I32(l.end);
      const std::string text = l.text.substr(0, std::min(l.text.size(), kLabelTextField - 1));
      w.Bytes(text.data(), text.size());
      // One byte is held back for the terminator: a 19-byte text is followed by one zero, a
      // 12-byte text by eight.
      w.Zeros(kLabelTextField - text.size());
    }
  }
  return w.Take();
}

LabelFileRead ReadLabelFile(std::span<const uint8_t> bytes) {
  LabelFileRead r;
  ByteReader in(bytes);
  std::array<int16_t, kTierCount> markers{}, labels{};
  for (auto& n : markers) {
    if (!in.I16(n)) return r;
  }
  for (auto& n : labels) {
    if (!in.I16(n)) return r;
  }
  // From here on the read counts as good; missing slots only shorten the tiers.
  r.ok = true;
  r.cut = bytes.size() < kLabelFileBytes;
  r.longer = bytes.size() > kLabelFileBytes;
  for (int t = 0; t < kTierCount; ++t) {
    Tier& tier = r.set.tiers[static_cast<size_t>(t)];
    const int16_t m = ClampCount(markers[static_cast<size_t>(t)], r.counts_clamped);
    for (int i = 0; i < m; ++i) {
      int32_t pos = 0;
      // Each slot is sought by its absolute offset, so a tier with few markers does not displace
      // the next. Slot 3 of t = 2 lies at 16 + 4·43 = 188.
      if (!in.Seek(kMarkerBlockOffset + 4 * static_cast<size_t>(kTierSlots * t + i)) || !in.I32(pos)) break;
      tier.markers.push_back(pos);
    }
    // SegmentAtClick and AddMarker rely on ascending markers, and the file may hold them in
    // another order.
    std::sort(tier.markers.begin(), tier.markers.end());
    const int16_t n = ClampCount(labels[static_cast<size_t>(t)], r.counts_clamped);
    for (int j = 0; j < n; ++j) {
      LabelRecord l;
      std::string field;
      // The record is added only after all its fields were read, so a file cut inside a label
      // leaves no half-filled one.
      if (!in.Seek(kLabelBlockOffset + kLabelRecordBytes * static_cast<size_t>(kTierSlots * t + j)) ||
          !in.I32(l.start) || !in.I32(l.end) || !in.Bytes(kLabelTextField, field)) {
        break;
      }
      l.text = TextOfField(field);
      tier.labels.push_back(std::move(l));
    }
  }
  return r;
}

bool IsWavFileName(const std::string& path) {
  constexpr std::string_view kWav = ".wav";
  if (path.size() < kWav.size()) return false;
  const std::string tail = path.substr(path.size() - kWav.size());
  // The cast matters for GBK paths: std::tolower is undefined for negative char values other than
  // EOF.
  return std::equal(tail.begin(), tail.end(), kWav.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::optional<std::string> LabelFileFor(const std::string& sound_file) {
  if (!IsWavFileName(sound_file)) return std::nullopt;
  return PathWithoutExtension(sound_file) + kLabelFileExtension;
}

const char* SaveLabelsRefusal(const LabelSet& set, const std::string& current_file) {
  // Markers alone decide; a set that holds labels but no marker is refused too.
  if (!set.AnyMarker()) return kNoMarkersToSave;
  if (!IsWavFileName(current_file)) return kSaveSoundFirst;
  return "";
}

LabelLoad LoadLabelsFor(const std::string& sound_file) {
  LabelLoad load;
  const auto path = LabelFileFor(sound_file);
  if (!path) return load;
  load.path = *path;
  const auto bytes = ReadRegularFileBytes(*path);
  if (!bytes) return load;
  load.found = true;
  load.read = ReadLabelFile(*bytes);
  if (load.read.ok) load.set = load.read.set;
  return load;
}

bool SaveLabels(const std::string& path, const LabelSet& set) {
  const std::vector<uint8_t> bytes = WriteLabelFile(set);
  return WriteFileAtomically(path, bytes).ok();
}

std::vector<uint8_t> SegmentWavBytes(std::span<const int16_t> signal, int32_t sample_rate, Segment segment) {
  const int32_t size = static_cast<int32_t>(signal.size());
  const int32_t start = std::clamp(segment.start, 0, size);
  // Clamping the end against the clamped start keeps the bounds of std::clamp in order and makes a
  // reversed segment empty. In a signal of 1000 samples, {900, 1500} gives 100 samples and {500,
  // 200} only a header.
  const int32_t end = std::clamp(segment.end, start, size);
  const auto header = MakeWavHeader(1, sample_rate, end - start);
  std::vector<uint8_t> out(header.begin(), header.end());
  out.reserve(out.size() + 2 * static_cast<size_t>(end - start));
  for (int32_t i = start; i < end; ++i) {
    // Written low byte first: −2 is 0xFFFE and goes out as FE FF.
    const auto u = static_cast<uint16_t>(signal[static_cast<size_t>(i)]);
    out.push_back(static_cast<uint8_t>(u));
    out.push_back(static_cast<uint8_t>(u >> 8));
  }
  return out;
}

}  // namespace voxtrel::labels
