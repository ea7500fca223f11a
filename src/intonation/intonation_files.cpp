/*
 * Converts intonation records and training ranges to and from their fixed binary layouts, and
 * reads and writes the files that hold them. The encode and decode functions work on bytes in
 * memory; the path functions check the file type, read a bounded number of bytes and leave
 * validation to the decoders. Appending decodes the old file first and edits its bytes only if
 * that succeeds. MakeTrainingDraft turns an analysis into a training file in memory, which reaches
 * the disk through a separate call to WriteTrainingFile.
 */
#include "intonation/intonation_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>

#include "dsp/semitones.h"
#include "intonation/intonation_messages.h"
#include "text/atomic_file.h"
#include "text/byte_io.h"

namespace voxtrel {
namespace {

// A training width never exceeds this; the smallest width starts from it.
constexpr float kWidestTrainingSt = 30.0f;

// Arrays are written at full capacity with no length before them, unused slots included, which is
// what keeps the encoded sizes constant.
class Writer : public ByteWriter<> {
 public:
  template <typename T, size_t N>
  void I16s(const std::array<T, N>& a) {
    for (T v : a) I16(v);
  }
  template <size_t N>
  void F32s(const std::array<float, N>& a) {
    for (float v : a) F32(v);
  }
};

// Reads fields in order; the caller has checked that the bytes hold them all.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> in) : in_(in) {}
  // A read past the end gives zero instead of an error, so a short input would pass as data if the
  // decoders did not compare sizes first.
  int16_t I16() { return in_.I16().value_or(0); }
  float F32() { return in_.F32().value_or(0.0f); }
  template <size_t N>
  void I16s(std::array<int16_t, N>& a) {
    for (int16_t& v : a) v = I16();
  }
  template <size_t N>
  void F32s(std::array<float, N>& a) {
    for (float& v : a) v = F32();
  }
  size_t pos() const { return in_.position(); }

 private:
  ByteReader in_;
};

// Low byte first: 03 00 gives 3. The result is signed, so FF FF gives -1 and fails the callers'
// count < 1 test. Needs at least two bytes.
int16_t CountAt(std::span<const uint8_t> bytes) {
  return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
}

// The whole file, or nothing when it cannot be opened. Reads at most `limit` bytes (plus one, so that a
// longer file shows as longer).
std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path, size_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes;
  char buffer[4096];
  // Whole 4096-byte chunks are added, so the result can pass `limit` by up to 4096 bytes. Callers
  // compare the size with the limit and must not expect a cut at it.
  while (in && bytes.size() <= limit) {
    in.read(buffer, sizeof buffer);
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
  }
  // Reaching the end of the file also stops the loop but does not set bad(), so only a real read
  // error gives nothing.
  if (in.bad()) return std::nullopt;
  return bytes;
}

// Any failure of stat counts as a missing file and returns true; false means that something other
// than a regular file, such as a directory, is there.
bool IsRegularFileOrMissing(const std::string& path, bool& exists) {
  struct stat st {};
  exists = ::stat(path.c_str(), &st) == 0;
  return !exists || S_ISREG(st.st_mode);
}

// A file of more records than it counts is still read (its count decides); this many bytes are enough to
// see any count and tell a file that is far too long.
constexpr size_t kItnReadLimit = kItnCountBytes + kIntonationRecordBytes * 64;

}  // namespace

// The order of these calls is the file format and must match DecodeRecord. The sizes add up to 10
// bytes of leading fields, 184 of int16 arrays, 384 of segment floats and 1560 + 1080 + 780 of
// contours, 3998 in all.
std::vector<uint8_t> EncodeRecord(const IntonationRecord& r) {
  Writer w;
  w.I16(r.segment_count);
  w.I16(r.bound_count);
  w.I16(r.reserved_short);
  w.F32(r.reserved_float);
  w.I16s(r.segment_syllables);
  w.I16s(r.segment_bounds);
  w.I16s(r.voicing_onsets);
  w.I16s(r.syllable_bounds);
  w.F32s(r.high_hz);
  w.F32s(r.low_hz);
  w.F32s(r.max_f0);
  w.F32s(r.min_f0);
  w.F32s(r.high_st);
  w.F32s(r.low_st);
  for (const auto& c : r.contour13) w.F32s(c);
  for (const auto& c : r.voiced_contour9) w.F32s(c);
  for (const auto& c : r.contour_offsets) w.I16s(c);
  return std::move(w.bytes());
}

