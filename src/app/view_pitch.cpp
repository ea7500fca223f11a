/*
 * Supplies the pitch track of a view, using the curves of the whole signal as a cache. A negative
 * curve value marks a column not yet computed; if the view has none, the track is copied from the
 * curves, otherwise the view is extracted and its columns are stored there. ForEachPagedView cuts
 * a signal into screen-sized views, and PagedViewPitch uses it to fill the curves from start to
 * end.
 */
#include "app/view_pitch.h"

#include <algorithm>

#include "app/band_curves.h"
#include "app/view_freq_pitch.h"

namespace voxtrel {

ViewPitchResult AnalyzeViewPitch(const ViewPitchRequest& request, std::span<float> pitch_curve,
                                 std::span<float> pitch_curve_backup, PitchExtractor& extractor) {
  ViewPitchResult result;
  const int64_t count = static_cast<int64_t>(request.signal.size());
  if (request.sample_rate <= 0 || request.time_scale <= 0) return result;
  const int64_t start = std::clamp<int64_t>(request.view_start, 0, count);
  const int64_t length = std::clamp<int64_t>(request.view_length, 0, count - start);
  // Both ends are converted from sample positions, so adjoining views meet at the same column.
  // With start 60, length 60, 11025 Hz and scale 100 the columns run from 0 to 1, while the length
  // alone would convert to 0.
  const int64_t p0 = start * request.time_scale / request.sample_rate;
  const int64_t p1 = (start + length) * request.time_scale / request.sample_rate;
  result.first_column = static_cast<int32_t>(p0);
  result.end_column = static_cast<int32_t>(p1);
  const size_t columns = static_cast<size_t>(p1 - p0);
  result.pitch_track.assign(columns, 0.0f);
  result.raw_track.assign(columns, 0.0f);

  auto in_curve = [](std::span<float> curve, int64_t p) { return p >= 0 && p < static_cast<int64_t>(curve.size()); };
  bool known = true;
  // One negative column, or one beyond the curve, sends the whole view to extraction. A view
  // without columns counts as known and returns empty tracks.
  for (int64_t p = p0; p < p1 && known; ++p) known = in_curve(pitch_curve, p) && pitch_curve[p] >= 0.0f;
  if (known) {
    for (size_t i = 0; i < columns; ++i) {
      result.pitch_track[i] = pitch_curve[p0 + i];
      // Where the backup curve is too short the raw value stays 0.
      if (in_curve(pitch_curve_backup, p0 + i)) result.raw_track[i] = pitch_curve_backup[p0 + i];
    }
    return result;
  }

  result.action = ViewPitchAction::kExtracted;
  result.frames = extractor.ExtractPitch(request.signal.subspan(static_cast<size_t>(start), static_cast<size_t>(length)),
                                         request.sample_rate, kPitchModeFull,
                                         std::max<int32_t>(request.client_width - LeftMargin, 0));
  const std::span<const float> track = extractor.PitchTrack();
  const std::span<const float> raw = extractor.PitchRawTrack();
  // The extractor may deliver fewer columns than the view has. The rest stay 0 and are stored as
  // 0, so they count as known next time.
  for (size_t i = 0; i < columns; ++i) {
    if (i < track.size()) {
      result.pitch_track[i] = track[i];
      result.raw_track[i] = raw[i];
    }
    const int64_t p = p0 + static_cast<int64_t>(i);
    if (in_curve(pitch_curve, p)) pitch_curve[p] = result.pitch_track[i];
    if (in_curve(pitch_curve_backup, p)) pitch_curve_backup[p] = result.raw_track[i];
  }
  return result;
}

int ViewAmplitudePeak(const ViewPitchRequest& view) {
  return ComputeBandCurves(view.signal, view.view_start, view.view_length, view.sample_rate, view.time_scale)
      .amplitude_peak;
}

int ForEachPagedView(std::span<const int16_t> signal, int32_t sample_rate, int32_t client_width, int16_t time_scale,
                     const std::function<void(const ViewPitchRequest&)>& visit) {
  if (sample_rate <= 0 || time_scale <= 0) return 0;
  const int64_t count = static_cast<int64_t>(signal.size());
  // Samples that fit on one screen: 1000 drawable pixels at 11025 Hz and scale 100 hold 110250
  // samples.
  const int64_t screen =
      static_cast<int64_t>(std::max<int32_t>(client_width - LeftMargin, 0)) * sample_rate / time_scale;
  ViewPitchRequest view;
  view.signal = signal;
  view.sample_rate = sample_rate;
  view.time_scale = time_scale;
  view.client_width = client_width;
  int views = 0;
  for (int64_t start = 0;;) {
    view.view_start = static_cast<int32_t>(start);
    view.view_length = static_cast<int32_t>(std::min(count - start, screen));
    visit(view);
    ++views;
    // Tested after the visit, so an empty signal or a window no wider than the margin still gets
    // one view of length 0.
    if (start + view.view_length >= count || screen <= 0) break;
    // The last page is pulled back to end with the signal and stay full, overlapping the one
    // before. With 250 samples and a screen of 100 the pages start at 0, 100 and 150.
    const int64_t next = std::min(start + screen, count - screen);
    if (next <= start) break;
    start = next;
  }
  return views;
}

// The tracks returned for each view are dropped because the curves already hold them; the result
// is the number of views.
int PagedViewPitch(std::span<const int16_t> signal, int32_t sample_rate, std::span<float> pitch_curve,
                   std::span<float> pitch_curve_backup, PitchExtractor& extractor, int32_t client_width,
                   int16_t time_scale) {
  return ForEachPagedView(signal, sample_rate, client_width, time_scale, [&](const ViewPitchRequest& view) {
    AnalyzeViewPitch(view, pitch_curve, pitch_curve_backup, extractor);
  });
}

}  // namespace voxtrel
