#pragma once
// The intonation data files.
//
// .itn: int16 record count (1 ... 5), then that many IntonationRecords of 3998 bytes; the size is
// 2 + 3998·k with k ≥ count (records past the count are kept but not read).
// .tnr (194 bytes): int16 G (1 ... 15), then float32[16] high, low and width (= high − low) of each
// segment, in semitones.
// Every reader checks sizes and counts against the bytes before trusting them; a file cut anywhere is
// refused. Every writer replaces the file whole (WriteFileAtomically).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "intonation/intonation_record.h"
#include "intonation/pitch_range.h"

namespace voxtrel {

inline constexpr int kMaxItnRecords = 5;
inline constexpr size_t kItnCountBytes = 2;
inline constexpr size_t kTrainingFileBytes = 194;
// A training segment narrower than this cannot serve as a reference range.
inline constexpr double kLeastTrainingSegmentSt = 6.0;

std::vector<uint8_t> EncodeRecord(const IntonationRecord& record);
// Nothing unless `bytes` holds exactly one record whose G (1 ... 15) and B (2 ... 30) fit the arrays.
std::optional<IntonationRecord> DecodeRecord(std::span<const uint8_t> bytes);

enum class FileRead { kOk, kMissing, kFormat };

struct ItnContents {
  FileRead status = FileRead::kOk;
  std::vector<IntonationRecord> records;
};
ItnContents DecodeItn(std::span<const uint8_t> bytes);
std::vector<uint8_t> EncodeItn(std::span<const IntonationRecord> records);
// "数据文件不存在！" for kMissing, "文件格式错误！" for kFormat.
ItnContents ReadItnFile(const std::string& path);

enum class ItnSave { kSaved, kFull, kFormat, kCannotWrite };
struct ItnSaveResult {
  ItnSave status = ItnSave::kSaved;
  int count = 0;  // records in the file afterwards
};
// Appends `record` to the file (creating it with one record); a file already holding 5 records, or one that
// is not an intonation file, is left byte for byte as it was.
ItnSaveResult AppendRecordToItn(const std::string& path, const IntonationRecord& record);

struct TrainingFile {
  int16_t segment_count = 0;
  SegmentFloats high_st{}, low_st{}, width{};
};
std::vector<uint8_t> EncodeTraining(const TrainingFile& file);
// Nothing unless `bytes` is 194 long with G of 1 ... 15.
std::optional<TrainingFile> DecodeTraining(std::span<const uint8_t> bytes);
struct TrainingContents {
  FileRead status = FileRead::kOk;
  TrainingFile file;
};
TrainingContents ReadTrainingFile(const std::string& path);
bool WriteTrainingFile(const std::string& path, const TrainingFile& file);
// Largest (at least 0), mean and smallest (at most 30) of the first G widths.
TrainingRange TrainingRangeOf(const TrainingFile& file);
// "此人调域的高、中、低参考值：…（半音调）".
std::string TrainingRangeMessage(const TrainingRange& range);

// Making a training file from the current analysis: each segment's extremes in semitones become its range
// (the semitone and the hertz values both, so that the record stays one range), with a message per segment;
// a segment narrower than 6 semitones stops it ("段频域太低，不宜作为训练调域值"), after its own message.
struct TrainingDraft {
  std::vector<std::string> messages;
  bool accepted = false;
  TrainingFile file;          // what to write when accepted
  IntonationRecord record;    // the analysis with the replaced ranges (up to the segment that stopped it)
};
TrainingDraft MakeTrainingDraft(const IntonationRecord& record);

}  // namespace voxtrel
