// .bin group files on arbitrary bytes: an accepted file re-encodes to the same bytes, and its report and
// tone-pattern chart are made or refused without reading outside the tables.
#include "fuzz_support.h"
#include "stats/tone_chart.h"
#include "stats/tone_stats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace voxtrel::stats;
  const BinRead read = ReadBin(std::span(data, size));
  FUZZ_CHECK(read.file.has_value() == (read.problem == BinProblem::kNone));
  if (!read.file) return 0;
  const std::vector<uint8_t> bytes = EncodeBin(*read.file);
  FUZZ_CHECK(bytes.size() == size && std::equal(bytes.begin(), bytes.end(), data));
  const ReportResult report = ToneReport(*read.file);
  FUZZ_CHECK(report.text.empty() != report.refusal.empty());
  for (bool swap : {false, true}) {
    const ToneChartResult chart = ToneChartOf(*read.file, swap);
    FUZZ_CHECK(chart.chart.has_value() == chart.refusal.empty());
  }
  return 0;
}
