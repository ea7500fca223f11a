#pragma once
// Formant files (.fmt) and their report Formant.txt.
//
// A .fmt file is a sequence of records, one per saved segment, appended in saving order (little-endian):
//   0   4 bytes  "HEAD"
//   4   i32      48·n + 8, n the number of frames
//   8   i32      start sample of the segment
//   12  n × 48   per frame: f64 F1, B1, F2, B2, F3, B3 (Hz)
// A reader takes n = (value at 4)/48 (integer division); a record occupies 12 + 48·n bytes.
//
// Measuring a record: n = (SelEnd − SelStart)/(SampleRate/100) frames 10 ms apart, frame j at SelStart +
// j·SampleRate/100 of the signal itself; N = SampleRate/50 (at most 512), LpcSpectrum flag 1 order 16,
// PickFormants; missing formants and bandwidths are 0.
//
// Formant.txt, per record (numbered from 1), t0 = (start·100/SampleRate, integer division)·0.01:
//   "\r\n          第%d段：T=%.2f秒--%.2f秒\r\n\r\n" (t0, t0 + n·0.01)
//   "T(秒)     F1(Hz)  B1(Hz)  F2(Hz)  B2(Hz)  F3(Hz)  B3(Hz)  \r\n"
//   per frame "%-7.2f%8d%8d%8d%8d%8d%8d\r\n" (t0 + j·0.01, the six values truncated)

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace voxtrel::vowel {

inline constexpr int kMinFormantSelection = 200;  // samples; a shorter selection saves nothing
inline constexpr size_t kFormantFrameBytes = 48;
inline constexpr size_t kFormantRecordHeadBytes = 12;

struct FormantRecord {
  int32_t start = 0;
  std::vector<std::array<double, 6>> frames;  // F1, B1, F2, B2, F3, B3
};

FormantRecord MeasureFormantRecord(std::span<const int16_t> signal, int32_t sel_start, int32_t sel_end,
                                   int sample_rate, int amplitude_peak);

std::string EncodeFormantRecord(const FormantRecord& record);

struct FormantFile {
  std::vector<FormantRecord> records;  // the whole records, in file order
  // A record with another tag, a negative length or cut short ended the reading: the report stops there
  // with kBadFormantFile. Bytes after the last whole record that do not begin a record are not trailing
  // garbage of a cut file but the same error.
  bool damaged = false;
};

FormantFile DecodeFormantFile(std::string_view bytes);

// UTF-8 with "\r\n" line ends.
std::string FormantReport(const FormantFile& file, int sample_rate);

// Appends the record to the file (or starts the file anew) by writing the whole new file beside it.
enum class SaveResult { kSaved, kCannotCreate, kNoSuchFile, kCannotWrite };
SaveResult SaveFormantRecord(const std::string& path, const FormantRecord& record, bool start_anew);

}  // namespace voxtrel::vowel
