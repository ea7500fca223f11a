/*
 * Turns a view into pitch columns and keeps them in two curves that serve as a cache, where a
 * negative period marks a column still to be computed. A single view goes through
 * AnalyzeViewPitch, which either copies from the curves or extracts and writes back. Paging splits
 * the same work: KnownColumns predicts which views need extraction, RunViewTasks computes them
 * without touching the curves, and the results are written afterwards in view order. ColumnsOfView
 * gives all these paths the same clamped sample range and column numbers.
 */
#include "workspace/view_pitch.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "dsp/band_curves.h"
#include "workspace/view_freq_pitch.h"

namespace voxtrel {
namespace {

bool InCurve(std::span<const float> curve, int64_t p) { return p >= 0 && p < static_cast<int64_t>(curve.size()); }

// Views past this many are not worth another thread.
constexpr unsigned kMaxPitchThreads = 8;

}  // namespace

// Clamps the view to the signal before deriving columns, so callers can take a subspan from start
// and length directly. With 16,000 samples at 16,000 Hz and TimeScale 100, a view from 12,000 of
// length 8,000 is cut to 4,000 samples and columns 75 ... 99. A rate or scale that is not positive
// gives an empty range.
ViewColumns ColumnsOfView(const ViewPitchRequest& request) {
  ViewColumns c;
  const int64_t count = static_cast<int64_t>(request.signal.size());
  if (request.sample_rate <= 0 || request.time_scale <= 0) return c;
  c.start = std::clamp<int64_t>(request.view_start, 0, count);
  c.length = std::clamp<int64_t>(request.view_length, 0, count - c.start);
  SignalView inside = request;
  inside.view_start = static_cast<int32_t>(c.start);
  inside.view_length = static_cast<int32_t>(c.length);
  c.p0 = inside.FirstColumn();
  c.p1 = inside.EndColumn();
  return c;
}

// An empty range counts as known, so AnalyzeViewPitch returns empty tracks for it without running
// the extractor.
bool ViewPitchKnown(const ViewColumns& c, std::span<const float> pitch_curve) {
  for (int64_t p = c.p0; p < c.p1; ++p) {
    if (!InCurve(pitch_curve, p) || pitch_curve[p] < 0.0f) return false;
  }
  return true;
}

// Takes a copy of the known state, so marking columns during planning leaves the curve itself
// unchanged.
KnownColumns::KnownColumns(std::span<const float> pitch_curve) : known_(pitch_curve.size()) {
  for (size_t p = 0; p < known_.size(); ++p) known_[p] = pitch_curve[p] >= 0.0f;
}

bool KnownColumns::AllKnown(const ViewColumns& c) const {
  for (int64_t p = c.p0; p < c.p1; ++p) {
    if (p < 0 || p >= static_cast<int64_t>(known_.size()) || !known_[static_cast<size_t>(p)]) return false;
  }
  return true;
}

void KnownColumns::Mark(int64_t from, int64_t to) {
  for (int64_t p = std::max<int64_t>(from, 0); p < std::min<int64_t>(to, static_cast<int64_t>(known_.size())); ++p) {
    known_[static_cast<size_t>(p)] = 1;
  }
}

ViewPitchResult ExtractViewPitch(const ViewPitchRequest& request, PitchExtractor& extractor) {
  const ViewColumns c = ColumnsOfView(request);
  ViewPitchResult result;
  result.action = ViewPitchAction::kExtracted;
  result.first_column = static_cast<int32_t>(c.p0);
  result.end_column = static_cast<int32_t>(c.p1);
  const size_t columns = static_cast<size_t>(c.p1 - c.p0);
  // Zeros first: the copy below covers only the frames the extractor delivered, and a 0 written to
  // the curve makes the column known, so unreached columns are not computed again.
  result.pitch_track.assign(columns, 0.0f);
  result.raw_track.assign(columns, 0.0f);
  if (request.sample_rate <= 0 || request.time_scale <= 0) return result;
  result.frames = extractor.ExtractPitch(
      request.signal.subspan(static_cast<size_t>(c.start), static_cast<size_t>(c.length)), request.sample_rate,
      kPitchModeFull, std::max<int32_t>(request.client_width - LeftMargin, 0));
  // Frames the method did not reach stay 0 (unvoiced).
  const std::span<const float> track = extractor.PitchTrack();
  const std::span<const float> raw = extractor.PitchRawTrack();
  // The length comes from the smoothed track and is used for the raw one too, which must therefore
  // be at least as long.
  const size_t reached = std::min(columns, track.size());
  std::copy_n(track.begin(), reached, result.pitch_track.begin());
  std::copy_n(raw.begin(), reached, result.raw_track.begin());
  return result;
}

void WriteViewPitch(const ViewPitchResult& result, std::span<float> pitch_curve, std::span<float> pitch_curve_backup) {
  for (size_t i = 0; i < result.pitch_track.size(); ++i) {
    const int64_t p = result.first_column + static_cast<int64_t>(i);
    if (InCurve(pitch_curve, p)) pitch_curve[p] = result.pitch_track[i];
    if (InCurve(pitch_curve_backup, p)) pitch_curve_backup[p] = result.raw_track[i];
  }
}

ViewPitchResult AnalyzeViewPitch(const ViewPitchRequest& request, std::span<float> pitch_curve,
                                 std::span<float> pitch_curve_backup, PitchExtractor& extractor) {
  const ViewColumns c = ColumnsOfView(request);
  if (!ViewPitchKnown(c, pitch_curve)) {
    ViewPitchResult result = ExtractViewPitch(request, extractor);
    WriteViewPitch(result, pitch_curve, pitch_curve_backup);
    return result;
  }
  ViewPitchResult result;
  result.first_column = static_cast<int32_t>(c.p0);
  result.end_column = static_cast<int32_t>(c.p1);
  const size_t columns = static_cast<size_t>(c.p1 - c.p0);
  result.pitch_track.assign(columns, 0.0f);
  result.raw_track.assign(columns, 0.0f);
  for (size_t i = 0; i < columns; ++i) {
    result.pitch_track[i] = pitch_curve[c.p0 + i];
    // The known test above vouches for pitch_curve only; the backup may be shorter, and its
    // missing columns stay 0.
    if (InCurve(pitch_curve_backup, c.p0 + i)) result.raw_track[i] = pitch_curve_backup[c.p0 + i];
  }
  return result;
}

int ViewAmplitudePeak(const ViewPitchRequest& view) {
  return ComputeBandCurves(view.signal, view.view_start, view.view_length, view.sample_rate, view.time_scale)
      .amplitude_peak;
}

std::vector<ViewPitchRequest> PagedViews(std::span<const int16_t> signal, int32_t sample_rate, int32_t client_width,
                                         int16_t time_scale) {
  std::vector<ViewPitchRequest> views;
  if (sample_rate <= 0 || time_scale <= 0) return views;
  const int64_t count = static_cast<int64_t>(signal.size());
  // Samples on one screen: a width of 1260 at 16,000 Hz and TimeScale 100 gives 1240 · 16,000 /
  // 100 = 198,400. The product is formed in 64 bits because it can exceed 32 bits before the
  // division.
  const int64_t screen =
      static_cast<int64_t>(std::max<int32_t>(client_width - LeftMargin, 0)) * sample_rate / time_scale;
  ViewPitchRequest view;
  view.signal = signal;
  view.sample_rate = sample_rate;
  view.time_scale = time_scale;
  view.client_width = client_width;
  for (int64_t start = 0;;) {
    view.view_start = static_cast<int32_t>(start);
    view.view_length = static_cast<int32_t>(std::min(count - start, screen));
    views.push_back(view);
    // An empty signal or a zero screen still yields one view, of length 0. The screen test also
    // keeps the loop from standing still.
    if (start + view.view_length >= count || screen <= 0) break;
    // Pulls the last view back so that it is a full screen. With 500,000 samples and screens of
    // 198,400 the starts are 0, 198,400 and 301,600, the last one overlapping its predecessor.
    const int64_t next = std::min(start + screen, count - screen);
    if (next <= start) break;
    start = next;
  }
  return views;
}

void RunViewTasks(size_t tasks, unsigned threads, const std::function<void(size_t task, PitchExtractor&)>& run,
                  PitchExtractor& extractor) {
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  // Also limited by the number of tasks; with no tasks this becomes 0 and the serial branch below
  // does nothing.
  threads = static_cast<unsigned>(std::min<size_t>({threads, tasks, kMaxPitchThreads}));
  if (threads <= 1) {
    for (size_t t = 0; t < tasks; ++t) run(t, extractor);
    return;
  }
  std::atomic<size_t> next{0};
  auto worker = [&](PitchExtractor& own) {
    // The shared counter hands each index to exactly one worker, so tasks may finish in any order.
    // A task must write only to its own slot.
    for (size_t t = next++; t < tasks; t = next++) run(t, own);
  };
  // Held by pointer so that the references given to running threads stay valid when the vector
  // grows.
  std::vector<std::unique_ptr<PitchExtractor>> extra;
  std::vector<std::thread> pool;
  for (unsigned k = 1; k < threads; ++k) {
    extra.push_back(std::make_unique<PitchExtractor>());
    pool.emplace_back(worker, std::ref(*extra.back()));
  }
  worker(extractor);
  // The workers refer to locals of this function and to the caller's data, so they must all have
  // ended before it returns.
  for (std::thread& t : pool) t.join();
}

int PagedViewPitch(std::span<const int16_t> signal, int32_t sample_rate, std::span<float> pitch_curve,
                   std::span<float> pitch_curve_backup, PitchExtractor& extractor, int32_t client_width,
                   int16_t time_scale, unsigned threads) {
  const std::vector<ViewPitchRequest> views = PagedViews(signal, sample_rate, client_width, time_scale);
  // Which views the window would compute: a view is computed unless every column is known by then, and a
  // computed view makes all its columns known. This depends only on where the views lie, so the views can
  // be computed side by side and written in order afterwards, as one after the other.
  KnownColumns known(pitch_curve);
  std::vector<size_t> computed;
  for (size_t v = 0; v < views.size(); ++v) {
    const ViewColumns c = ColumnsOfView(views[v]);
    if (known.AllKnown(c)) continue;
    computed.push_back(v);
    known.Mark(c.p0, c.p1);
  }
  std::vector<ViewPitchResult> results(computed.size());
  RunViewTasks(
      computed.size(), threads,
      [&](size_t t, PitchExtractor& own) { results[t] = ExtractViewPitch(views[computed[t]], own); }, extractor);
  // Order matters where views overlap: the later view's values must win, as they do when the views
  // are computed one by one.
  for (const ViewPitchResult& r : results) WriteViewPitch(r, pitch_curve, pitch_curve_backup);
  return static_cast<int>(views.size());
}

}  // namespace voxtrel
