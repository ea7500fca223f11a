#include "vowel/formant_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "dsp/fft.h"
#include "dsp/formants.h"
#include "dsp/lpc.h"
#include "dsp/spectral_context.h"
#include "text/atomic_file.h"
#include "text/byte_io.h"
#include "text/regular_file.h"
#include "vowel/file_store.h"

namespace voxtrel::vowel {

namespace {
constexpr char kTag[] = "HEAD";
constexpr int kFramesPerSecond = 100;
constexpr int kFrameDivisor = 50;  // N = SampleRate/50: 20 ms
constexpr int kLpcOrder = 16;
constexpr int kPreEmphasisFlag = 1;
constexpr int32_t kLengthExtra = 8;  // the length field counts itself and the start field

// A value of the report truncated toward zero, as the integer columns print it.
int Truncated(double v) {
  // std::clamp returns NaN unchanged and converting NaN to int is undefined, so it is caught
  // first. The clamp does the same for values beyond int: 1234.9 gives 1234, 1e12 gives
  // 2147483647.
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}
}  // namespace

FormantRecord MeasureFormantRecord(std::span<const int16_t> signal, int32_t sel_start, int32_t sel_end,
                                   int sample_rate, int amplitude_peak) {
  FormantRecord record;
  record.start = sel_start;
  const int step = sample_rate / kFramesPerSecond;
  // A rate below 100 Hz makes the step 0, which the next division could not take. The record then
  // keeps its start but has no frames.
  if (step <= 0 || sel_end <= sel_start) return record;
  InitSpectralTables();
  const int64_t n = (int64_t{sel_end} - sel_start) / step;
  const int frame_length = std::clamp(sample_rate / kFrameDivisor, 1, kSpectrumFrameSize);
  SpectralContext context;  // rectangular frame: the LPC spectrum reads no window
  context.sample_rate = sample_rate;
  context.amplitude_peak = amplitude_peak;
  std::array<double, kSpectrumBins> spectrum{};
  record.frames.reserve(static_cast<size_t>(n));
  for (int64_t j = 0; j < n; ++j) {
    // Multiplying before dividing stops rounding from adding up: at 11025 Hz frame 100 starts
    // 11025 samples in, where 100 steps of 110 would give 11000.
    const int64_t start = sel_start + j * sample_rate / kFramesPerSecond;
    LpcSpectrum(context, signal, spectrum, frame_length, static_cast<int>(start), kPreEmphasisFlag, kLpcOrder);
    const Formants f = PickFormants(spectrum, sample_rate);
    std::array<double, 6> row{};
    for (int k = 0; k < 3 && k < f.count; ++k) {
      row[static_cast<size_t>(2 * k)] = f.frequency[static_cast<size_t>(k)];
      row[static_cast<size_t>(2 * k + 1)] = f.bandwidth[static_cast<size_t>(k)];
    }
    record.frames.push_back(row);
  }
  return record;
}

std::string EncodeFormantRecord(const FormantRecord& record) {
  ByteWriter<std::string> w;
  w.Bytes(std::string_view(kTag, 4));
  // Two frames give 2·48 + 8 = 104; the decoder's 104/48 drops the extra 8 and gets 2 back.
  w.I32(static_cast<int32_t>(kFormantFrameBytes * record.frames.size()) + kLengthExtra);
  w.I32(record.start);
  for (const auto& frame : record.frames) {
    for (double v : frame) w.F64(v);
  }
  return w.Take();
}

FormantFile DecodeFormantFile(std::string_view bytes) {
  FormantFile file;
  ByteReader r(bytes);
  while (r.remaining() > 0) {
    const auto tag = r.Bytes(4);
    const auto length = r.I32();
    const auto start = r.I32();
    // The tests for missing values stand before those that use them, so a head cut short ends the
    // reading without touching an empty optional. Records already decoded stay in the result.
    if (!tag || *tag != std::string_view(kTag, 4) || !length || !start || *length < 0) {
      file.damaged = true;
      break;
    }
    const auto n = static_cast<size_t>(*length) / kFormantFrameBytes;
    // Checked before the resize, so a false length cannot ask for more frames than the bytes hold,
    // and the F64 reads below can be used without a test.
    if (!r.Has(n * kFormantFrameBytes)) {
      file.damaged = true;
      break;
    }
    FormantRecord record;
    record.start = *start;
    record.frames.resize(n);
    for (auto& frame : record.frames) {
      for (double& v : frame) v = *r.F64();
    }
    file.records.push_back(std::move(record));
  }
  return file;
}

std::string FormantReport(const FormantFile& file, int sample_rate) {
  std::string out;
  char line[256];
  if (sample_rate <= 0) return out;
  int number = 0;
  for (const FormantRecord& record : file.records) {
    ++number;
    // The 64-bit product holds for any start sample. At 8000 Hz a start of 1000 gives 100000/8000
    // = 12, so 0.12 s.
    const double t0 = static_cast<double>(int64_t{record.start} * 100 / sample_rate) * 0.01;
    const auto n = static_cast<double>(record.frames.size());
    std::snprintf(line, sizeof line, "\r\n          第%d段：T=%.2f秒--%.2f秒\r\n\r\n", number, t0, t0 + n * 0.01);
    out += line;
    out += "T(秒)     F1(Hz)  B1(Hz)  F2(Hz)  B2(Hz)  F3(Hz)  B3(Hz)  \r\n";
    for (size_t j = 0; j < record.frames.size(); ++j) {
      const auto& f = record.frames[j];
      std::snprintf(line, sizeof line, "%-7.2f%8d%8d%8d%8d%8d%8d\r\n", t0 + static_cast<double>(j) * 0.01,
                    Truncated(f[0]), Truncated(f[1]), Truncated(f[2]), Truncated(f[3]), Truncated(f[4]),
                    Truncated(f[5]));
      out += line;
    }
  }
  return out;
}

SaveResult SaveFormantRecord(const std::string& path, const FormantRecord& record, bool start_anew) {
  std::string bytes;
  if (!start_anew) {
    const std::optional<std::string> old = ReadRegularFile(path, kLargestDataFileBytes).bytes;
    if (!old) return SaveResult::kNoSuchFile;
    bytes = *old;  // kept byte for byte, whatever it holds
  }
  bytes += EncodeFormantRecord(record);
  if (!WriteFileAtomically(path, bytes).ok()) return start_anew ? SaveResult::kCannotCreate : SaveResult::kCannotWrite;
  return SaveResult::kSaved;
}

}  // namespace voxtrel::vowel
