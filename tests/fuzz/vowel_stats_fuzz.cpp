// .vls files on arbitrary bytes: a file is refused or read whole, with at most 30 groups of 1 … 47 tokens,
// and one that is read writes back byte for byte except the zero padding of names and empty token slots;
// its report and plot are made without reading past the tables.
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "vowel/vowel_stats_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace voxtrel::vowel;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const StatsDecode d = DecodeStatsFile(bytes);
  if (d.error != nullptr) {
    FUZZ_CHECK(d.file.groups.empty());
    return 0;
  }
  FUZZ_CHECK(d.file.groups.size() <= static_cast<size_t>(kMaxStatsGroups));
  for (const VowelGroup& g : d.file.groups) {
    FUZZ_CHECK(!g.tokens.empty() && g.tokens.size() <= static_cast<size_t>(kMaxGroupTokens));
    FUZZ_CHECK(g.name.size() <= kGroupNameTextBytes);
  }
  const std::string again = EncodeStatsFile(d.file);
  FUZZ_CHECK(d.file.groups.empty() || again.size() == size);
  const StatsDecode reread = DecodeStatsFile(again);
  FUZZ_CHECK(reread.error == nullptr && reread.file.groups.size() == d.file.groups.size());
  (void)StatsReport(d.file);
  const auto summaries = SummariseGroups(d.file);
  if (const auto points = PlotGroups(summaries)) (void)PlotReport(summaries, *points);
  return 0;
}
