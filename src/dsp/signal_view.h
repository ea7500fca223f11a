#pragma once
// A view of the signal as one value: the samples, their rate, the stretch the top band shows and its
// scale, the selection and the width of the drawing area. The bands, the spectrograms, the view's pitch
// and the input reactions each take one (their request structs start with it), so a view travels whole
// instead of as fields copied one by one, and its columns are computed here only.
//
// Columns are the top band's: one per 1/TimeScale second, column p of the whole signal covering samples
// p · SampleRate / TimeScale onwards. The view's columns are FirstColumn() … EndColumn() − 1.

#include <cstdint>
#include <span>

#include "dsp/band_curves.h"

namespace voxtrel {

struct SignalView {
  std::span<const int16_t> signal;  // SignalBuffer[0 … SampleCount − 1]; reads past it give 0
  int32_t sample_rate = 11025;      // SampleRate, Hz
  int32_t view_start = 0;           // ViewStart, first sample of the top band
  int32_t view_length = 0;          // ViewLength, samples in view
  int time_scale = 100;             // TimeScale, pixels per second of the top band
  int32_t sel_start = 0;            // SelStart: also the first sample of the detail band
  int32_t sel_end = 0;              // SelEnd
  int32_t client_width = 1260;      // ClientWidth, pixels

  // p0 = ViewStart · TimeScale / SampleRate: the column of the whole-signal curves (PitchCurve) where the
  // view starts; 0 when the rate or the scale is not positive.
  int32_t FirstColumn() const { return ColumnOfSample(view_start); }
  // p1 = (ViewStart + ViewLength) · TimeScale / SampleRate: one past the view's last column.
  int32_t EndColumn() const { return ColumnOfSample(int64_t{view_start} + view_length); }
  // n = SampleRate / TimeScale samples per column, at least 1.
  int SamplesPerColumn() const { return voxtrel::SamplesPerColumn(sample_rate, time_scale); }

 private:
  int32_t ColumnOfSample(int64_t sample) const {
    if (sample_rate <= 0 || time_scale <= 0) return 0;
    return static_cast<int32_t>(sample * time_scale / sample_rate);
  }
};

}  // namespace voxtrel
