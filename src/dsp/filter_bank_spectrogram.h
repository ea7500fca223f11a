#pragma once
// The wide-band spectrogram by the filter method: 255 band-pass filters, one per display row, each 450 Hz
// wide around the row's frequency n·SampleRate/512, and the energy of every band measured column by column
// through the sine window of N samples.
//
// FilterBankSpectrogram:
//   1. A selection shorter than SampleRate/10 is widened to one second. ColumnsPerSecond = ColumnCount·
//      SampleRate/(SelEnd − SelStart), SpectrogramEnd = SelEnd, P = SampleRate/ColumnsPerSecond, the sine
//      window of N is built.
//   2. SelStart is raised to at least 50 (the source carries 50 samples of lead). Lmax = ColumnCount·
//      SampleRate/ColumnsPerSecond; an end before SelStart or more than Lmax after it becomes SelStart +
//      Lmax; Ls = end − SelStart. A segment of more than 63200 samples is refused ("所选段太长！").
//   3. Source B[i] = (s[SelStart + i − 49] − 0.95·s[SelStart + i − 50])·1500/(AmplitudePeak·SampleRate·
//      0.0001) for i < Ls + 100, zeros behind. Each band works on a fresh copy Y of B.
//   4. Band energy of column j: E_j = PowerToDb(Σ_{i<N} (Y[⌊j·P⌋ + i]·w[i])², floor).
//   5. Floor band: Y low-passed at 2000 Hz (41 taps, margin 50); F = ⌊PowerToDb(min_j E_j, 0)⌋.
//   6. Gain G = 2·SampleRate/11000 + (SelEnd − SelStart)·0.00005 + 2.
//   7. Row 0: the floor band's Y low-passed again at 300 Hz (margin 100), energies with floor 0.
//   8. Rows n = 1 … 255, fc = n·SampleRate/512: low-pass at ⌊fc + 225⌋ Hz when that is below
//      SampleRate/2 − 10, else Y[0 … Ls − 1] ·= 0.8; high-pass at ⌊fc − 225⌋ Hz when that exceeds 10, else
//      Y[0 … Ls − 1] ·= 0.8; energies with floor F. Grey 255 − ⌊G·E⌋ (at least 0) at row n, and row n − 1
//      is overwritten with 255 − ⌊G·(E_{n−1} + E_n)/2⌋: the picture shows at row k < 255 the mean of bands
//      k and k + 1 and at row 255 band 255 alone.
// The filters are the windowed-sinc designs with shape 0.92 and half length 20 (41 taps) applied with the
// delay compensation of the buffer filter, which reads up to 50 + margin + 20 values behind the segment;
// the buffers are sized for that and for the last column's window.

#include <cstdint>
#include <span>
#include <vector>

#include "dsp/signal_view.h"
#include "dsp/window_shapes.h"
#include "dsp/spectral_context.h"

namespace voxtrel {

inline constexpr int32_t kFilterBankMaxSegment = 63200;
inline constexpr int32_t kFilterBankLead = 50;
inline constexpr int kFilterBankBands = 255;
inline constexpr char kSegmentTooLongMessage[] = "所选段太长！";

// The view (signal, SampleRate, the selection SelStart … SelEnd) and the picture's settings.
struct FilterBankInput : SignalView {
  int amplitude_peak = 0;    // AmplitudePeak
  int column_count = 0;      // PlotRight − PlotLeft
  int frame_length = 0;      // N
};

struct FilterBankResult {
  bool refused = false;      // the segment is longer than kFilterBankMaxSegment
  int32_t sel_start = 0;     // SelStart after the lead is ensured
  int32_t sel_end = 0;       // SelEnd after widening
  int32_t end = 0;           // SpectrogramEnd
  int columns_per_second = 1;
  double samples_per_column = 1.0;
  int column_count = 0;
  std::vector<int16_t> grey;  // 256 levels per column (row k of column j at j·256 + k); empty when refused
};

FilterBankResult FilterBankSpectrogram(const FilterBankInput& input, AnalysisWindow& window);
// Steps 1 and 2 alone: the segment, its column rate and whether it is refused (no grey levels).
FilterBankResult ResolveFilterBankSpan(const FilterBankInput& input);

// FirFilterBuffer's result (the filtered value around j in data[j − M] for j = s − M … count + s + 49,
// s = max(margin, taps), then data[1 … count] moved M places up), summed in blocks that vectorise: the
// bank runs 511 of these over its segment. data must hold count + s + 50 + M values; nothing is done
// otherwise.
void FilterBufferInPlace(std::span<const double> taps, int count, int margin, std::span<double> data);

}  // namespace voxtrel
