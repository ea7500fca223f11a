#pragma once
// The pitch steps of the view-analysis sequence: the fast pitch of the columns in view, shared by the main
// window and the batch command so that both always give the same track.
//
//   p0 = ViewStart · TimeScale / SampleRate, p1 = (ViewStart + ViewLength) · TimeScale / SampleRate.
//   When PitchCurve[p] ≥ 0 for every p in p0 ... p1−1 the pitch of the view is known: the view's tracks are
//   copied from PitchCurve and PitchCurveBackup and nothing is computed.
//   Otherwise the fast method runs over the viewed samples (at most ClientWidth − 20 frames) and its
//   smoothed and raw tracks are written to PitchCurve and PitchCurveBackup at p0 ... p1−1; frames the
//   method did not reach, or a view without a usable voiced stretch, are written as 0 (unvoiced).
// Columns past the end of the curves are neither read nor written; the view's tracks still hold them.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "dsp/pitch_extractor.h"
#include "dsp/signal_view.h"

namespace voxtrel {

// The view whose pitch is wanted: signal, SampleRate, ViewStart, ViewLength, TimeScale and ClientWidth.
using ViewPitchRequest = SignalView;

enum class ViewPitchAction {
  kReused,     // every column of the view was known
  kExtracted,  // the fast method ran over the view
};

struct ViewPitchResult {
  ViewPitchAction action = ViewPitchAction::kReused;
  int32_t first_column = 0;  // p0
  int32_t end_column = 0;    // p1
  int frames = 0;            // what ExtractPitch returned (0 when reused or when nothing was voiced)
  // PitchTrack and PitchRawTrack of the view: p1 − p0 periods in samples at SampleRate, frame i at
  // column p0 + i; 0 = unvoiced.
  std::vector<float> pitch_track;
  std::vector<float> raw_track;
};

ViewPitchResult AnalyzeViewPitch(const ViewPitchRequest& request, std::span<float> pitch_curve,
                                 std::span<float> pitch_curve_backup, PitchExtractor& extractor);

// The pieces of AnalyzeViewPitch, for callers that compute several views.
struct ViewColumns {
  int64_t start = 0, length = 0;  // the view, clamped to the signal
  int64_t p0 = 0, p1 = 0;         // its columns p0 ... p1 − 1
};
ViewColumns ColumnsOfView(const ViewPitchRequest& request);
// PitchCurve[p] ≥ 0 for every p in p0 ... p1 − 1 (a column past the curve is not known).
bool ViewPitchKnown(const ViewColumns& columns, std::span<const float> pitch_curve);
// The fast method over the view, without touching any curve.
ViewPitchResult ExtractViewPitch(const ViewPitchRequest& request, PitchExtractor& extractor);
// Which columns of the pitch curve are known, as paging through the views makes them known (columns past
// the curve are never known).
class KnownColumns {
 public:
  explicit KnownColumns(std::span<const float> pitch_curve);
  bool AllKnown(const ViewColumns& columns) const;  // every column p0 … p1 − 1
  void Mark(int64_t from, int64_t to);              // columns from … to − 1 become known

 private:
  std::vector<unsigned char> known_;
};

// Writes the view's tracks into the curves at its columns.
void WriteViewPitch(const ViewPitchResult& result, std::span<float> pitch_curve, std::span<float> pitch_curve_backup);

// The views the main window shows when the user opens the signal and pages forward screen by screen to its
// end: ViewStart = 0, each next one (ClientWidth − 20) · SampleRate / TimeScale samples on but no later than
// SampleCount minus that, so that the last view may overlap the one before.
std::vector<ViewPitchRequest> PagedViews(std::span<const int16_t> signal, int32_t sample_rate, int32_t client_width,
                                         int16_t time_scale);

// Runs tasks 0 ... tasks − 1 on up to `threads` threads (0: one per processor), each thread with its own
// extractor (the caller's for the first).
void RunViewTasks(size_t tasks, unsigned threads, const std::function<void(size_t task, PitchExtractor&)>& run,
                  PitchExtractor& extractor);

// The pitch the main window computes when the user pages through the whole signal from its start:
// AnalyzeViewPitch on every one of PagedViews, with the same result; the views that are computed run side
// by side on `threads` threads (0: one per processor). Returns the number of views.
int PagedViewPitch(std::span<const int16_t> signal, int32_t sample_rate, std::span<float> pitch_curve,
                   std::span<float> pitch_curve_backup, PitchExtractor& extractor, int32_t client_width = 1260,
                   int16_t time_scale = 100, unsigned threads = 0);

}  // namespace voxtrel
