#include "workspace/live_pitch.h"

#include <algorithm>

#include "dsp/band_curves.h"
#include "sound/sound_limits.h"
#include "workspace/view_pitch.h"

namespace voxtrel {

LivePitch::LivePitch(int32_t sample_rate, int32_t client_width, int time_scale)
    : sample_rate_(sample_rate),
      client_width_(client_width),
      time_scale_(time_scale),
      screen_(time_scale > 0 ? int64_t{std::max<int32_t>(client_width - LeftMargin, 0)} * sample_rate / time_scale
                             : 0) {
  // Every analysis of a view sees the samples of the one before it and a block more.
  extractor_.SetIncremental(true);
}

int32_t LivePitch::ColumnOf(int64_t sample) const {
  if (sample_rate_ <= 0 || time_scale_ <= 0) return 0;
  return static_cast<int32_t>(std::min<int64_t>(sample * time_scale_ / sample_rate_, PitchCurveSize));
}

void LivePitch::AnalyseView(int64_t start, int64_t length) {
  SignalView view;
  view.signal = take_;
  view.sample_rate = sample_rate_;
  view.view_start = static_cast<int32_t>(start);
  view.view_length = static_cast<int32_t>(length);
  view.time_scale = time_scale_;
  view.client_width = client_width_;
  const ViewPitchResult result = ExtractViewPitch(view, extractor_);
  for (size_t i = 0; i < result.pitch_track.size(); ++i) {
    const int64_t c = result.first_column + static_cast<int64_t>(i);
    if (c >= 0 && c < static_cast<int64_t>(values_.size())) values_[static_cast<size_t>(c)] = result.pitch_track[i];
  }
}

LiveColumns LivePitch::Feed(std::span<const int16_t> stored) {
  if (finished_ || stored.empty() || screen_ <= 0) return {};
  const int64_t before = static_cast<int64_t>(take_.size());
  take_.insert(take_.end(), stored.begin(), stored.end());
  const int64_t after = static_cast<int64_t>(take_.size());
  values_.resize(static_cast<size_t>(ColumnOf(after)), 0.0f);
  // Every view the new samples reach, the one they complete included, is analysed over what it holds.
  LiveColumns changed{ColumnOf((before / screen_) * screen_), ColumnOf(after)};
  for (int64_t v = before / screen_; v * screen_ < after; ++v) {
    const int64_t start = v * screen_;
    if (ColumnOf(start) >= PitchCurveSize) break;  // past the curve nothing is shown or kept
    AnalyseView(start, std::min(after - start, screen_));
  }
  return changed;
}

LiveColumns LivePitch::Finish(int32_t recorded) {
  if (finished_) return {};
  finished_ = true;
  take_.resize(std::min(static_cast<size_t>(std::max(recorded, 0)), take_.size()));
  const int64_t count = static_cast<int64_t>(take_.size());
  const int32_t columns = ColumnOf(count);
  values_.resize(static_cast<size_t>(columns), 0.0f);
  if (count == 0 || screen_ <= 0) return {};
  // The cut tail may end the take in an earlier view than the last block reached: that view holds less
  // now than when it was analysed.
  const int64_t start = ((count - 1) / screen_) * screen_;
  if (ColumnOf(start) < PitchCurveSize) AnalyseView(start, count - start);
  return {ColumnOf(start), columns};
}

}  // namespace voxtrel