std::optional<IntonationRecord> DecodeRecord(std::span<const uint8_t> bytes) {
  if (bytes.size() != kIntonationRecordBytes) return std::nullopt;
  Reader in(bytes);
  IntonationRecord r;
  r.segment_count = in.I16();
  r.bound_count = in.I16();
  // Both counts are checked because later loops index with them: G = 15 still leaves room for the
  // bound at index 15. The other fields are taken as stored, without a range check.
  if (r.segment_count < 1 || r.segment_count > kMaxSegments) return std::nullopt;
  if (r.bound_count < 2 || r.bound_count > kSyllableBoundCapacity) return std::nullopt;
  r.reserved_short = in.I16();
  r.reserved_float = in.F32();
  in.I16s(r.segment_syllables);
  in.I16s(r.segment_bounds);
  in.I16s(r.voicing_onsets);
  in.I16s(r.syllable_bounds);
  in.F32s(r.high_hz);
  in.F32s(r.low_hz);
  in.F32s(r.max_f0);
  in.F32s(r.min_f0);
  in.F32s(r.high_st);
  in.F32s(r.low_st);
  for (auto& c : r.contour13) in.F32s(c);
  for (auto& c : r.voiced_contour9) in.F32s(c);
  for (auto& c : r.contour_offsets) in.I16s(c);
  return r;
}

ItnContents DecodeItn(std::span<const uint8_t> bytes) {
  ItnContents out;
  out.status = FileRead::kFormat;
  // The length test comes first because the subtraction is unsigned and would wrap for fewer than
  // two bytes. Two records make 2 + 2 · 3998 = 7998 bytes, which passes.
  if (bytes.size() < kItnCountBytes || (bytes.size() - kItnCountBytes) % kIntonationRecordBytes != 0) return out;
  const int count = CountAt(bytes);
  if (count < 1 || count > kMaxItnRecords) return out;
  // Extra records are accepted but missing ones are not: a count of 3 needs 11996 bytes, so 7998
  // are refused.
  if (kItnCountBytes + static_cast<size_t>(count) * kIntonationRecordBytes > bytes.size()) return out;
  for (int k = 0; k < count; ++k) {
    const std::optional<IntonationRecord> r =
        DecodeRecord(bytes.subspan(kItnCountBytes + static_cast<size_t>(k) * kIntonationRecordBytes, kIntonationRecordBytes));
    if (!r) {
      // One bad record refuses the file, so the records decoded before it are dropped as well.
      out.records.clear();
      return out;
    }
    out.records.push_back(*r);
  }
  out.status = FileRead::kOk;
  return out;
}

std::vector<uint8_t> EncodeItn(std::span<const IntonationRecord> records) {
  Writer w;
  w.I16(static_cast<int16_t>(records.size()));
  std::vector<uint8_t> bytes = std::move(w.bytes());
  for (const IntonationRecord& r : records) {
    const std::vector<uint8_t> one = EncodeRecord(r);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}

ItnContents ReadItnFile(const std::string& path) {
  bool exists = false;
  if (!IsRegularFileOrMissing(path, exists) || !exists) return {FileRead::kMissing, {}};
  const std::optional<std::vector<uint8_t>> bytes = ReadBytes(path, kItnReadLimit);
  if (!bytes) return {FileRead::kMissing, {}};
  if (bytes->size() > kItnReadLimit) {
    // Far longer than any count can need: read the counted records only, after checking the size.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {FileRead::kMissing, {}};
    const size_t size = static_cast<size_t>(st.st_size);
    // The buffer holds just the start of such a file, so the record-size rule is tested on the
    // size from stat.
    if ((size - kItnCountBytes) % kIntonationRecordBytes != 0) return {FileRead::kFormat, {}};
    std::vector<uint8_t> head(bytes->begin(), bytes->begin() + kItnReadLimit);
    const int count = CountAt(head);
    if (count < 1 || count > kMaxItnRecords) return {FileRead::kFormat, {}};
    // Cutting to the counted records, at most 19992 bytes, gives DecodeItn a whole number of
    // records to check.
    head.resize(kItnCountBytes + static_cast<size_t>(count) * kIntonationRecordBytes);
    return DecodeItn(head);
  }
  return DecodeItn(*bytes);
}

ItnSaveResult AppendRecordToItn(const std::string& path, const IntonationRecord& record) {
  ItnSaveResult result;
  bool exists = false;
  if (!IsRegularFileOrMissing(path, exists)) return {ItnSave::kCannotWrite, 0};
  std::vector<uint8_t> bytes;
  if (exists) {
    std::optional<std::vector<uint8_t>> old = ReadBytes(path, kItnReadLimit);
    if (!old) return {ItnSave::kCannotWrite, 0};
    // Beyond the limit the buffer may lack the end of the file, and writing it back would lose
    // those bytes.
    if (old->size() > kItnReadLimit) return {ItnSave::kFormat, 0};
    const ItnContents contents = DecodeItn(*old);
    if (contents.status != FileRead::kOk) return {ItnSave::kFormat, 0};
    const int count = static_cast<int>(contents.records.size());
    if (count >= kMaxItnRecords) return {ItnSave::kFull, count};
    // The new record goes right after the counted ones; bytes past them stay behind it.
    const size_t counted_end = kItnCountBytes + static_cast<size_t>(count) * kIntonationRecordBytes;
    const std::vector<uint8_t> one = EncodeRecord(record);
    bytes = *old;
    // With two counted records the new one goes in at byte 7998, and any bytes from there on move
    // back by 3998.
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(counted_end), one.begin(), one.end());
    const uint16_t next = static_cast<uint16_t>(count + 1);
    bytes[0] = static_cast<uint8_t>(next);
    bytes[1] = static_cast<uint8_t>(next >> 8);
    result.count = count + 1;
  } else {
    bytes = EncodeItn(std::span<const IntonationRecord>(&record, 1));
    result.count = 1;
  }
  if (!WriteFileAtomically(path, std::span<const uint8_t>(bytes)).ok()) return {ItnSave::kCannotWrite, 0};
  return result;
}

