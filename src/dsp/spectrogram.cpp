#include "dsp/spectrogram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dsp/band_curves.h"
#include "dsp/cepstrum.h"
#include "dsp/fft.h"
#include "dsp/formant_frames.h"
#include "dsp/frame_spectrum.h"
#include "dsp/lpc.h"
#include "dsp/parallel_columns.h"

namespace voxtrel {

namespace {
constexpr int kKiloGridNumerator = 512000;      // rows per kilohertz: 512 rows span SampleRate, in mHz
constexpr int kWideGridNumerator = 1024000;     // one line per 2 kHz
constexpr int kWideGridAbove = 20000;           // Hz: the grid thins out above this rate
constexpr int kCepstrumDecimatedAbove = 22050;  // Hz: the cepstrum frame takes every second sample above
constexpr std::array<int, 5> kCepstrumGridHz = {100, 200, 300, 400, 500};
constexpr int kUnlabelledCepstrumHz = 400;
constexpr int kGridLabelCharacters = 2;
constexpr int kPalatogramWideFrom = 810;    // W above this: columns by width
constexpr int kPalatogramMiddleFrom = 700;  // W above this (and up to 810): 130 columns per second
constexpr double kPalatogramRatePerPixel = 0.23809523809523808;  // 1/4.2
constexpr int kPalatogramPictureInset = 220;
constexpr int kPalatogramColumnInset = 250;
constexpr int kPalatogramMiddleRate = 130;
constexpr int kPalatogramMiddleColumns = 550;
constexpr int kPalatogramNarrowRate = 100;
constexpr int kColumnsPerBlock = 64;

// The palatogram view counts as wide band, so it also gets a pitch-dependent window for each
// column.
bool IsWideBand(int mode) {
  return mode == spectrogram_mode::kWideBand || mode == spectrogram_mode::kPalatogramView;
}
bool UsesColumnEnergies(int mode) { return IsWideBand(mode) || mode == spectrogram_mode::kNarrowBand; }

// The position is computed from j directly instead of by adding steps, so rounding does not build
// up and a block can start at any column. With p = 110.25, column 3 starts 330 samples after
// start.
int32_t ColumnPosition(int32_t start, int j, double p) {
  return start + static_cast<int32_t>(std::floor(j * p));
}

// Pitch period at a sample position, looked up in a track that starts at the view's first sample.
// Positions past the track give 0, like unvoiced frames.
double PitchAt(const SpectrogramInput& in, int32_t pos) {
  if (pos < in.view_start || in.sample_rate <= 0) return 0.0;  // no pitch before the view
  const int64_t frame = (int64_t{pos} - in.view_start) * kPitchFramesPerSecond / in.sample_rate;
  if (frame >= static_cast<int64_t>(in.pitch_track.size())) return 0.0;
  return in.pitch_track[static_cast<size_t>(frame)];
}
}  // namespace

PlotGeometry SpectrogramPlot(int width, int placement, bool filter_bank) {
  PlotGeometry g;
  switch (placement) {
    case kLeftPlacement:
      g.plot_left = kPlotMargin;
      g.plot_right = width / 2 - kPlotMargin;
      break;
    case kRightPlacement:
      g.plot_left = width / 2 + kPlotMargin;
      g.plot_right = width - kPlotMargin;
      break;
    default:
      g.plot_left = kPlotMargin;
      g.plot_right = width - kPlotMargin;
      break;
  }
  // The filter bank uses the full plot width, the other pictures give up the inset. A window too
  // narrow for its margins gives 0 columns, not a negative count.
  g.column_count = std::max(0, g.plot_right - g.plot_left - (filter_bank ? 0 : kPlotColumnInset));
  return g;
}

// Chooses the column spacing first and then the last sample, which is limited in turn by the
// selection, by what the columns can reach and by the view. The sel_end it returns is this
// resolved end, not the one passed in.
SpectrogramSpan ResolveSpectrogramSpan(int32_t sel_start, int32_t sel_end, int32_t view_start,
                                       int32_t view_length, int sample_rate, int column_count, int style) {
  SpectrogramSpan s;
  s.sel_start = sel_start;
  const int rate = std::max(1, sample_rate);
  // A selection that is too short, empty or reversed is replaced by one second from its start.
  if (int64_t{sel_end} - sel_start < rate / kShortSelectionDivisor) sel_end = sel_start + rate;
  int64_t end = sel_end;
  if (style == kGreyScaleStyle) {
    s.column_count = column_count;
    const int64_t length = int64_t{sel_end} - sel_start;
    // The rate is rounded down, so the columns reach at least to the end of the selection unless
    // the minimum of 1 applies. For 1000 columns over 30000 samples at 11025 Hz, 367.5 becomes 367
    // and the reach is 30040 samples.
    s.columns_per_second =
        length > 0 ? static_cast<int>(std::max<int64_t>(1, int64_t{column_count} * rate / length)) : 1;
  } else {
    s.column_count = kWaterfallColumns;
    s.columns_per_second = kWaterfallColumnsPerSecond;
    end = int64_t{sel_start} + rate / kWaterfallSecondsDivisor;
  }
  s.samples_per_column = static_cast<double>(rate) / s.columns_per_second;
  // ⌊ColumnCount·P⌋ taken exactly, so that a selection the columns fill exactly is not cut by rounding.
  const int64_t reach = int64_t{s.column_count} * rate / s.columns_per_second;
  if (end <= sel_start || end > sel_start + reach) end = sel_start + reach;
  end = std::min<int64_t>(end, int64_t{view_start} + view_length);
  s.end = static_cast<int32_t>(end);
  s.sel_end = s.end;
  return s;
}

// The pitch can only shorten the window: a period between the lower limit and the default length
// becomes the window length, with its fraction dropped. Other columns keep the default for the
// sample rate.
int WideBandWindowLength(int sample_rate, double pitch_period) {
  int lw = sample_rate <= kWideBandLowRateLimit ? kWideBandLowRateWindow : sample_rate / kWideBandRateDivisor;
  if (pitch_period > kShortestWindowPeriod && static_cast<int>(pitch_period) < lw) {
    lw = static_cast<int>(pitch_period);
  }
  return lw;
}


std::vector<int16_t> ColumnEnergies(const SpectrogramInput& in) {
  std::vector<int16_t> energy;
  const SpectrogramSpan& s = in.span;
  const int64_t view_end = int64_t{in.view_start} + in.view_length;
  const int column_samples = in.time_scale > 0 ? in.sample_rate / in.time_scale : 0;
  energy.reserve(static_cast<size_t>(std::max(0, s.column_count)));
  for (int j = 0; j < s.column_count; ++j) {
    const int32_t pos = ColumnPosition(s.sel_start, j, s.samples_per_column);
    energy.push_back(static_cast<int16_t>(FrameEnergyDb(in.signal, pos, column_samples)));
    // The test comes after the push, so when the span or view ends early the array holds one entry
    // more than the number of columns analysed.
    if (pos > s.end || int64_t{pos} + in.frame_length > view_end) break;
  }
  return energy;
}

// Analyses the columns that fit and leaves the remaining ones white. Outside the wide-band modes
// the caller's window is handed to the analyses as it comes, so it must be built beforehand; in
// the wide-band modes it is only written, at the end.
SpectrogramColumns ComputeSpectrogramColumns(const SpectrogramInput& in, AnalysisWindow& window) {
  InitSpectralTables();  // before the columns run side by side; a no-op once the program has built them
  SpectrogramColumns out;
  const SpectrogramSpan& s = in.span;
  const int columns = std::max(0, s.column_count);
  out.column_count = columns;
  out.grey.assign(static_cast<size_t>(columns) * kSpectrogramRows, kGreyWhite);

  SpectralContext context;
  context.sample_rate = in.sample_rate;
  context.window = &window;
  context.amplitude_peak = in.amplitude_peak;
  if (UsesColumnEnergies(in.mode)) {
    // The onset boost reads this spectrogram's column rate and energies, so both are set first.
    out.energy_db = ColumnEnergies(in);
    context.sel_start = s.sel_start;
    context.columns_per_second = s.columns_per_second;
    // This is a view into out.energy_db, so that vector must not be resized until all blocks have
    // finished.
    context.column_energy_db = out.energy_db;
  }

  const int64_t view_end = int64_t{in.view_start} + in.view_length;
  // Positions never decrease with the column number, so the first frame that does not fit ends the
  // count. Knowing the count beforehand lets the result vectors be sized once, before the blocks
  // write into them.
  int analysed = 0;
  while (analysed < columns) {
    const int32_t pos = ColumnPosition(s.sel_start, analysed, s.samples_per_column);
    if (int64_t{pos} + in.frame_length > view_end || pos > s.end) break;
    ++analysed;
  }
  out.columns_analysed = analysed;
  const bool grey = in.style == kGreyScaleStyle;
  const bool wide = IsWideBand(in.mode);
  if (!grey) out.spectra.resize(static_cast<size_t>(analysed));
  if (in.mode == spectrogram_mode::kFormants) out.formants.resize(static_cast<size_t>(analysed));

  // Each column depends only on its position (and, in the wide band, on the window its pitch asks for),
  // so blocks of columns run side by side, each wide-band block with a window of its own.
  auto analyse = [&](int begin, int end) {
    AnalysisWindow local{};
    SpectralContext ctx = context;
    if (wide) ctx.window = &local;
    // Starting from 0 makes the first wide-band column build the window; later columns rebuild it
    // only when the length changes.
    int window_length = 0;
    // The cepstral analyses take all 512 entries, the spectra only the first 256 through bins, so
    // both leave their result where the code below reads it.
    std::array<double, kCepstrumLength> v{};
    auto bins = std::span<double, kSpectrumBins>(v.data(), kSpectrumBins);
    for (int j = begin; j < end; ++j) {
      const int32_t pos = ColumnPosition(s.sel_start, j, s.samples_per_column);
      if (wide) {
        const int lw = WideBandWindowLength(in.sample_rate, PitchAt(in, pos));
        if (lw != window_length) {
          BuildWindow(lw, kSineWindow, local);
          window_length = lw;
        }
      }
      Formants formants;
      switch (in.mode) {
        case spectrogram_mode::kLpc:
          LpcSpectrum(ctx, in.signal, bins, in.frame_length, pos, kSpectralFlag, kSpectrogramLpcOrder);
          break;
        case spectrogram_mode::kFormants:
          LpcSpectrum(ctx, in.signal, bins, in.frame_length, pos, kSpectralFlag, kSpectrogramLpcOrder);
          formants = PickFormants(bins, in.sample_rate);
          // The cap is applied before storing, so the stored formants and the bars drawn below
          // have the same count.
          formants.count = std::min(formants.count, kSpectrogramFormants);
          out.formants[static_cast<size_t>(j)] = formants;
          break;
        case spectrogram_mode::kCepstrum:
          CepstralSpectrum(ctx, in.signal, v, in.frame_length, pos, kCepstrumMode, in.amplitude_peak);
          break;
        case spectrogram_mode::kHomomorphic:
          CepstralSpectrum(ctx, in.signal, v, in.frame_length, pos, kHomomorphicMode, in.amplitude_peak);
          break;
        default:
          FrameSpectrumDb(ctx, in.signal, bins, in.frame_length, pos, kSpectralFlag, in.amplitude_peak);
          break;
      }
      // Negative levels become 0 before both the grey and the waterfall output.
      for (double& x : v) x = std::max(x, 0.0);

      // Each column has its own slice of grey, so blocks running side by side never write to the
      // same element.
      int16_t* column = out.grey.data() + static_cast<size_t>(j) * kSpectrogramRows;
      if (!grey) {
        std::copy_n(v.begin(), kSpectrumBins, out.spectra[static_cast<size_t>(j)].begin());
      } else if (in.mode == spectrogram_mode::kFormants) {
        // Each formant becomes a vertical bar around its row, reaching h rows up and down and
        // clipped at the picture edges. The whole bar takes the grey of the spectrum at its
        // centre. At 11025 Hz a formant at 1000 Hz falls on row 46.
        for (int f = 0; f < formants.count; ++f) {
          const int r = std::min(kSpectrogramRows - 1, static_cast<int>(formants.frequency[f] * (2 * kSpectrumBins) /
                                                                        in.sample_rate));
          const int h = static_cast<int>(formants.bandwidth[f] * kSpectrogramRows / in.sample_rate);
          const int g = GreyLevel(in.gain, v[static_cast<size_t>(std::max(r, 0))]);
          for (int row = std::max(r - h, 0); row <= std::min(r + h, kSpectrogramRows - 1); ++row) {
            column[row] = static_cast<int16_t>(g);
          }
        }
      } else {
        for (int k = 0; k < kSpectrogramRows; ++k) column[k] = static_cast<int16_t>(GreyLevel(in.gain, v[k]));
      }
    }
  };
  ParallelBlocks(analysed, kColumnsPerBlock, analyse);
  // What a column-by-column pass leaves behind: the window of the last column.
  if (wide && analysed > 0) {
    const int32_t last = ColumnPosition(s.sel_start, analysed - 1, s.samples_per_column);
    BuildWindow(WideBandWindowLength(in.sample_rate, PitchAt(in, last)), kSineWindow, window);
  }
  return out;
}

// Three layouts by window width. A width of 1000 gives 185 columns per second, 750 columns and a
// picture 780 wide; 800 gives the fixed 130 and 550; 700 still belongs to the narrow case, with
// 100 and 450.
PalatogramSpectrogramLayout PalatogramSpectrogramLayoutFor(int w) {
  PalatogramSpectrogramLayout l;
  if (w > kPalatogramWideFrom) {
    l.columns_per_second = static_cast<int>((w - kPalatogramPictureInset) * kPalatogramRatePerPixel);
    l.column_count = w - kPalatogramColumnInset;
  } else if (w > kPalatogramMiddleFrom) {
    l.columns_per_second = kPalatogramMiddleRate;
    l.column_count = kPalatogramMiddleColumns;
  } else {
    l.columns_per_second = kPalatogramNarrowRate;
    l.column_count = std::max(0, w - kPalatogramColumnInset);
  }
  l.columns_per_second = std::max(1, l.columns_per_second);
  const int picture = std::max(0, w - kPalatogramPictureInset);
  l.picture_width = picture - picture % 4;
  return l;
}

// The store is column by column and the picture row by row: taken in bands of columns, a band's store stays
// in the nearest cache while its rows are written, and the bands, each its own pixels, go to the cores.
GreyPicture MakeGreyPicture(std::span<const int16_t> grey, int column_count) {
  constexpr int kBandColumns = 32;
  constexpr int kBandsPerThread = 4;
  GreyPicture p;
  const int columns = std::max(0, std::min<int>(column_count, static_cast<int>(grey.size() / kSpectrogramRows)));
  p.width = std::max(0, column_count) - std::max(0, column_count) % 4;
  p.rgb.assign(static_cast<size_t>(p.width) * p.height * 3, kGreyWhite);
  const int shown = std::min(columns, p.width);
  const int bands = (shown + kBandColumns - 1) / kBandColumns;
  ParallelBlocks(bands, kBandsPerThread, [&](int begin, int end) {
    for (int band = begin; band < end; ++band) {
      const int from = band * kBandColumns, to = std::min(shown, from + kBandColumns);
      for (int k = 0; k < kSpectrogramRows; ++k) {
        uint8_t* row = p.rgb.data() + static_cast<size_t>(kSpectrogramRows - 1 - k) * p.width * 3;
        for (int j = from; j < to; ++j) {
          const int g = std::clamp<int>(grey[static_cast<size_t>(j) * kSpectrogramRows + k], 0, kGreyWhite);
          uint8_t* px = row + static_cast<size_t>(j) * 3;
          px[0] = px[1] = px[2] = static_cast<uint8_t>(g);
        }
      }
    }
  });
  return p;
}

// Scales the distance from white by 8/7 or 7/8, so white itself never changes. A level 70 below
// white darkens to 80 below, and lightening brings it back to 70. Integer division drops
// fractions, so the two do not undo each other exactly: a distance of 1 stays 1 when darkened but
// becomes 0 when lightened.
int ShadeLevel(int g, ShadeDirection direction) {
  const int shaded = direction == ShadeDirection::kDarker ? 8 * (g - kGreyWhite) / 7 + kGreyWhite
                                                          : 7 * (g - kGreyWhite) / 8 + kGreyWhite;
  return std::max(shaded, 0);
}

// Works in place, so repeated calls add up, and levels that have reached 0 have lost their
// differences for good.
void ShadeGreyLevels(std::span<int16_t> grey, int columns, ShadeDirection direction) {
  const size_t n = std::min(grey.size(), static_cast<size_t>(std::max(0, columns)) * kSpectrogramRows);
  for (size_t i = 0; i < n; ++i) grey[i] = static_cast<int16_t>(ShadeLevel(grey[i], direction));
}

std::vector<GridLine> FrequencyGrid(int sample_rate) {
  std::vector<GridLine> lines;
  if (sample_rate <= 0) return lines;
  const bool wide = sample_rate > kWideGridAbove;
  const double s = static_cast<double>(wide ? kWideGridNumerator : kKiloGridNumerator) / sample_rate;
  if (s <= 0.0) return lines;
  // The step keeps its fraction so the lines do not drift. At 11025 Hz it is about 46.44, giving
  // rows 46, 92 and 138; dividing the row by the step and rounding recovers 1, 2 and 3 kHz.
  for (double t = std::floor(s); t < kSpectrogramRows; t += s) {
    const int m = static_cast<int>(t);
    if (m <= 0) continue;
    const int khz = static_cast<int>((wide ? 2.0 * m : m) / s + 0.5);
    char text[16];
    std::snprintf(text, sizeof text, "%dK", khz);
    // Two characters keep "1K" whole but shorten "10K" to "10".
    lines.push_back({m, std::string(text).substr(0, kGridLabelCharacters)});
  }
  return lines;
}

std::vector<GridLine> CepstrumGrid(int sample_rate) {
  std::vector<GridLine> lines;
  const int rate = sample_rate > kCepstrumDecimatedAbove ? sample_rate / 2 : sample_rate;
  for (int f : kCepstrumGridHz) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", f);
    // A line lies at the lag of one period in samples, so higher frequencies have smaller offsets:
    // at 11025 Hz, 100 Hz is at 110 and 500 Hz at 22.
    lines.push_back({rate / f, f == kUnlabelledCepstrumHz ? std::string() : std::string(text)});
  }
  return lines;
}

