#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "dsp/fft.h"
#include "frame/correction_view.h"
#include "frame/pitch_correction.h"
#include "sound/sound_file_reader.h"
#include "sound/sound_file_writer.h"

namespace voxtrel::frame {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A sum of harmonics of a pitch that glides linearly from f0_start to f0_end Hz.
std::vector<int16_t> Glide(int count, int rate, double f0_start, double f0_end) {
  std::vector<int16_t> s(static_cast<size_t>(count));
  double phase = 0.0;
  for (int i = 0; i < count; ++i) {
    const double f0 = f0_start + (f0_end - f0_start) * i / count;
    phase += 2 * kPi * f0 / rate;
    double v = 0.0;
    for (int h = 1; h <= 12; ++h) v += std::sin(h * phase) / h;
    s[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(6000.0 * v));
  }
  return s;
}

// The middle of the darkest rows of a column within ±radius of the expected row (a strong harmonic
// saturates a few rows to pure red).
int DarkestRow(const CorrectionImage& image, int column, int expected, int radius) {
  const int lo = std::max(1, expected - radius), hi = std::min(kCorrectionRows - 1, expected + radius);
  int least = 255;
  for (int r = lo; r <= hi; ++r) least = std::min<int>(least, image.Level(column, r));
  int first = -1, last = -1;
  for (int r = lo; r <= hi; ++r) {
    if (image.Level(column, r) == least) {
      if (first < 0) first = r;
      last = r;
    }
  }
  return (first + last) / 2;
}

CorrectionImage Image(CorrectionKind kind, const std::vector<int16_t>& s, int rate, int peak) {
  InitSpectralTables();
  CorrectionImageRequest r;
  r.kind = kind;
  r.signal = s;
  r.sample_rate = rate;
  r.view_start = 0;
  r.view_length = static_cast<int32_t>(s.size());
  r.amplitude_peak = peak;
  r.gain = kind == CorrectionKind::kCepstrum ? kCepstrumGain : kNarrowBandGain;
  return ComputeCorrectionImage(r);
}

TEST(CorrectionView, DecimationAndTheMappingOfRowsToPeriods) {
  EXPECT_EQ(CorrectionDecimation(CorrectionKind::kCepstrum, 22050), 2);
  EXPECT_EQ(CorrectionDecimation(CorrectionKind::kCepstrum, 44100), 4);
  EXPECT_EQ(CorrectionDecimation(CorrectionKind::kNarrowBand, 16000), 2);
  EXPECT_EQ(CorrectionDecimation(CorrectionKind::kCepstrum, 16000), 1);
  EXPECT_EQ(CorrectionDecimation(CorrectionKind::kNarrowBand, 11025), 1);
  // Cepstrum: P = 60 at D = 1 lies at y = 388, and row 50 gives 60 back.
  EXPECT_EQ(TrackY(CorrectionKind::kCepstrum, 60, 5, 1), 388);
  EXPECT_DOUBLE_EQ(RowToPeriod(CorrectionKind::kCepstrum, 50, 5), 60);
  // Narrow band, HarmonicNumber 2, 200 Hz at 16 kHz (P = 80, D = 2): row 2·2·1024/80 = 51.2, y = 387.
  EXPECT_EQ(TrackY(CorrectionKind::kNarrowBand, 80, 2, 2), 387);
  EXPECT_NEAR(RowToPeriod(CorrectionKind::kNarrowBand, 51.2, 2) * 2, 80, 1e-9);
  // Rows that show no pitch.
  EXPECT_EQ(RowToPeriod(CorrectionKind::kNarrowBand, 0, 5), 0);
  EXPECT_EQ(RowToPeriod(CorrectionKind::kNarrowBand, -3, 5), 0);
  EXPECT_EQ(TrackY(CorrectionKind::kNarrowBand, 1.0, 5, 1), kNoTrackY);
}

TEST(CorrectionView, HarmonicNumberKeysNeverGoBelowOne) {
  EXPECT_EQ(NextHarmonicNumber(5, true), 6);
  EXPECT_EQ(NextHarmonicNumber(2, false), 1);
  EXPECT_EQ(NextHarmonicNumber(1, false), 1);
}

TEST(CorrectionView, GridLinesAndColumnCounts) {
  const auto cep = CorrectionGrid(CorrectionKind::kCepstrum, 22050, 2);
  ASSERT_EQ(cep.size(), 5u);
  EXPECT_EQ(cep[0].y, 448 - 110);
  EXPECT_EQ(cep[0].label_y, 448 - 110 - 8);
  EXPECT_FALSE(cep[3].labelled);  // 400 Hz
  const auto nb = CorrectionGrid(CorrectionKind::kNarrowBand, 16000, 2);
  ASSERT_FALSE(nb.empty());
  EXPECT_EQ(nb[0].y, 440 - 128);  // 1000 Hz at 8000 Hz analysis rate: 128 rows
  EXPECT_EQ(CorrectionPictureWidth(1263), 1240);
  EXPECT_EQ(CorrectionColumns(100 * 16000, 16000, 1263), 1240);
  EXPECT_EQ(CorrectionColumns(16000, 16000, 1263), 100);
}

TEST(CorrectionView, AHarmonicDrawnAtItsRowMapsBackToItsPeriod) {
  // 1000 Hz is the fifth harmonic of 200 Hz, a period of 80 samples at 16 kHz.
  std::vector<int16_t> s(16000);
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(std::lround(8000 * std::sin(2 * kPi * 1000 * i / 16000.0)));
  const CorrectionImage image = Image(CorrectionKind::kNarrowBand, s, 16000, 5000);
  ASSERT_EQ(image.decimation, 2);
  ASSERT_GT(image.columns, 50);
  const int row = DarkestRow(image, 40, 125, 20);
  EXPECT_LT(image.Level(40, row), 128);
  EXPECT_NEAR(RowToPeriod(CorrectionKind::kNarrowBand, row, 5) * image.decimation, 80.0, 0.8);
  EXPECT_EQ(TrackY(CorrectionKind::kNarrowBand, 80, 5, 2), kCorrectionRowZeroY - row);
}

TEST(CorrectionView, CepstrumShowsThePeriodAtItsRow) {
  const auto s = Glide(16000, 16000, 160, 160);  // period 100
  const CorrectionImage image = Image(CorrectionKind::kCepstrum, s, 16000, 5000);
  const int row = DarkestRow(image, 40, 90, 15);
  EXPECT_NEAR(RowToPeriod(CorrectionKind::kCepstrum, row, 5), 100, 2);
}

class Strokes : public ::testing::Test {
 protected:
  CorrectionTarget target{CorrectionKind::kCepstrum, 5, 1, 100, 10};
  std::vector<float> track = std::vector<float>(100, 50.0f);
  std::vector<float> curve = std::vector<float>(200, 50.0f);
  CorrectionStroke stroke;
  StrokeResult Click(int column, double row) { return AddCorrectionPoint(stroke, target, {column, row}, track, curve); }
};

TEST_F(Strokes, PointsFromLeftToRightWriteTheLineBetweenThemIntoTrackAndCurve) {
  EXPECT_EQ(Click(10, 90), StrokeResult::kStarted);
  EXPECT_EQ(track[10], 50.0f);
  EXPECT_EQ(Click(20, 100), StrokeResult::kDrawn);
  for (int c = 10; c <= 20; ++c) {
    EXPECT_FLOAT_EQ(track[c], 100.0f + (c - 10));
    EXPECT_FLOAT_EQ(curve[10 + c], track[c]);
  }
  EXPECT_EQ(track[21], 50.0f);
  // A point left of the previous one does not draw backwards: it starts a new pair.
  EXPECT_EQ(Click(5, 30), StrokeResult::kStarted);
  EXPECT_EQ(track[5], 50.0f);
  // Right of the analysed columns: nothing, and the stroke ends.
  EXPECT_EQ(Click(100, 30), StrokeResult::kIgnored);
  EXPECT_EQ(Click(30, 30), StrokeResult::kStarted);
  EndCorrectionStroke(stroke);
  EXPECT_EQ(Click(40, 30), StrokeResult::kStarted);
}

TEST_F(Strokes, ZClearsExactlyTheLastPairAndRemovesItsPoints) {
  Click(10, 90);
  Click(20, 90);
  Click(30, 110);
  const std::vector<float> after_first_two = [&] {
    std::vector<float> t = track;
    return t;
  }();
  ASSERT_TRUE(UndoCorrectionPair(stroke, target, track, curve));
  for (int c = 0; c < 100; ++c) {
    if (c >= 20 && c <= 30) {
      EXPECT_EQ(track[c], 0.0f) << c;
      EXPECT_EQ(curve[10 + c], 0.0f) << c;
    } else if (c >= 10 && c < 20) {
      EXPECT_FLOAT_EQ(track[c], 100.0f) << c;
    } else {
      EXPECT_EQ(track[c], 50.0f) << c;
    }
  }
  // The next click starts a new pair rather than continuing from a removed point.
  EXPECT_EQ(Click(35, 90), StrokeResult::kStarted);
  ASSERT_TRUE(UndoCorrectionPair(stroke, target, track, curve));
  EXPECT_EQ(track[15], 0.0f);
  EXPECT_FALSE(UndoCorrectionPair(stroke, target, track, curve));
  (void)after_first_two;
}

TEST(PitchCorrection, TwoPointsOnTheHarmonicRepairAnOctaveErrorAndTheRepairIsSaved) {
  constexpr int kRate = 16000;
  const auto s = Glide(kRate, kRate, 150, 250);  // 1 s
  const CorrectionImage image = Image(CorrectionKind::kNarrowBand, s, kRate, 4000);
  ASSERT_EQ(image.decimation, 2);
  auto truth = [&](int column) { return kRate / (150.0 + 100.0 * column / 100.0); };
  // The fast track, an octave low (twice the period) over columns 30 … 60.
  std::vector<float> track(100), curve(102, -1.0f);
  for (int c = 0; c < 100; ++c) track[c] = static_cast<float>(truth(c) * (c >= 30 && c <= 60 ? 2 : 1));
  std::copy(track.begin(), track.end(), curve.begin());
  CorrectionTarget target{CorrectionKind::kNarrowBand, 5, image.decimation, image.columns, 0};
  CorrectionStroke stroke;
  // The user follows the fifth harmonic: two points where the image shows it.
  for (int c : {28, 62}) {
    const double f0 = 150.0 + c;
    const int expected = static_cast<int>(std::lround(5 * f0 * 1024 / (kRate / 2.0)));
    const int row = DarkestRow(image, c, expected, 4);
    AddCorrectionPoint(stroke, target, {c, static_cast<double>(row)}, track, curve);
  }
  for (int c = 28; c <= 62; ++c) EXPECT_NEAR(track[c] / truth(c), 1.0, 0.03) << c;

  const auto path = (std::filesystem::temp_directory_path() / "voxtrel_correction_glide.wav").string();
  std::vector<float> trailer(curve.begin(), curve.end());
  ASSERT_EQ(WriteWavFile(path, kRate, s, {}, std::span<const float>(trailer)), SoundFileResult::kSaved);
  const LoadedSound back = ReadSoundFile(path, false);
  std::filesystem::remove(path);
  ASSERT_TRUE(back.pitch_loaded);
  for (int c = 28; c <= 62; ++c) EXPECT_FLOAT_EQ(back.pitch[c], curve[c]) << c;
}

}  // namespace
}  // namespace voxtrel::frame
