/*
 * Runs the frequency-domain method on views that already have a fast track, and puts its periods
 * over that track in the curves. Paging plans first which views need the fast method, computes
 * those in parallel into separate result slots, then writes everything in view order on the
 * calling thread. The curves are not touched while the tasks run.
 */
#include "workspace/view_freq_pitch.h"

#include <algorithm>

#include "dsp/freq_pitch.h"

namespace voxtrel {

ViewFreqPitchResult ViewFrequencyPitch(const ViewPitchRequest& view, std::span<const float> fast_track,
                                       int amplitude_peak) {
  FreqPitchRequest request;
  // Assigns only the SignalView part of the request; the two fields after it are the method's own
  // inputs.
  static_cast<SignalView&>(request) = view;
  request.amplitude_peak = amplitude_peak;
  request.fast_track = fast_track;
  FreqPitchResult r = FrequencyDomainPitch(request);
  return {r.decimation, r.frames, std::move(r.periods)};
}

void AdoptFrequencyPitch(const ViewPitchRequest& view, const ViewFreqPitchResult& freq, std::span<float> pitch_curve,
                         std::span<float> pitch_curve_backup, ViewPitchResult& tracks) {
  if (view.sample_rate <= 0) return;
  const int64_t p0 = std::max(view.FirstColumn(), 0);
  for (size_t i = 0; i < freq.periods.size(); ++i) {
    const float v = freq.periods[i];
    // The one size check covers both tracks, so raw_track must be at least as long as pitch_track.
    // Periods past the tracks can still reach the curves below.
    if (i < tracks.pitch_track.size()) tracks.pitch_track[i] = tracks.raw_track[i] = v;
    const int64_t p = p0 + static_cast<int64_t>(i);
    if (p < static_cast<int64_t>(pitch_curve.size())) pitch_curve[p] = v;
    if (p < static_cast<int64_t>(pitch_curve_backup.size())) pitch_curve_backup[p] = v;
  }
}

int PagedFrequencyPitch(std::span<const int16_t> signal, int32_t sample_rate, std::span<float> pitch_curve,
                        std::span<float> pitch_curve_backup, PitchExtractor& extractor, int32_t client_width,
                        int16_t time_scale, unsigned threads) {
  const std::vector<ViewPitchRequest> views = PagedViews(signal, sample_rate, client_width, time_scale);
  // As in PagedViewPitch: which views compute the fast method follows from where they lie (and where the
  // adoptions before them wrote); those views, with their frequency-domain pitch, run side by side. A view
  // whose pitch is already known takes its fast track from the curve as it stands, so it runs in order.
  KnownColumns known(pitch_curve);
  std::vector<size_t> computed;
  std::vector<long> task_of(views.size(), -1);
  for (size_t v = 0; v < views.size(); ++v) {
    const ViewColumns c = ColumnsOfView(views[v]);
    if (!known.AllKnown(c)) {
      task_of[v] = static_cast<long>(computed.size());
      computed.push_back(v);
      known.Mark(c.p0, c.p1);
    }
    // Adoption writes this many columns from p0, which need not equal the view's own p1 − p0.
    // Leaving them out of the plan could make a later view count as uncomputed although sequential
    // paging would find it known.
    known.Mark(c.p0, c.p0 + FreqPitchFrames(sample_rate, c.length, client_width));
  }
  std::vector<ViewPitchResult> fast(computed.size());
  std::vector<ViewFreqPitchResult> freq(computed.size());
  RunViewTasks(
      computed.size(), threads,
      [&](size_t t, PitchExtractor& own) {
        const ViewPitchRequest& view = views[computed[t]];
        fast[t] = ExtractViewPitch(view, own);
        freq[t] = ViewFrequencyPitch(view, fast[t].pitch_track, ViewAmplitudePeak(view));
      },
      extractor);
  for (size_t v = 0; v < views.size(); ++v) {
    if (task_of[v] >= 0) {
      const size_t t = static_cast<size_t>(task_of[v]);
      // The fast tracks go in first and the adopted periods over them; columns the frequency
      // method does not reach keep the fast values. The reverse order would wipe out the adoption.
      WriteViewPitch(fast[t], pitch_curve, pitch_curve_backup);
      AdoptFrequencyPitch(views[v], freq[t], pitch_curve, pitch_curve_backup, fast[t]);
    } else {
      // Every column of this view is known by now from the curve or the views before it, so the
      // tracks are copied from the curves, including what earlier adoptions wrote.
      ViewPitchResult tracks = AnalyzeViewPitch(views[v], pitch_curve, pitch_curve_backup, extractor);
      const ViewFreqPitchResult f = ViewFrequencyPitch(views[v], tracks.pitch_track, ViewAmplitudePeak(views[v]));
      AdoptFrequencyPitch(views[v], f, pitch_curve, pitch_curve_backup, tracks);
    }
  }
  return static_cast<int>(views.size());
}

}  // namespace voxtrel
