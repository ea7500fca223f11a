// .itn data files on arbitrary bytes: an accepted file has a size of 2 + 3998·k with k at least its count of
// 1 … 5, every record's G and B fit the arrays and re-encode to its own bytes; the report, the average and
// the plot offsets of whatever it holds are computed without fault.
#include <cstring>

#include "intonation/intonation_files.h"
#include "intonation/intonation_report.h"
#include "intonation/segments.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace voxtrel;
  const ItnContents c = DecodeItn(std::span<const uint8_t>(data, size));
  if (c.status != FileRead::kOk) {
    FUZZ_CHECK(c.records.empty());
    return 0;
  }
  FUZZ_CHECK((size - 2) % kIntonationRecordBytes == 0);
  const size_t count = static_cast<size_t>(data[0] | data[1] << 8);
  FUZZ_CHECK(count == c.records.size() && count >= 1 && count <= 5);
  FUZZ_CHECK(size >= 2 + count * kIntonationRecordBytes);
  for (size_t k = 0; k < count; ++k) {
    const IntonationRecord& r = c.records[k];
    FUZZ_CHECK(r.segment_count >= 1 && r.segment_count <= kMaxSegments);
    FUZZ_CHECK(r.bound_count >= 2 && r.bound_count <= kSyllableBoundCapacity);
    const std::vector<uint8_t> again = EncodeRecord(r);
    FUZZ_CHECK(std::memcmp(again.data(), data + 2 + k * kIntonationRecordBytes, kIntonationRecordBytes) == 0);
  }
  IntonationRecord average;
  const bool comparable = RecordsComparable(c.records);
  if (comparable) average = AverageRecords(c.records);
  const std::string text = IntonationReportText(c.records, comparable ? &average : nullptr);
  FUZZ_CHECK(!text.empty());
  IntonationRecord last = c.records.back();
  UpdateSegmentSyllables(last);
  UpdateContourOffsets(last);
  return 0;
}
