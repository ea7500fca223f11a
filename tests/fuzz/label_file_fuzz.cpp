// .lbl files on arbitrary bytes: the reader keeps only whole slots, every count stays within 20 and each
// tier's markers ascend; what it reads writes back as a file of 2576 bytes that reads back the same.
#include <algorithm>

#include "fuzz_support.h"
#include "labels/label_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace voxtrel::labels;
  const LabelFileRead r = ReadLabelFile({data, size});
  if (!r.ok) {
    FUZZ_CHECK(size < 16);
    return 0;
  }
  for (const Tier& t : r.set.tiers) {
    FUZZ_CHECK(t.markers.size() <= kTierSlots && t.labels.size() <= kTierSlots);
    FUZZ_CHECK(std::is_sorted(t.markers.begin(), t.markers.end()));
    for (const LabelRecord& l : t.labels) FUZZ_CHECK(l.text.size() < kLabelTextField && l.text.find('\0') == std::string::npos);
  }
  const auto again = WriteLabelFile(r.set);
  FUZZ_CHECK(again.size() == kLabelFileBytes);
  const LabelFileRead back = ReadLabelFile(again);
  FUZZ_CHECK(back.ok && !back.cut && !back.counts_clamped && back.set == r.set);
  return 0;
}
