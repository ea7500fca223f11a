#pragma once
// The pitch of a take while it is being recorded, one value per 10-ms column of the take, in the unit of
// PitchCurve (a period in samples at SampleRate, 0 unvoiced), column c of the take being PitchCurve[c] once
// the take is loaded.
//
// The fast method is not local: its normalisation, voicing floor and period search range are taken from
// the whole view it analyses, so a frame's value can change when later frames arrive. The tracker
// therefore analyses exactly the views the main window analyses (the screens of PagedViews: view k starts
// k · (ClientWidth − 20) · SampleRate / TimeScale samples into the take) with the same function
// (ExtractViewPitch). After every stored block the view that holds the new samples is analysed again over
// everything of it that has arrived, so every frame has its context on both sides of a block edge, and the
// values shown are provisional until the take ends. The tracker's extractor is incremental: each analysis
// reuses what the one before computed from the same samples, so that a block costs the stages that are
// global to the view and what is new, not the whole view again. When the take is accepted, Finish cuts the take to what
// was kept and analyses its last view again, so the values are then the pitch band's column by column: those
// of the first screen are PitchCurve after the take, those of screen k what the window computes for the view
// starting at k screens. (Paging forward to the end of a take the window shows its last screen as one view
// that reaches back into the screen before, as it does for any signal; those columns are then computed again
// over other samples and need not keep these values.)
//
// The tracker only reads copies of the stored samples; it never changes or delays the recording.

#include <cstdint>
#include <span>
#include <vector>

#include "dsp/pitch_extractor.h"

namespace voxtrel {

// Columns from ... to − 1 of the take.
struct LiveColumns {
  int32_t from = 0;
  int32_t to = 0;
};

class LivePitch {
 public:
  LivePitch(int32_t sample_rate, int32_t client_width, int time_scale);

  // The next samples stored into the take (channel 1), in order. Returns the columns whose values were
  // computed again.
  LiveColumns Feed(std::span<const int16_t> stored);

  // The take was accepted with its first `recorded` samples: the values become those of the loaded take.
  // Returns the columns whose values were computed again.
  LiveColumns Finish(int32_t recorded);

  // One value per column from column 0 of the take, at most PitchCurveSize; columns of samples that have
  // not arrived yet are not listed.
  std::span<const float> Values() const { return values_; }
  bool Finished() const { return finished_; }
  int32_t Samples() const { return static_cast<int32_t>(take_.size()); }
  int32_t SampleRate() const { return sample_rate_; }

  // Samples in one view (one screen of the pitch band).
  int64_t ScreenSamples() const { return screen_; }

 private:
  void AnalyseView(int64_t start, int64_t length);
  int32_t ColumnOf(int64_t sample) const;

  int32_t sample_rate_;
  int32_t client_width_;
  int time_scale_;
  int64_t screen_;
  std::vector<int16_t> take_;
  std::vector<float> values_;
  bool finished_ = false;
  PitchExtractor extractor_;
};

}  // namespace voxtrel
