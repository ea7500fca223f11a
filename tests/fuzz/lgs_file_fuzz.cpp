// .lgs duration files on arbitrary bytes: an accepted file holds 1 to 95 values per group, reads back the
// same once written, and reports one mean per group.
#include "fuzz_support.h"
#include "stats/duration_stats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace voxtrel::stats;
  const std::optional<LgsFile> file = ReadLgs(std::span(data, size));
  if (!file) return 0;
  for (const DurationGroup& g : file->groups) {
    FUZZ_CHECK(!g.values.empty() && g.values.size() <= static_cast<size_t>(kDurationSlots));
    FUZZ_CHECK(g.name.size() <= kGroupNameBytes);
  }
  const std::optional<LgsFile> again = ReadLgs(EncodeLgs(*file));
  FUZZ_CHECK(again && again->groups.size() == file->groups.size());
  for (size_t g = 0; g < file->groups.size(); ++g) {
    FUZZ_CHECK(again->groups[g].name == file->groups[g].name);
    FUZZ_CHECK(again->groups[g].values == file->groups[g].values);
  }
  const DurationReportResult r = DurationReport(*file, nullptr);
  FUZZ_CHECK(r.means.size() == file->groups.size() && r.scale >= 1);
  return 0;
}
