#include "frame/lta.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "dsp/band_curves.h"
#include "dsp/complex.h"
#include "dsp/fft.h"
#include "dsp/parallel_columns.h"
#include "dsp/vector_lanes.h"
#include "dsp/window_shapes.h"
#include "text/atomic_file.h"
#include "text/byte_io.h"
#include "text/regular_file.h"

namespace voxtrel::frame {
namespace {

constexpr int kLtaFramesPerSecond = 200;  // 5-ms frames
constexpr int kTransformSize = 512;
constexpr double kGainNumerator = 1500.0;  // the frame spectrum's display gain, K·1500/(peak·SampleRate·1e-4)
constexpr double kGainRateScale = 0.0001;
constexpr int kPeakColumnsPerSecond = 100;
// Frames transformed between two additions (a frame's row is 2 KB): on one core few enough for the rows to
// stay within the processor's second-level cache, on several enough that handing each batch to the helper
// threads costs little; and the fewest frames worth a thread.
constexpr int kLtaBatchFramesOneCore = 128;
constexpr int kLtaBatchFrames = 1024;
constexpr int kLtaFramesPerThread = 64;

std::string Format(const char* format, auto... v) {
  char text[128];
  std::snprintf(text, sizeof text, format, v...);
  return text;
}

}  // namespace

// The 64-bit arithmetic keeps the difference and the product from overflowing. At 11025 Hz the
// marks must be at least 132300 samples apart.
bool LtaSelectionAllowed(int32_t left_mark, int32_t right_mark, int32_t sample_rate) {
  return left_mark >= 0 && right_mark >= 0 && int64_t{right_mark} - left_mark >= int64_t{kLtaMinSeconds} * sample_rate;
}

LtaAccumulator::LtaAccumulator(std::span<const int16_t> signal, int32_t sample_rate, int32_t from, int32_t to)
    : signal_(signal), rate_(std::max(1, sample_rate)), from_(std::max(0, from)),
      to_(std::min<int32_t>(to, static_cast<int32_t>(signal.size()))), position_(from_) {
  frame_length_ = std::min(rate_ / kLtaFramesPerSecond, kTransformSize);
  AnalysisWindow w{};
  BuildWindow(frame_length_, kSineWindow, w);
  std::copy(w.begin(), w.end(), window_.begin());
  // The stretch's amplitude peak: the largest mean amplitude of its 10-ms columns.
  const int column = std::max(1, rate_ / kPeakColumnsPerSecond);
  int32_t peak = 0;
  for (int64_t p = from_; p + column <= to_; p += column) {
    peak = std::max(peak, MeanAbsAmplitude(signal_, p, column));
  }
  // A peak of 2000 at 10000 Hz gives 1500/2000 = 0.75. A silent stretch, or one shorter than a
  // column, has peak 0 and gets gain 0 rather than a division by zero.
  gain_ = peak > 0 ? kGainNumerator / (peak * rate_ * kGainRateScale) : 0.0;
  // A stretch shorter than one frame is done from the start, so Step adds nothing and the spectra
  // stay zero.
  done_ = position_ > to_ - frame_length_;
}

// Cuts off the fraction, so 0.75 reads as 0; Step scales with the full value.
int LtaAccumulator::Gain() const { return static_cast<int>(gain_); }

// Frame n starts at from + trunc(n · rate · hop), whatever the frames before it gave, so the frames of a
// batch are transformed side by side on the cores into rows of levels, and the rows are then added in frame
// order: the sums are the same, to the last bit, as one frame after the other on one core.
bool LtaAccumulator::Step(int frames) {
  const size_t length = static_cast<size_t>(frame_length_);
  static const int batch = UsableCores() == 1 ? kLtaBatchFramesOneCore : kLtaBatchFrames;
  std::vector<int64_t> starts;
  std::vector<double> rows;
  while (frames > 0 && !done_) {
    starts.clear();
    int n = n_;
    int64_t position = position_;
    while (static_cast<int>(starts.size()) < std::min(frames, batch) && position <= to_ - frame_length_) {
      starts.push_back(position);
      ++n;
      position = from_ + static_cast<int64_t>(std::trunc(n * static_cast<double>(rate_) * kLtaHopSeconds));
    }
    rows.resize(starts.size() * kLtaBins);
    ParallelBlocks(static_cast<int>(starts.size()), kLtaFramesPerThread, [&](int begin, int end) {
      // The transform's input is the frame followed by zeros; the frame itself never runs past the signal
      // (frames start at or before to − frame length, and to is within the signal).
      std::array<double, kTransformSize> x;
      std::array<double, kLtaBins> power;
      for (int f = begin; f < end; ++f) {
        const int16_t* frame = signal_.data() + starts[static_cast<size_t>(f)];
        for (size_t i = 0; i < length; ++i) x[i] = frame[i] * gain_ * window_[i];
        RealFftFixedPower(x.data(), frame_length_, power.data(), kTransformSize);
        PowerToDb(power, std::span<double>(rows.data() + static_cast<size_t>(f) * kLtaBins, kLtaBins), kLtaFloorDb);
      }
    });
    // Two bins at a time, each bin's sum in frame order; the sums stay in registers over a row of bins.
    using Pair = LaneTypes<2>::Values;
    constexpr size_t kRun = 16;
    static_assert(kLtaBins % (2 * kRun) == 0);
    for (size_t k0 = 0; k0 < kLtaBins; k0 += 2 * kRun) {
      Pair sum[kRun];
      std::memcpy(sum, sum_.data() + k0, sizeof sum);
      for (size_t f = 0; f < starts.size(); ++f) {
        Pair level[kRun];
        std::memcpy(level, rows.data() + f * kLtaBins + k0, sizeof level);
        for (size_t j = 0; j < kRun; ++j) sum[j] += level[j];
      }
      std::memcpy(sum_.data() + k0, sum, sizeof sum);
    }
    frames -= static_cast<int>(starts.size());
    n_ = n;
    position_ = position;
    done_ = position_ > to_ - frame_length_;
  }
  return !done_;
}

LtaSpectrum LtaAccumulator::Running() const {
  LtaSpectrum v{};
  if (n_ > 0) {
    for (int k = 0; k < kLtaBins; ++k) v[static_cast<size_t>(k)] = 2.0 * sum_[static_cast<size_t>(k)] / n_;
  }
  return v;
}

// The count is halved as an integer: for even n this equals Running(), for odd n it is slightly
// larger. 1001 frames summing to 30030 give 60.06 here and 60 there. A single frame gives zeros.
LtaSpectrum LtaAccumulator::Result() const {
  LtaSpectrum v{};
  const int half = n_ / 2;
  if (half > 0) {
    for (int k = 0; k < kLtaBins; ++k) v[static_cast<size_t>(k)] = sum_[static_cast<size_t>(k)] / half;
  }
  return v;
}

LtaSpectrum ComputeLta(std::span<const int16_t> signal, int32_t sample_rate, int32_t from, int32_t to, int* frames) {
  LtaAccumulator a(signal, sample_rate, from, to);
  while (a.Step(1 << 20)) {
  }
  if (frames) *frames = a.Frames();
  return a.Result();
}

// Taking out the mean removes a pure level difference, so only the shape counts: a spectrum 6
// units higher in every bin compares as equal. The factor 0.5 turns display units into dB. Both
// spectra must come from the same sample rate, as bin 40 is read as 861 Hz at 11025.
LtaComparison CompareLta(const LtaSpectrum& current, const LtaSpectrum& loaded, int32_t sample_rate) {
  LtaComparison c;
  double mean = 0.0;
  for (int k = 0; k < kLtaBins; ++k) {
    c.difference[static_cast<size_t>(k)] = current[static_cast<size_t>(k)] - loaded[static_cast<size_t>(k)];
    mean += c.difference[static_cast<size_t>(k)];
  }
  mean /= kLtaBins;
  double squares = 0.0, largest = 0.0;
  for (int k = 0; k < kLtaBins; ++k) {
    double& d = c.difference[static_cast<size_t>(k)];
    d -= mean;
    squares += d * d;
    if (std::fabs(d) > largest) {
      largest = std::fabs(d);
      c.largest_bin = k;
    }
  }
  c.rms_db = 0.5 * std::sqrt(squares / kLtaBins);
  c.largest_db = 0.5 * largest;
  c.largest_hz = static_cast<int>(int64_t{c.largest_bin} * sample_rate / 512);
  return c;
}

std::string LtaRmsText(const LtaComparison& c) { return Format("均方差=%.2lf(db)", c.rms_db); }
std::string LtaLargestText(const LtaComparison& c) { return Format("最大差=%.1lfdb", c.largest_db); }
std::string LtaWhereText(const LtaComparison& c) { return Format("在%dHz", c.largest_hz); }

std::vector<uint8_t> WriteLtaBytes(const LtaFile& file) {
  ByteWriter<> w;
  for (double v : file.values) w.F64(v);
  w.I32(file.sample_rate);
  return w.Take();
}

std::optional<LtaFile> ReadLtaBytes(std::span<const uint8_t> bytes) {
  if (bytes.size() != kLtaFileBytes) return std::nullopt;
  ByteReader r(bytes);
  LtaFile file;
  for (double& v : file.values) {
    // One NaN would spread through the mean in CompareLta to every difference, so non-finite
    // values are refused here.
    if (!r.F64(v) || !std::isfinite(v)) return std::nullopt;
  }
  if (!r.I32(file.sample_rate) || file.sample_rate <= 0) return std::nullopt;
  return file;
}

bool SaveLtaFile(const std::string& path, const LtaFile& file) {
  return WriteFileAtomically(path, std::span<const uint8_t>(WriteLtaBytes(file))).ok();
}

std::optional<LtaFile> LoadLtaFile(const std::string& path) {
  const auto bytes = ReadRegularFileBytes(path, kLtaFileBytes + 1);
  if (!bytes) return std::nullopt;
  return ReadLtaBytes(*bytes);
}

}  // namespace voxtrel::frame
