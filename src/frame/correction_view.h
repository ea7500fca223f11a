#pragma once
// The reference images of the two pitch-correction views and the mapping between their rows and pitch
// periods, shared by the drawing, the track line and the correction strokes.
//
// The image has kCorrectionRows rows; row r lies at y = kCorrectionRowZeroY − r in the main window. The
// narrow-band view shows the lowest 125 bins of a 512-point spectrum at the decimated rate R = SampleRate/D,
// each bin two rows high, so one row is R/1024 Hz and the n-th harmonic of a period of P samples (at R)
// lies on row n·1024/P. The cepstrum view shows quefrency r + 10 on row r.

#include <cstdint>
#include <span>
#include <vector>

namespace voxtrel::frame {

enum class CorrectionKind { kNarrowBand, kCepstrum };

inline constexpr int kCorrectionRows = 250;
inline constexpr int kCorrectionRowZeroY = 438;        // y of row 0
inline constexpr int kCorrectionImageTop = 189;        // the image is drawn with its top row here
inline constexpr int kCepstrumRowOffset = 10;          // quefrency of row 0, samples
inline constexpr int kNarrowBandRowsPerPeriodUnit = 1024;  // rows · samples: a 512-point bin is two rows
inline constexpr int kHarmonicNumberStart = 5;
inline constexpr double kNarrowBandGain = 4.0;
inline constexpr double kCepstrumGain = 50.0;
inline constexpr int kCorrectionLowPassHz = 4000;
inline constexpr int kCorrectionExtraSamples = 800;  // read behind the view for the last frames

// HarmonicNumber after the Up (raise by 1, no upper limit) or Down key (lower by 1 only while it is at
// least 2, so that it never falls below 1).
int NextHarmonicNumber(int current, bool up);

// CorrectionDecimation D: ⌊SampleRate/11000⌋ from 22000 Hz, 2 at 16000 Hz in the narrow-band view, else 1.
int CorrectionDecimation(CorrectionKind kind, int32_t sample_rate);

// Columns of the image: ⌊ViewLength·100/SampleRate⌋, never more than the picture width, which is
// ClientWidth − 20 rounded down to a multiple of 4.
int CorrectionPictureWidth(int32_t client_width);
int CorrectionColumns(int64_t view_length, int32_t sample_rate, int32_t client_width);

// The period (in samples at the decimated rate; the caller multiplies by D) that row `row` shows; 0 (no
// pitch) for a row that shows none (row 0 of the narrow-band view, rows outside the image).
double RowToPeriod(CorrectionKind kind, double row, int harmonic_number);

// The y of a track value P (samples at SampleRate), or nothing (kNoTrackY) for P ≤ 1.
inline constexpr int kNoTrackY = -1;
int TrackY(CorrectionKind kind, double period, int harmonic_number, int decimation);

// Removes the spectral envelope of a 256-bin narrow-band spectrum so that its harmonics stand out.
void EnhanceHarmonics(std::span<double, 256> s);

struct CorrectionImageRequest {
  CorrectionKind kind = CorrectionKind::kNarrowBand;
  std::span<const int16_t> signal;  // SignalBuffer[0 … SampleCount − 1]
  int32_t sample_rate = 11025;
  int32_t view_start = 0;
  int32_t view_length = 0;
  int32_t sel_end = 0;            // the columns stop at the end of the selection too (≤ start: no limit)
  int32_t client_width = 1260;
  int16_t time_scale = 100;
  int amplitude_peak = 0;
  double gain = kNarrowBandGain;
};

struct CorrectionImage {
  int decimation = 1;
  int width = 0;    // picture width (multiple of 4)
  int columns = 0;  // analysed columns
  // Level g (0 dark … 255 white) of row r of column i at i·kCorrectionRows + r, for every picture column;
  // columns without analysis are 255.
  std::vector<uint8_t> levels;
  uint8_t Level(int column, int row) const {
    return levels[static_cast<size_t>(column) * kCorrectionRows + static_cast<size_t>(row)];
  }
};

// InitSpectralTables() must have run.
CorrectionImage ComputeCorrectionImage(const CorrectionImageRequest& request);

// Grid lines of the view: y and its label ("%dK" or "%d"; empty for an unlabelled line).
struct GridLine {
  int y = 0;
  int label_y = 0;
  int value = 0;
  bool labelled = true;
};
std::vector<GridLine> CorrectionGrid(CorrectionKind kind, int32_t sample_rate, int decimation);

}  // namespace voxtrel::frame
