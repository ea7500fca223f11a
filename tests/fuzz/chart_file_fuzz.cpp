// .vch files on arbitrary bytes: a file is refused or read whole; what is read holds at most 199 points, a
// Bark chart's points carry no F3, and the points write back in the file's layout.
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "vowel/chart_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace voxtrel::vowel;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto file = DecodeChartFile(bytes);
  if (!file) return 0;
  FUZZ_CHECK(file->points.size() <= static_cast<size_t>(kMaxChartPoints));
  const bool bark = file->coordinates == Coordinates::kRelativeBark;
  for (const ChartPoint& p : file->points) FUZZ_CHECK(!bark || (p.f3 == 0 && p.x3 == 0));
  VowelChart chart;
  LoadChartFile(chart, *file, true);
  const std::string again = EncodeChartFile(chart, file->coordinates);
  const size_t record = bark ? kBarkPointBytes : kHertzPointBytes;
  FUZZ_CHECK(again.size() == (bark ? 6u : 2u) + record * file->points.size());
  FUZZ_CHECK(again.size() <= size || file->points.empty());
  (void)ChartReport(*file);
  return 0;
}
