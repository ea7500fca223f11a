#pragma once
// The frequency-domain pitch of the view and its adoption in place of the fast track: what the main
// window does for "基频（频域法）" when the user answers Yes, shared with the batch command.
//
// Adoption: FreqPeriods becomes both the view's PitchTrack and PitchRawTrack and is written to PitchCurve
// and PitchCurveBackup at the view's columns p0 + i (i < the method's frame count; columns past the curves
// are not written).

#include <cstdint>
#include <span>
#include <vector>

#include "workspace/view_pitch.h"

namespace voxtrel {

struct ViewFreqPitchResult {
  int decimation = 1;
  int frames = 0;              // M
  std::vector<float> periods;  // FreqPeriods, periods in samples at SampleRate from ViewStart, 0 = none
};

// The method over the view; fast_track is the view's PitchTrack (fast method), amplitude_peak its
// AmplitudePeak.
ViewFreqPitchResult ViewFrequencyPitch(const ViewPitchRequest& view, std::span<const float> fast_track,
                                       int amplitude_peak);

// Writes FreqPeriods into the curves at the view's columns and into the view's tracks.
void AdoptFrequencyPitch(const ViewPitchRequest& view, const ViewFreqPitchResult& freq, std::span<float> pitch_curve,
                         std::span<float> pitch_curve_backup, ViewPitchResult& tracks);

// AmplitudePeak of a view: the largest per-column mean amplitude, as the top band computes it.
int ViewAmplitudePeak(const ViewPitchRequest& view);

// Paging through the signal as PagedViewPitch does, choosing the frequency-domain method on every view
// and adopting it; the same result as one view after the other, computed on `threads` threads (0: one per
// processor). Returns the number of views.
int PagedFrequencyPitch(std::span<const int16_t> signal, int32_t sample_rate, std::span<float> pitch_curve,
                        std::span<float> pitch_curve_backup, PitchExtractor& extractor, int32_t client_width = 1260,
                        int16_t time_scale = 100, unsigned threads = 0);

}  // namespace voxtrel
