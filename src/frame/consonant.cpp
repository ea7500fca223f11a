#include "frame/consonant.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dsp/window_shapes.h"
#include "text/atomic_file.h"
#include "text/byte_io.h"
#include "text/regular_file.h"

namespace voxtrel::frame {
namespace {

constexpr size_t kPointBytes = 16;
// Room for the two-byte count and 32768 points, just above the largest count an int16_t can hold.
constexpr size_t kConsonantFileLimit = 2 + 32768 * kPointBytes;

std::string Format(const char* format, auto... v) {
  char text[256];
  std::snprintf(text, sizeof text, format, v...);
  return text;
}

}  // namespace

bool ConsonantRateAllowed(int32_t sample_rate) {
  return sample_rate >= kConsonantMinRate && sample_rate <= kConsonantMaxRate;
}

ConsonantFrame ConsonantFrameAt(std::span<const int16_t> signal, int32_t sample_rate, int32_t position) {
  ConsonantFrame f;
  // A rejected position yields a default frame. The signed 64-bit subtraction lets a signal
  // shorter than the guard give a negative limit instead of wrapping round.
  if (position < 0 || int64_t{position} >= static_cast<int64_t>(signal.size()) - kConsonantEndGuard) return f;
  AnalysisWindow window{};
  const BandMoments m = BandSpectrumMoments(sample_rate, signal, position, window);
  f.gravity = m.centroid;
  f.dispersion = m.spread;
  f.intensity = m.level;
  f.energy = m.bands;
  return f;
}

// Heights are relative to the strongest band of this frame, so a band with half its energy gets
// half the full height, and bars of different frames do not compare in level.
std::array<int, kBandCount> ConsonantBarHeights(const ConsonantFrame& f) {
  std::array<int, kBandCount> h{};
  double top = 0.0;
  for (int b = kFirstBand; b <= kLastBand; ++b) top = std::max(top, f.energy[static_cast<size_t>(b)]);
  if (!(top > 0.0)) return h;  // nothing to scale to: no bars rather than 0/0
  for (int b = kFirstBand; b <= kLastBand; ++b) {
    h[static_cast<size_t>(b)] = static_cast<int>(std::trunc(kConsonantBarFullHeight * f.energy[static_cast<size_t>(b)] / top));
  }
  return h;
}

std::string ConsonantFrameText(const ConsonantFrame& f) {
  return Format("Gravity: %.2lf    Dispersion: %.2lf    Mean_intensity(db)=%.2lf", f.gravity, f.dispersion, f.intensity);
}

bool LowGravity(const ConsonantFrame& f) { return f.gravity < kLowGravity; }

// The selection wins over the range when both fit. Both length limits are exclusive, and the end
// is not compared with the signal's length here.
std::optional<Segment> ConsonantSegment(Segment selection, Segment range, int32_t sample_rate) {
  auto fits = [&](Segment s) {
    const int64_t length = int64_t{s.end} - s.start;
    return s.start >= 0 && length > kConsonantMinSeconds * sample_rate && length < kConsonantMaxSeconds * sample_rate;
  };
  if (fits(selection)) return selection;
  if (fits(range)) return range;
  return std::nullopt;
}

std::vector<ConsonantPoint> ConsonantSeries(std::span<const int16_t> signal, int32_t sample_rate, Segment segment) {
  std::vector<ConsonantPoint> points;
  const int step = sample_rate / 100;
  // Rates below 100 give a step of 0, with which the counting loop would never advance.
  if (step <= 0) return points;
  const int64_t length = int64_t{segment.end} - segment.start;
  int frames = 0;
  // Counts the steps that begin inside the segment; the next loop leaves out the last. At 11025 Hz
  // the step is 110, so 1000 samples count 10 frames and give 9 points.
  for (int64_t offset = 0; offset < length; offset += step) ++frames;
  AnalysisWindow window{};
  for (int m = 0; m + 1 < frames && static_cast<int>(points.size()) < kConsonantMaxFrames; ++m) {
    const BandMoments b = BandSpectrumMoments(sample_rate, signal, segment.start + m * step, window);
    points.push_back({b.centroid, b.spread});
  }
  return points;
}

std::vector<uint8_t> WriteConsonantBytes(std::span<const ConsonantPoint> points) {
  ByteWriter<> w;
  const size_t n = std::min<size_t>(points.size(), kConsonantMaxFrames);
  w.I16(static_cast<int16_t>(n));
  for (size_t i = 0; i < n; ++i) {
    w.F64(points[i].gravity);
    w.F64(points[i].dispersion);
  }
  return w.Take();
}

std::optional<std::vector<ConsonantPoint>> ReadConsonantBytes(std::span<const uint8_t> bytes) {
  ByteReader r(bytes);
  int16_t n = 0;
  // The count must be backed by 16 bytes per point before reading starts; bytes beyond that are
  // ignored.
  if (!r.I16(n) || n < 0 || r.remaining() < static_cast<size_t>(n) * kPointBytes) return std::nullopt;
  std::vector<ConsonantPoint> points;
  for (int i = 0; i < n; ++i) {
    ConsonantPoint p;
    if (!r.F64(p.gravity) || !r.F64(p.dispersion)) return std::nullopt;
    if (!std::isfinite(p.gravity) || !std::isfinite(p.dispersion)) return std::nullopt;
    // Points past the cap are still read and checked, but dropped.
    if (i < kConsonantMaxFrames) points.push_back(p);
  }
  return points;
}

bool SaveConsonantFile(const std::string& path, std::span<const ConsonantPoint> points) {
  return WriteFileAtomically(path, std::span<const uint8_t>(WriteConsonantBytes(points))).ok();
}

std::optional<std::vector<ConsonantPoint>> LoadConsonantFile(const std::string& path) {
  const auto bytes = ReadRegularFileBytes(path, kConsonantFileLimit);
  if (!bytes) return std::nullopt;
  return ReadConsonantBytes(*bytes);
}

std::string ConsonantReport(std::span<const ConsonantPoint> points) {
  std::string text = Format("\r\n %14s %14s \r\n", "Gravity", "Dispersion");
  for (const ConsonantPoint& p : points) text += Format("\r\n %14.2f %14.2f", p.gravity, p.dispersion);
  return text;
}

}  // namespace voxtrel::frame
