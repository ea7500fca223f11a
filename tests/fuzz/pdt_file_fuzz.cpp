// .pdt pitch data files on arbitrary bytes: the whole records read back re-encode to the start of the
// input, and the report of them is written whatever the periods hold.
#include <cstring>

#include "fuzz_support.h"
#include "stats/pitch_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace voxtrel::stats;
  const PdtContents c = ReadPdt(std::span(data, size));
  size_t at = 0;
  for (const PitchRecord& r : c.records) {
    const std::vector<uint8_t> bytes = EncodePitchRecord(r);
    FUZZ_CHECK(at + bytes.size() <= size);
    FUZZ_CHECK(std::memcmp(bytes.data(), data + at, bytes.size()) == 0);
    at += bytes.size();
  }
  FUZZ_CHECK(c.bad_record == (at != size));
  const std::string text = PitchReport(c, 11025);
  FUZZ_CHECK(c.records.empty() || !text.empty());
  return 0;
}
