// TextGrids (long, short, UTF-8, UTF-16, Latin-1) on arbitrary bytes: the reader either refuses with a
// message and a reason or gives tiers within the label file's limits, whose labels lie on their markers
// (or the ends of the sound); the writer takes what the reader gave, and where no two labels share a span
// the written grid reads back the same.
#include <algorithm>
#include <string_view>

#include "fuzz_support.h"
#include "labels/textgrid_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace voxtrel::labels;
  constexpr int32_t kRate = 11025;
  constexpr int32_t kCount = 3 * kRate;
  const TextGridRead r = LabelsFromTextGrid(std::string_view(reinterpret_cast<const char*>(data), size), kCount, kRate);
  if (!r.labels) {
    FUZZ_CHECK(r.message[0] != '\0' && !r.detail.empty());
    return 0;
  }
  FUZZ_CHECK(r.message[0] == '\0');
  bool shared_span = false;
  for (const Tier& t : r.labels->tiers) {
    FUZZ_CHECK(t.markers.size() <= kTierSlots && t.labels.size() <= kTierSlots);
    FUZZ_CHECK(std::adjacent_find(t.markers.begin(), t.markers.end(), std::greater_equal<>()) == t.markers.end());
    const auto on_marker = [&](int32_t s) {
      return std::binary_search(t.markers.begin(), t.markers.end(), s);
    };
    for (int32_t m : t.markers) FUZZ_CHECK(m >= 0 && m <= kCount);
    for (size_t i = 0; i < t.labels.size(); ++i) {
      const LabelRecord& l = t.labels[i];
      FUZZ_CHECK(l.text.size() <= kLabelTextBytes && l.text.find('\0') == std::string::npos);
      FUZZ_CHECK(0 <= l.start && l.start <= l.end && l.end <= kCount);
      if (l.IsPoint()) {
        FUZZ_CHECK(on_marker(l.start));
      } else {
        FUZZ_CHECK(l.start == 0 || on_marker(l.start));
        FUZZ_CHECK(l.end == kCount || on_marker(l.end));
      }
      if (i > 0 && t.labels[i - 1].start == l.start && t.labels[i - 1].end == l.end) shared_span = true;
    }
  }
  const TextGridWrite w = TextGridFromLabels(*r.labels, kCount, kRate);
  FUZZ_CHECK(w.ok() && w.replaced == 0);
  const TextGridRead back = LabelsFromTextGrid(w.text, kCount, kRate);
  if (!shared_span) FUZZ_CHECK(back.labels && *back.labels == *r.labels);
  return 0;
}
