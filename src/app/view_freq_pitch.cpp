/*
 * Refines a view's pitch with the frequency-domain method and writes the result over the fast
 * tracker's values. The fast track is an input to the refinement, so AnalyzeViewPitch has to run
 * first. AdoptFrequencyPitch then replaces the values in the view's tracks and in the curves of
 * the whole signal, and PagedFrequencyPitch repeats the sequence page by page.
 */
#include "app/view_freq_pitch.h"

#include <algorithm>

#include "dsp/freq_pitch.h"

namespace voxtrel {

ViewFreqPitchResult ViewFrequencyPitch(const ViewPitchRequest& view, std::span<const float> fast_track,
                                       int amplitude_peak) {
  FreqPitchRequest request;
  request.signal = view.signal;
  request.sample_rate = view.sample_rate;
  request.view_start = view.view_start;
  request.view_length = view.view_length;
  request.amplitude_peak = amplitude_peak;
  request.client_width = view.client_width;
  request.fast_track = fast_track;
  FreqPitchResult r = FrequencyDomainPitch(request);
  return {r.decimation, r.frames, std::move(r.periods)};
}

void AdoptFrequencyPitch(const ViewPitchRequest& view, const ViewFreqPitchResult& freq, std::span<float> pitch_curve,
                         std::span<float> pitch_curve_backup, ViewPitchResult& tracks) {
  if (view.sample_rate <= 0) return;
  // First curve column of the view: a start at sample 22050 with 11025 Hz and a time scale of 100
  // gives column 200. The product is formed in 64 bits because a late start times the scale can
  // exceed 32.
  const int64_t p0 = static_cast<int64_t>(std::max(view.view_start, 0)) * view.time_scale / view.sample_rate;
  for (size_t i = 0; i < freq.periods.size(); ++i) {
    const float v = freq.periods[i];
    // Raw and final track get the same value. Only pitch_track's size is tested, so raw_track must
    // be at least as long; AnalyzeViewPitch sizes them equally.
    if (i < tracks.pitch_track.size()) tracks.pitch_track[i] = tracks.raw_track[i] = v;
    const int64_t p = p0 + static_cast<int64_t>(i);
    // Periods past the end of a curve are dropped, each curve being checked against its own
    // length.
    if (p < static_cast<int64_t>(pitch_curve.size())) pitch_curve[p] = v;
    if (p < static_cast<int64_t>(pitch_curve_backup.size())) pitch_curve_backup[p] = v;
  }
}

int PagedFrequencyPitch(std::span<const int16_t> signal, int32_t sample_rate, std::span<float> pitch_curve,
                        std::span<float> pitch_curve_backup, PitchExtractor& extractor, int32_t client_width,
                        int16_t time_scale) {
  return ForEachPagedView(signal, sample_rate, client_width, time_scale, [&](const ViewPitchRequest& view) {
    ViewPitchResult tracks = AnalyzeViewPitch(view, pitch_curve, pitch_curve_backup, extractor);
    const ViewFreqPitchResult freq = ViewFrequencyPitch(view, tracks.pitch_track, ViewAmplitudePeak(view));
    AdoptFrequencyPitch(view, freq, pitch_curve, pitch_curve_backup, tracks);
  });
}

}  // namespace voxtrel
