#pragma once
// Computations behind the three bands of the main window: the top overview band (amplitude, log energy or
// waveform envelope, one column per 1/TimeScale second), the lower detail waveform and the pitch panel of
// the middle band. Pure functions over the samples and the layout values; the drawing lives in views/.
//
// Top band. With n = SampleRate / TimeScale samples per column (integer division) and
// columns = ViewLength / n, column k covers samples ViewStart + k·n … ViewStart + k·n + n − 1:
//   A[k] = (Σ|x| − |Σx|) / n                 mean absolute amplitude with the DC part removed
//   E[k] = trunc(PowerToDb(Σx² / n, 0))      log energy in dB (10·log10 of the power clamped to
//                                            [1, 1e14], table-driven, so 0 … 140)
//   AmplitudePeak = max A[k]; EnergyMaxDb = max E[k] (first column that reaches it is EnergyPeakColumn);
//   EnergyMinDb = min E[k] over 2 < k < columns − 5, never below 2.
// Drawn against the baseline y = 104: kind 0 at 104 − A[k] / max(1, AmplitudePeak / 70); kind 1 at
// 104 − trunc((E[k] − EnergyMinDb + 2) · 60 / (EnergyMaxDb − EnergyMinDb + 2)); kind 2 the envelope of each
// column (largest, smallest, last sample, first sample of the next column) around y = 60 divided by
// max(1, M / 30), M the largest |x| of the view.
//
// Detail band. DetailStep samples per pixel column from SelStart, zero line DetailBaseline =
// (ClientHeight + DetailTop + 20) / 2, a sample v at DetailBaseline − v / g with g0 = max(1,
// AmplitudePeak / 18) and g = g0 / 2 on screens taller than 410 pixels (when g0 > 1).
//
// Pitch panel. F0 = ⌊SampleRate / period⌋; with MiddleHeight ≥ 200 one octave is K = MiddleHeight / 5
// pixels over 32 Hz at the bottom (y = 135 + MiddleHeight); otherwise K = 32 and 64 Hz lies 29 pixels above
// the bottom (y = DetailTop).
//
// Samples at or past the end of the signal read as 0, so no function reads outside the signal; every
// division is guarded, and an empty or silent view gives zero curves.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace voxtrel {

inline constexpr int32_t LeftMargin = 20;     // pixels left of column 0 in the bands
// The curves the top band can show (CurveKind), in the order 40041 steps through them.
namespace curve_kind {
inline constexpr int16_t kAmplitude = 0;
inline constexpr int16_t kLogEnergy = 1;
inline constexpr int16_t kEnvelope = 2;
inline constexpr int16_t kCount = 3;
}  // namespace curve_kind

inline constexpr int kTopBandTop = 10;
inline constexpr int kTopBandBottom = 105;    // the frame (19, 10)–(ClientWidth + 1, 105)
inline constexpr int kTopBandBaseline = 104;  // the curves stand on it
inline constexpr int kMiddleBandTop = 135;
inline constexpr int kMinOverviewSamples = 2000;
inline constexpr int kAmplitudeRows = 70;     // the amplitude peak spans about 70 rows of the top band
inline constexpr int kEnergyRows = 60;
inline constexpr int kEnvelopeCentre = 60;
inline constexpr int kEnvelopeRows = 30;
inline constexpr int kDetailPeakRows = 18;    // the amplitude peak spans 18 rows of the detail band
inline constexpr int kTallClientHeight = 410; // taller screens show the detail band at twice the scale

// The sample at index i, or 0 at or past the end of the signal (and before its start).
inline int SampleOrZero(std::span<const int16_t> signal, int64_t i) {
  return i >= 0 && i < static_cast<int64_t>(signal.size()) ? signal[static_cast<size_t>(i)] : 0;
}

// (Σ|x| − |Σx|) / length over x[start … start + length − 1] (integer division); 0 for length ≤ 0.
int32_t MeanAbsAmplitude(std::span<const int16_t> signal, int64_t start, int length);

// PowerToDb(Σx² / length, 0) over the same stretch (dsp/fft.h): 0 … 140 dB; 0 for length ≤ 0.
double FrameEnergyDb(std::span<const int16_t> signal, int64_t start, int length);

// Samples per top-band column, n = SampleRate / TimeScale, at least 1 so that a very low rate cannot
// divide by zero.
int SamplesPerColumn(int32_t sample_rate, int time_scale);