std::vector<int> ShadingGridOffsets(int sample_rate) {
  std::vector<int> offsets;
  if (sample_rate <= 0) return offsets;
  // Unlike FrequencyGrid this uses a whole number of rows per kilohertz. The minimum of 1 keeps
  // the loop below from standing still at rates above 512 kHz.
  const int s2 = std::max(1, kKiloGridNumerator / sample_rate);
  for (int m = s2; m < kSpectrogramRows; m += s2) offsets.push_back(m);
  return offsets;
}

int FormantOverlayFrameLength(int sample_rate) { return FormantFrameLength(sample_rate); }

// Finds the formants in parallel and then collects the points in a single pass. The window is
// built for the caller; the formant frames are not given it.
std::vector<FormantPoint> FormantOverlay(const FormantOverlayInput& in, AnalysisWindow& window) {
  InitSpectralTables();
  std::vector<FormantPoint> points;
  if (in.sample_rate <= 0) return points;
  const int n = FormantOverlayFrameLength(in.sample_rate);
  BuildWindow(n, kSineWindow, window);
  // Only a column's start has to lie within the range, whereas a spectrogram column needs its
  // whole frame inside the view.
  int columns = 0;
  while (columns < in.column_count && ColumnPosition(in.start, columns, in.samples_per_column) <= in.end) ++columns;
  std::vector<Formants> found(static_cast<size_t>(std::max(0, columns)));
  // The formant recipe (up to 22050 Hz the LPC of the frame of n samples; above, of the decimated signal).
  ParallelBlocks(columns, kColumnsPerBlock, [&](int begin, int end) {
    // Each block has its own FormantFrames, so no two blocks share one.
    FormantFrames frames(in.signal, in.sample_rate, in.amplitude_peak);
    for (int j = begin; j < end; ++j) {
      found[static_cast<size_t>(j)] = frames.At(ColumnPosition(in.start, j, in.samples_per_column));
    }
  });
  // Collecting after the parallel part keeps the points ordered by column and then by formant,
  // whichever block finished first.
  for (int j = 0; j < columns; ++j) {
    const Formants& f = found[static_cast<size_t>(j)];
    for (int i = 0; i < std::min(f.count, kSpectrogramFormants); ++i) {
      const int row = static_cast<int>(f.frequency[i] * (2 * kSpectrumBins) / in.sample_rate);
      points.push_back({j, std::clamp(row, 0, kSpectrogramRows - 1)});
    }
  }
  return points;
}

