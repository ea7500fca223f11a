#pragma once
// The moving, peak-triggered views drawn while sound plays. Both follow the device position p (in samples)
// on a timer and, every SampleRate / 25 samples of progress, pick a window of the played samples that starts
// at the largest positive sample of the last 1/64 s before p, so that the waveform stands still on screen
// for a periodic sound. The caller draws each window it is given.
//
// SegmentDisplay (partial playback): n samples played from the work buffer; display width W = ClientWidth / 2;
// the frame is (20, DetailBaseline − 50)–(W − 20, DetailBaseline + 50), clipped to it; sample k of a window at
// x = 20 + k, y = DetailBaseline − value / d, d = AmplitudePeak · 7 / 100 (at least 1); a window holds
// W / 2 − 20 samples and starts no later than n − W / 2. Drawing stops once p reaches n − SampleRate / 10,
// with a last window at n − W / 2. A range shorter than W / 2 shows one window from its first sample,
// holding only the samples there are.
//
// WholeSignalDisplay (whole-signal playback, left half of the detail band
// (20, DetailTop + 20)–(ClientWidth / 2, ClientHeight)): windows of ClientWidth / 4 − 1 samples starting no
// later than SampleCount − ClientWidth / 4, drawn while p < SampleCount − 2000; scale AmplitudePeak / 15
// (at least 1).

#include <cstdint>
#include <optional>
#include <span>

namespace voxtrel {

struct PlaybackWindow {
  int32_t first = 0;  // index into the played samples
  int32_t count = 0;  // samples to draw, at x = 20 + k for k = 0 … count − 1
  friend bool operator==(const PlaybackWindow&, const PlaybackWindow&) = default;
};

struct DisplayRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class SegmentDisplay {
 public:
  SegmentDisplay(std::span<const int16_t> played, int sample_rate, int width, int amplitude_peak, int baseline);

  // The window to draw at position p (samples played), if one is due.
  std::optional<PlaybackWindow> Tick(int64_t p);
  // The closing window; afterwards Finished() is true and Tick returns nothing.
  PlaybackWindow Finish();
  bool Finished() const { return finished_; }

  int Divisor() const { return divisor_; }
  DisplayRect Frame() const { return {20, baseline_ - 50, width_ - 20, baseline_ + 50}; }
  int Y(int16_t value) const { return baseline_ - value / divisor_; }

 private:
  PlaybackWindow WindowAt(int32_t first) const;

  std::span<const int16_t> played_;
  int sample_rate_, width_, baseline_, divisor_;
  int32_t last_drawn_ = 0;
  int32_t peak_index_ = 0;
  bool finished_ = false;
};

class WholeSignalDisplay {
 public:
  WholeSignalDisplay(std::span<const int16_t> signal, int sample_rate, int client_width, int amplitude_peak);

  std::optional<PlaybackWindow> Tick(int64_t p);
  int Scale() const { return scale_; }

 private:
  std::span<const int16_t> signal_;
  int sample_rate_, client_width_, scale_;
  int32_t last_drawn_ = 0;
  int32_t peak_index_ = 0;
};

// Index of the largest positive sample of samples[from … to − 1] (from clamped at 0), or `previous` when none
// is positive.
int32_t PeakTriggerIndex(std::span<const int16_t> samples, int64_t from, int64_t to, int32_t previous);

}  // namespace voxtrel
