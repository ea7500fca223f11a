/*
 * Converts between the bytes of an .ipa file and its samples, items and pitch curve. Reading runs
 * front to back: the header gives the sample count, that count gives the place of the first item,
 * and the first tag that is not an item's ends the items and may open the trailer. Damage behind a
 * valid header is reported in flags while what was read before it is kept. Writing emits the same
 * sections in the same order.
 */
#include "labels/ipa_file.h"

#include <algorithm>
#include <cstring>

#include "labels/label_set.h"
#include "sound/sound_file_reader.h"
#include "sound/wav_header.h"
#include "text/byte_io.h"

namespace voxtrel::labels {
namespace {


constexpr char kRiffTag[4] = {'R', 'I', 'F', 'F'};
constexpr uint8_t kIpaTag[4] = {'I', 'P', 'A', 0};
constexpr size_t kRateOffset = 24;
constexpr size_t kDataSizeOffset = 40;

// Compares four bytes unchecked, so `got` must come from a successful four-byte read.
bool TagIs(const std::string& got, const uint8_t* tag) { return std::memcmp(got.data(), tag, 4) == 0; }

}  // namespace

IpaFile ReadIpaFile(std::span<const uint8_t> bytes, int32_t sample_capacity, int32_t pitch_curve_size) {
  IpaFile f;
  // The length test comes first because the tag and both header fields are read straight from the
  // buffer.
  if (bytes.size() < static_cast<size_t>(kWavHeaderBytes) || std::memcmp(bytes.data(), kRiffTag, 4) != 0) {
    return f;
  }
  const uint32_t rate = LoadLe32(bytes.data() + kRateOffset);
  const uint32_t data_bytes = LoadLe32(bytes.data() + kDataSizeOffset);
  if (rate == 0 || rate > static_cast<uint32_t>(kMaxSampleRate)) {
    f.result = IpaReadResult::kBadRate;
    return f;
  }
  f.result = IpaReadResult::kLoaded;
  f.sample_rate = static_cast<int32_t>(rate);
  f.file_sample_count = data_bytes / 2;
  // Whole samples present behind the header; an odd last byte falls away in the division.
  const size_t held = (bytes.size() - kWavHeaderBytes) / 2;
  const int64_t whole = std::min<int64_t>(f.file_sample_count, static_cast<int64_t>(held));
  f.samples_cut = whole < f.file_sample_count;
  // With D = 2000, all 1000 samples present and room for 600, 600 are kept and samples_dropped is
  // set, but the items are still read.
  const int64_t kept = std::min<int64_t>(whole, std::max(sample_capacity, 0));
  f.samples_dropped = kept < whole;
  f.samples.resize(static_cast<size_t>(kept));
  for (int64_t i = 0; i < kept; ++i) {
    f.samples[static_cast<size_t>(i)] =
        static_cast<int16_t>(LoadLe16(bytes.data() + kWavHeaderBytes + 2 * static_cast<size_t>(i)));
  }
  if (f.samples_cut) return f;

  ByteReader in(bytes);
  // Skips the samples the header counts, not the number kept, so a small store does not shift the
  // items.
  in.Seek(kWavHeaderBytes + 2 * static_cast<size_t>(f.file_sample_count));
  std::string tag;
  // True only while `tag` holds four bytes that are not an item's; the end of the file right after
  // an item leaves it false.
  bool tag_read = false;
  while (in.Bytes(4, tag)) {
    tag_read = true;
    if (!TagIs(tag, kIpaTag)) break;
    tag_read = false;
    std::string field;
    int32_t position = 0;
    if (!in.Bytes(kIpaTextField, field) || !in.I32(position)) {
      f.item_cut = true;
      break;
    }
    // The item is already consumed here, so a full table keeps the reader aligned and the trailer
    // can still be reached.
    if (static_cast<int>(f.items.size()) >= kIpaItemSlots) {
      ++f.items_dropped;
      continue;
    }
    const size_t nul = field.find('\0');
    f.items.push_back({field.substr(0, std::min(nul == std::string::npos ? field.size() : nul, kIpaTextBytes)),
                       position});
  }
  if (tag_read && TagIs(tag, kPitchTrailerTag.data())) {
    int16_t k = 0;
    // The size is checked before the resize, so the float reads below cannot run short: K = 300
    // needs 1200 bytes.
    if (in.I16(k) && k >= 0 && k <= pitch_curve_size && in.remaining() >= 4 * static_cast<size_t>(k)) {
      f.pitch.resize(static_cast<size_t>(k));
      for (float& v : f.pitch) in.F32(v);
      f.pitch_loaded = true;
    } else {
      f.trailer_refused = true;
    }
  }
  return f;
}

std::vector<uint8_t> WriteIpaFile(int32_t sample_rate, std::span<const int16_t> samples,
                                  std::span<const IpaItem> items, std::span<const float> pitch) {
  ByteWriter<> w;
  const auto header = MakeWavHeader(1, sample_rate, static_cast<int32_t>(samples.size()));
  w.Bytes(header.data(), header.size());
  for (int16_t s : samples) w.I16(s);
  for (const IpaItem& item : items) {
    w.Bytes(kIpaTag, 4);
    const std::string text = CutGbkText(item.text, kIpaTextBytes);
    w.Bytes(text.data(), text.size());
    // The text is at most 9 bytes, so at least one zero always ends the field.
    w.Zeros(kIpaTextField - text.size());
    w.I32(item.position);
  }
  if (!pitch.empty()) {
    const std::vector<uint8_t> trailer = MakePitchTrailer(pitch);
    w.Bytes(trailer.data(), trailer.size());
  }
  return w.Take();
}

}  // namespace voxtrel::labels
