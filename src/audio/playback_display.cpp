/*
 * Chooses which stretch of waveform to show while a sound plays. Each Tick takes the playback
 * position and, once more than 1/25 s of samples has passed since the last drawing, starts a
 * window at the highest sample of the latest 1/64 s, so successive pictures line up on a peak. The
 * last position and peak are kept between ticks, so positions must move forward. A segment ends
 * with one closing window, whereas the whole-signal display just stops near the end.
 */
#include "audio/playback_display.h"

#include <algorithm>

namespace voxtrel {
namespace {
constexpr int kSegmentSlack = 10;  // drawing ends when SampleRate / 10 samples are left
constexpr int kRedrawDivisor = 25;
constexpr int kTriggerDivisor = 64;
constexpr int32_t kWholeSignalTail = 2000;
}  // namespace

// Only positive samples compete, and the first of equal peaks wins. An empty range or one without
// positive samples returns the previous index.
int32_t PeakTriggerIndex(std::span<const int16_t> samples, int64_t from, int64_t to, int32_t previous) {
  from = std::max<int64_t>(from, 0);
  to = std::min<int64_t>(to, static_cast<int64_t>(samples.size()));
  int16_t best = 0;
  int32_t index = previous;
  for (int64_t i = from; i < to; ++i) {
    if (samples[i] > best) {
      best = samples[i];
      index = static_cast<int32_t>(i);
    }
  }
  return index;
}

SegmentDisplay::SegmentDisplay(std::span<const int16_t> played, int sample_rate, int width, int amplitude_peak,
                               int baseline)
    : played_(played),
      sample_rate_(sample_rate),
      width_(width),
      baseline_(baseline),
      divisor_(std::max(1, amplitude_peak * 7 / 100)) {}

PlaybackWindow SegmentDisplay::WindowAt(int32_t first) const {
  const int32_t n = static_cast<int32_t>(played_.size());
  // Keeps half a width of samples after the start: 1000 samples and width 400 allow a start up to
  // 800, with 180 shown. A shorter segment starts at 0.
  first = std::clamp(first, int32_t{0}, std::max(0, n - width_ / 2));
  const int32_t w = std::max(0, width_ / 2 - 20);
  return {first, std::min(w, n - first)};
}

std::optional<PlaybackWindow> SegmentDisplay::Tick(int64_t p) {
  if (finished_) return std::nullopt;
  const int64_t n = static_cast<int64_t>(played_.size());
  // Comes before the redraw test so the closing window appears even if a drawing was just made.
  if (p >= n - sample_rate_ / kSegmentSlack) return Finish();
  if (p - last_drawn_ > sample_rate_ / kRedrawDivisor && p < n - sample_rate_ / kRedrawDivisor) {
    last_drawn_ = static_cast<int32_t>(p);
    peak_index_ = PeakTriggerIndex(played_, p - sample_rate_ / kTriggerDivisor, p, peak_index_);
    return WindowAt(peak_index_);
  }
  return std::nullopt;
}

PlaybackWindow SegmentDisplay::Finish() {
  finished_ = true;
  // The start is negative for a segment shorter than half the width; WindowAt raises it to 0.
  return WindowAt(static_cast<int32_t>(played_.size()) - width_ / 2);
}

WholeSignalDisplay::WholeSignalDisplay(std::span<const int16_t> signal, int sample_rate, int client_width,
                                       int amplitude_peak)
    : signal_(signal),
      sample_rate_(sample_rate),
      client_width_(client_width),
      scale_(std::max(1, amplitude_peak / 15)) {}

std::optional<PlaybackWindow> WholeSignalDisplay::Tick(int64_t p) {
  const int32_t count = static_cast<int32_t>(signal_.size());
  // Nothing is drawn in the last 2000 samples, so a signal no longer than that shows no window.
  if (!(p - last_drawn_ > sample_rate_ / kRedrawDivisor && p < count - kWholeSignalTail)) return std::nullopt;
  last_drawn_ = static_cast<int32_t>(p);
  peak_index_ = PeakTriggerIndex(signal_, p - sample_rate_ / kTriggerDivisor, p, peak_index_);
  // Same limit as in a segment, but with a quarter of the width: 1200 pixels show up to 299
  // samples.
  const int32_t first = std::clamp(peak_index_, int32_t{0}, std::max(0, count - client_width_ / 4));
  const int32_t w = std::max(0, client_width_ / 4 - 1);
  return PlaybackWindow{first, std::min(w, count - first)};
}

}  // namespace voxtrel
