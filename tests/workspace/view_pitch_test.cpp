/*
 * Checks how pitch is computed for one view of a signal and stored in two curves that span the
 * whole recording, one column per 10 ms. In the curves −1 means not computed, 0 unvoiced, and a
 * positive value is a period in samples. A view whose columns are all known is read back from the
 * curves; otherwise it is extracted and written to them. The later tests page through a whole
 * signal, on one or several threads, and replace the result with the frequency-domain pitch.
 */
#include "workspace/view_pitch.h"

#include "workspace/view_freq_pitch.h"
#include "dsp/fft.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../dsp/pitch_signals.h"

namespace voxtrel {
namespace {

using testing::Append;
using testing::Silence;
using testing::VoicedSignal;

constexpr int kRate = 11025;
// A narrow screen keeps the views short: 300 columns of 10 ms.
constexpr int kClientWidth = 320;
// 300 × 11025 / 100 = 33,075 samples, exactly 3 s. The multiplication has to come first: 11025 /
// 100 would be cut to 110 and the view would lose 75 samples.
constexpr int32_t kViewLength = (kClientWidth - 20) * kRate / 100;

class ViewPitch : public ::testing::Test {
 protected:
  // The signal is 1 s of silence, 6 s voiced at 150 Hz and 1 s of silence: 88,200 samples or 800
  // columns. The curves hold 2,000 columns, so a write past the signal's end shows up as a lost
  // −1.
  ViewPitch() : curve(2000, -1.0f), backup(2000, -1.0f) {
    signal = Silence(static_cast<size_t>(kRate));
    Append(signal, VoicedSignal(kRate, 6.0, 150, 150));
    Append(signal, Silence(static_cast<size_t>(kRate)));
  }

  // Analyses the view from the given sample on, cut off at the end of the signal. The curves are
  // parameters so that a test can pass shorter or fresh ones in place of the fixture's.
  ViewPitchResult Analyze(int32_t start, std::span<float> c, std::span<float> b) {
    ViewPitchRequest r;
    r.signal = signal;
    r.sample_rate = kRate;
    r.view_start = start;
    r.view_length = std::min<int32_t>(kViewLength, static_cast<int32_t>(signal.size()) - start);
    r.client_width = kClientWidth;
    return AnalyzeViewPitch(r, c, b, extractor);
  }