// Two bytes of count and three arrays of 16 floats make 2 + 3 · 64 = 194 bytes.
std::vector<uint8_t> EncodeTraining(const TrainingFile& f) {
  Writer w;
  w.I16(f.segment_count);
  w.F32s(f.high_st);
  w.F32s(f.low_st);
  w.F32s(f.width);
  return std::move(w.bytes());
}

std::optional<TrainingFile> DecodeTraining(std::span<const uint8_t> bytes) {
  if (bytes.size() != kTrainingFileBytes) return std::nullopt;
  Reader in(bytes);
  TrainingFile f;
  f.segment_count = in.I16();
  // A count of 0 has no mean width; more than 15 does not fit the arrays.
  if (f.segment_count < 1 || f.segment_count > kMaxSegments) return std::nullopt;
  in.F32s(f.high_st);
  in.F32s(f.low_st);
  in.F32s(f.width);
  return f;
}

TrainingContents ReadTrainingFile(const std::string& path) {
  bool exists = false;
  if (!IsRegularFileOrMissing(path, exists) || !exists) return {FileRead::kMissing, {}};
  // A longer file comes back with more than 194 bytes, so the exact size test in DecodeTraining
  // refuses it.
  const std::optional<std::vector<uint8_t>> bytes = ReadBytes(path, kTrainingFileBytes);
  if (!bytes) return {FileRead::kMissing, {}};
  const std::optional<TrainingFile> f = DecodeTraining(*bytes);
  if (!f) return {FileRead::kFormat, {}};
  return {FileRead::kOk, *f};
}

bool WriteTrainingFile(const std::string& path, const TrainingFile& file) {
  return WriteFileAtomically(path, std::span<const uint8_t>(EncodeTraining(file))).ok();
}

TrainingRange TrainingRangeOf(const TrainingFile& f) {
  TrainingRange r;
  const int g = std::clamp<int>(f.segment_count, 0, kMaxSegments);
  if (g == 0) return r;
  // The starting values also act as limits: widths 8, 12 and 10 give 12, 10 and 8, but a single
  // width of 35 gives 35, 35 and a smallest of 30.
  float largest = 0.0f, smallest = kWidestTrainingSt, sum = 0.0f;
  for (int i = 0; i < g; ++i) {
    const float w = f.width[static_cast<size_t>(i)];
    largest = std::max(largest, w);
    smallest = std::min(smallest, w);
    sum += w;
  }
  r.largest = largest;
  r.mean = sum / static_cast<float>(g);
  r.smallest = smallest;
  return r;
}

std::string TrainingRangeMessage(const TrainingRange& range) {
  char text[256];
  std::snprintf(text, sizeof text, intonation_text::kTrainingValues, range.largest, range.mean, range.smallest);
  return text;
}

TrainingDraft MakeTrainingDraft(const IntonationRecord& record) {
  TrainingDraft d;
  d.record = record;
  const int g = std::clamp<int>(record.segment_count, 0, kMaxSegments);
  d.file.segment_count = static_cast<int16_t>(g);
  for (int s = 0; s < g; ++s) {
    const size_t i = static_cast<size_t>(s);
    const double high = HzToSemitone(record.max_f0[i]);
    const double low = HzToSemitone(record.min_f0[i]);
    const double width = high - low;
    d.record.high_st[i] = StoredFloat(high);
    d.record.low_st[i] = StoredFloat(low);
    // The hertz range is the same pair of extremes, so that hertz and semitones name one range.
    d.record.high_hz[i] = record.max_f0[i];
    d.record.low_hz[i] = record.min_f0[i];
    d.file.high_st[i] = StoredFloat(high);
    d.file.low_st[i] = StoredFloat(low);
    d.file.width[i] = StoredFloat(width);
    char text[256];
    std::snprintf(text, sizeof text, intonation_text::kTrainingSegment, s + 1, high, low, width);
    d.messages.push_back(text);
    // The test uses the unrounded width, and exactly 6 passes. Extremes of 200 and 100 Hz are 12
    // semitones apart and pass; 120 and 100 Hz are about 3.2 apart and stop the draft, with
    // `accepted` still false and the later segments not converted.
    if (width < kLeastTrainingSegmentSt) {
      d.messages.push_back(intonation_text::kTrainingTooNarrow);
      return d;
    }
  }
  // A record without segments is not accepted, though no message says so.
  d.accepted = g > 0;
  return d;
}

}  // namespace voxtrel