// Builds one waterfall line with hidden parts removed. The horizon holds the highest point drawn
// so far at each x, as the smallest y, and is carried from call to call, so front lines must come
// before those behind them. With base_y 400, horizon 350 and scale 2, a value of 60 gives 370,
// which is hidden and drawn at 350; 120 gives 340, which shows and becomes the new horizon,
// provided kWaterfallRise allows it.
std::vector<PlotPoint> WaterfallLine(int x, int base_y, int scale, std::span<const double> v, int first,
                                     std::span<int16_t> horizon) {
  std::vector<PlotPoint> points;
  points.reserve(kSpectrumBins + 2);
  auto at = [&](int64_t i) -> int16_t* {
    return i >= 0 && i < static_cast<int64_t>(horizon.size()) ? &horizon[static_cast<size_t>(i)] : nullptr;
  };
  const int divisor = scale == 0 ? 1 : scale;
  if (int16_t* h = at(x); h != nullptr && base_y > *h) {
    points.push_back({x, *h});
  } else {
    if (h != nullptr) *h = static_cast<int16_t>(base_y);
    points.push_back({x, base_y});
  }
  for (int i = 0; i < kSpectrumBins; ++i) {
    const int64_t k = int64_t{first} + i;
    const double value = k >= 0 && k < static_cast<int64_t>(v.size()) ? v[static_cast<size_t>(k)] : 0.0;
    int y = base_y - static_cast<int>(std::floor(value / divisor));
    // Limits the height of a peak so that it cannot rise more than kWaterfallRise above its own
    // base line.
    y = std::max(y, base_y - kWaterfallRise);
    if (int16_t* h = at(int64_t{x} + i); h != nullptr) {
      if (y <= *h) {
        *h = static_cast<int16_t>(y);
      } else {
        y = *h;
      }
    }
    points.push_back({x + i, y});
  }
  // Brings the line back to its base at the x of the last bin, without consulting the horizon;
  // with the starting point this makes 258 points.
  points.push_back({x + kSpectrumBins - 1, base_y});
  return points;
}

}  // namespace voxtrel