  std::vector<int16_t> signal;
  std::vector<float> curve, backup;
  PitchExtractor extractor;
};

TEST_F(ViewPitch, ExtractsTheViewedColumnsOnly) {
  const int32_t start = 3 * kRate;
  const ViewPitchResult r = Analyze(start, curve, backup);
  EXPECT_EQ(r.action, ViewPitchAction::kExtracted);
  EXPECT_EQ(r.first_column, 300);
  EXPECT_EQ(r.end_column, 600);
  EXPECT_EQ(r.frames, 300);
  ASSERT_EQ(r.pitch_track.size(), 300u);
  // The columns on either side of the view must stay uncomputed, or a later view would take them
  // as known.
  EXPECT_EQ(curve[299], -1.0f);
  EXPECT_EQ(curve[600], -1.0f);
  int on_pitch = 0;
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(curve[300 + i], r.pitch_track[i]) << i;
    EXPECT_EQ(backup[300 + i], r.raw_track[i]) << i;
    // Periods become Hz through the rate: 11025 / 73.5 = 150. The test for a positive period comes
    // first because an unvoiced column holds 0 and would divide by zero.
    if (r.pitch_track[i] > 0.0f && std::abs(kRate / r.pitch_track[i] - 150.0) < 5.0) ++on_pitch;
  }
  EXPECT_GT(on_pitch, 280);
}

TEST_F(ViewPitch, KnownColumnsAreReusedAndOneUnknownColumnRecomputesTheView) {
  const int32_t start = 2 * kRate;
  // Different values in the two curves show that each track is read from its own curve.
  std::fill(curve.begin() + 200, curve.begin() + 500, 77.0f);
  std::fill(backup.begin() + 200, backup.begin() + 500, 66.0f);
  ViewPitchResult r = Analyze(start, curve, backup);
  EXPECT_EQ(r.action, ViewPitchAction::kReused);
  EXPECT_EQ(r.frames, 0);
  EXPECT_THAT(r.pitch_track, ::testing::Each(77.0f));
  EXPECT_THAT(r.raw_track, ::testing::Each(66.0f));

  // Only the main curve gets a gap. The backup is still complete, yet both are expected to be
  // rewritten over the whole view.
  curve[205] = -1.0f;
  r = Analyze(start, curve, backup);
  EXPECT_EQ(r.action, ViewPitchAction::kExtracted);
  EXPECT_EQ(std::count(curve.begin() + 200, curve.begin() + 500, 77.0f), 0);
  EXPECT_EQ(std::count(backup.begin() + 200, backup.begin() + 500, 66.0f), 0);
}

TEST_F(ViewPitch, SilentViewIsWrittenUnvoicedAndCurvesEndWhereTheyEnd) {
  // The first second is silent: its columns become 0 (computed, unvoiced), not "not computed".
  ViewPitchResult r = Analyze(0, curve, backup);
  EXPECT_EQ(r.action, ViewPitchAction::kExtracted);
  // The check stops at column 95 because the voiced part begins at column 100, and frames close to
  // it may already reach into it.
  for (int p = 0; p < 95; ++p) EXPECT_EQ(curve[p], 0.0f) << p;

  // A view beyond the end of the curves: the view's tracks are full, the curves are written to their end.
  std::vector<float> short_curve(310, -1.0f), short_backup(305, -1.0f);
  r = Analyze(3 * kRate, short_curve, short_backup);
  EXPECT_EQ(r.action, ViewPitchAction::kExtracted);
  EXPECT_EQ(r.pitch_track.size(), 300u);
  // The view starts at column 300, so the curve of 310 columns takes 10 values and the backup of
  // 305 takes 5; each is limited by its own length.
  for (int p = 300; p < 310; ++p) EXPECT_EQ(short_curve[p], r.pitch_track[p - 300]);
  for (int p = 300; p < 305; ++p) EXPECT_EQ(short_backup[p], r.raw_track[p - 300]);

  // An empty view computes nothing.
  ViewPitchRequest empty;
  empty.signal = signal;
  empty.view_start = static_cast<int32_t>(signal.size());
  // The request is built by hand because the fixture's helper would cut the length to 0. Here
  // 5,000 samples are asked for at the very end of the signal.
  empty.view_length = 5000;
  r = AnalyzeViewPitch(empty, curve, backup, extractor);
  EXPECT_TRUE(r.pitch_track.empty());
}

TEST_F(ViewPitch, PagingToTheEndOverlapsTheLastViewWithTheOneBefore) {
  // 8 s in views of 3 s: 0 ... 3, 3 ... 6, and the last one pulled back to 5 ... 8.
  ASSERT_EQ(PagedViewPitch(signal, kRate, curve, backup, extractor, kClientWidth), 3);
  for (int p = 0; p < 800; ++p) ASSERT_GE(curve[p], 0.0f) << p;
  EXPECT_EQ(curve[800], -1.0f);

  std::vector<float> last(2000, -1.0f), last_backup(2000, -1.0f);
  // 88200 − 33075 = 55125, which is column 500. Fresh curves force a full extraction of this view,
  // to compare with what paging left behind.
  const ViewPitchResult r = Analyze(static_cast<int32_t>(signal.size()) - kViewLength, last, last_backup);
  EXPECT_EQ(r.first_column, 500);
  for (int p = 500; p < 800; ++p) {
    // Columns 500 to 599 were already filled by the second page. The last page still has unknown
    // columns from 600 on, so it is recomputed whole and its values replace the earlier ones in
    // the overlap.
    EXPECT_EQ(curve[p], last[p]) << p;
    EXPECT_EQ(backup[p], last_backup[p]) << p;
  }
}

TEST_F(ViewPitch, PagingOnSeveralThreadsGivesTheWindowsResult) {
  InitSpectralTables();
  // The second view (columns 300 ... 599) is known beforehand, as from a pitch trailer: it is reused.
  std::vector<float> start_curve(2000, -1.0f);
  std::fill(start_curve.begin() + 300, start_curve.begin() + 600, 90.0f);
  for (const bool freq : {false, true}) {
    SCOPED_TRACE(freq ? "frequency-domain" : "fast");
    // One view after the other, as the window computes them.
    std::vector<float> c1 = start_curve, b1 = start_curve;
    // The views go in order over the same curves, because what one writes decides whether the next
    // is reused or extracted. This serial result is the reference for the threaded one.
    for (const ViewPitchRequest& view : PagedViews(signal, kRate, kClientWidth, 100)) {
      ViewPitchResult tracks = AnalyzeViewPitch(view, c1, b1, extractor);
      if (freq) {
        AdoptFrequencyPitch(view, ViewFrequencyPitch(view, tracks.pitch_track, ViewAmplitudePeak(view)), c1, b1, tracks);
      }
    }
    std::vector<float> c4 = start_curve, b4 = start_curve;
    const int views = freq ? PagedFrequencyPitch(signal, kRate, c4, b4, extractor, kClientWidth, 100, 4)
                           : PagedViewPitch(signal, kRate, c4, b4, extractor, kClientWidth, 100, 4);
    EXPECT_EQ(views, 3);
    // The comparison is exact, with no tolerance: the number of threads must not change a single
    // value, not even where the last two views overlap.
    EXPECT_EQ(c4, c1);
    EXPECT_EQ(b4, b1);
    if (!freq) {
      // Column 450 is in the second view but before column 500, where the third view starts to
      // overwrite. The check is for the fast method only, as the frequency-domain pitch replaces
      // reused columns too.
      EXPECT_EQ(c1[450], 90.0f);  // reused, not computed
    }
  }
}

TEST_F(ViewPitch, AdoptedFrequencyPitchReplacesBothCurvesAtTheViewedColumns) {
  InitSpectralTables();
  const int32_t start = 3 * kRate;
  ViewPitchResult tracks = Analyze(start, curve, backup);
  ViewPitchRequest view;
  view.signal = signal;
  view.sample_rate = kRate;
  view.view_start = start;
  view.view_length = kViewLength;
  view.client_width = kClientWidth;
  const int peak = ViewAmplitudePeak(view);
  EXPECT_GT(peak, 500);
  const ViewFreqPitchResult freq = ViewFrequencyPitch(view, tracks.pitch_track, peak);
  // One frame fewer than the 300 columns is accepted, so the loop below runs over the frames
  // delivered.
  ASSERT_GE(freq.frames, 299);
  AdoptFrequencyPitch(view, freq, curve, backup, tracks);
  for (int i = 0; i < freq.frames; ++i) {
    EXPECT_EQ(curve[300 + i], freq.periods[i]) << i;
    EXPECT_EQ(backup[300 + i], freq.periods[i]) << i;
    // The view's own raw track is replaced along with the curves, so that what is shown and what
    // is stored agree.
    EXPECT_EQ(tracks.raw_track[i], freq.periods[i]) << i;
  }
  EXPECT_EQ(curve[299], -1.0f);
}

}  // namespace
}  // namespace voxtrel