// Columns x of the top band for the sample position p: (p − ViewStart) · TimeScale / SampleRate
// (0 when SampleRate ≤ 0).
int ColumnOf(int64_t sample, int32_t view_start, int32_t sample_rate, int time_scale);

// The per-column curves of the view, computed in one pass (as the top band is drawn).
struct BandCurves {
  int samples_per_column = 1;        // n
  int columns = 0;                   // ViewLength / n
  std::vector<int16_t> amplitude;    // AmplitudeCurve, `columns` values
  std::vector<float> energy;         // EnergyCurve
  int16_t amplitude_peak = 0;        // AmplitudePeak
  float energy_max_db = 0.0f;        // EnergyMaxDb
  float energy_min_db = 2.0f;        // EnergyMinDb
  int16_t energy_peak_column = 0;    // EnergyPeakColumn
  int32_t max_abs_sample = 0;        // M, the largest |x| over ViewStart … ViewStart + ViewLength − 1
};

// The curves of the view. view_length samples from view_start (clamped to the signal: past the end the
// samples count as 0).
BandCurves ComputeBandCurves(std::span<const int16_t> signal, int32_t view_start, int32_t view_length,
                             int32_t sample_rate, int time_scale);

// Height above the baseline (pixels, may be negative for energies below EnergyMinDb − 2) of column k of
// the top band for curve kind 0 (amplitude) or 1 (energy), by the top band's own formulas; 0 for a column
// outside the curves.
int OverviewAmplitudeHeight(const BandCurves& curves, int k);
int OverviewEnergyHeight(const BandCurves& curves, int k);
// The same height as the detail band's redraw of the top band writes it for kind 1:
// trunc((E − EnergyMinDb + 2) · 60 / (EnergyMaxDb − EnergyMinDb + 2)), 0 when that divisor is 0.
int DetailEnergyHeight(const BandCurves& curves, int k);

// One column of the waveform envelope: the largest and smallest sample of [s0, s1), the last one
// x[s1 − 1] and the next one x[s1].
struct EnvelopeColumn {
  int max = 0, min = 0, last = 0, next = 0;
};
EnvelopeColumn EnvelopeAt(std::span<const int16_t> signal, int64_t s0, int64_t s1);

// g0 = max(1, AmplitudePeak / 18): the divisor the main window keeps for the detail band.
int DetailDivisor(int amplitude_peak);
// g: g0 halved on a screen whose ClientHeight exceeds 410 (when g0 > 1).
int DetailGain(int g0, int client_height);
// The zero line of the detail band: (ClientHeight + DetailTop + 20) / 2.
int DetailBaseline(int client_height, int detail_top);

// Ticks of the top band's time axis at whole seconds: x and the label (seconds).
struct TimeTick {
  int x = 0;
  int seconds = 0;
};
struct SignalView;
std::vector<TimeTick> TimeAxisTicks(const SignalView& view);
// The same for a view that starts at view_start in a band client_width pixels wide.
std::vector<TimeTick> TimeAxisTicks(int32_t view_start, int32_t sample_rate, int time_scale, int client_width);

// The pitch panel of the middle band.
struct PitchPanel {
  int top = 0, bottom = 0;  // y range of the panel
  int octave = 0;           // K, pixels per octave
  // Offsets above the bottom of the 512, 256, 128 and 64 Hz grid lines.
  int grid[4] = {0, 0, 0, 0};
};
PitchPanel PitchPanelFor(int middle_height, int detail_top);

// y of a pitch period (samples at sample_rate) in the panel. F0 = ⌊sample_rate / period⌋; a period that
// gives no positive F0 (≤ 0, or longer than a second) is placed as 1 Hz, below the panel.
int PitchToY(double period, int32_t sample_rate, int middle_height, int detail_top);

// The labels of the four grid lines (512, 256, 128, 64 Hz): hertz, or semitones above 64 Hz.
std::vector<int> PitchAxisLabels(bool semitones);

// The readout texts for the pitch panel: pitch of `period` ("音高=…"), intensity of the column at the
// mouse ("音强=…db").
std::string PitchReadoutText(double period, int32_t sample_rate, bool semitones);
std::string IntensityReadoutText(double energy_db);

}  // namespace voxtrel
