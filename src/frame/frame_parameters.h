#pragma once
// The frame-parameter display and the two-frame comparison of the frame window: what they measure, as
// values, for the window's drawing and the batch command alike.
//
// Frames are 20 ms (SampleRate/50, at most 512 samples) under a Hamming window. Spectra are 256 bins of dB,
// scaled to display pixels (1.2 px/dB for the frame parameters, 1.5 px/dB for the comparison).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dsp/formants.h"

namespace voxtrel::frame {

inline constexpr double kFrameParamsPixelsPerDb = 1.2;
inline constexpr double kTwoFramePixelsPerDb = 1.5;
inline constexpr int kFrameLpcOrder = 16;
inline constexpr int kFramePeakSearchFrom = 15;
inline constexpr int kPeakMeanHalfWidth = 2;        // the LPC peak level is the mean of 5 bins
inline constexpr int kFrameParamsOriginX = 300;
inline constexpr int kFrameParamsBaseY = 129;
inline constexpr int kFrameParamsEndX = 555;
inline constexpr int kTwoFrameOriginX = 100;
inline constexpr int kVoicedBandHz = 7000;          // the voiced comparison shows 0 … 3500 Hz
inline constexpr int kVoicedLpcOrder = 14;
inline constexpr int kVoicedLowPassHz = 3000;
inline constexpr int kTwoFramePeakSearchFrom = 10;

inline constexpr const char* kFrameWindowTitle = "帧参数（LTA 谱）/波形";
inline constexpr const char* kVoicedQuestion = "是浊音(YES)?清音(NO)?";
inline constexpr const char* kTwoFrameRefusal = "在波形图中用鼠标左、右键选择要比较的两帧位置";
inline constexpr const char* kFrameParamsLegend = "黑色为 LPC 谱图，红色为窄带谱图";
inline constexpr const char* kTwoFrameLegend =
    "绿色背景为A帧谱图，红色为B帧谱图（在波形图中用鼠标左、右键选择要比较的A、B帧位置）";

// What the window paints (FrameWindowMode).
enum class FrameWindowMode : int16_t {
  kShowLtaPicture = 4,
  kComputeLta = 7,
  kTwoFrames = 8,
  kFrameParameters = 9,
};

// FrameLength of both displays: SampleRate/50, at most 512.
int FrameParametersLength(int32_t sample_rate);

struct FrameTick {
  int x = 0;
  int label = 0;
};
// k = 1 … last_khz at x = origin + k·512000/SampleRate.
std::vector<FrameTick> KhzTicks(int origin_x, int last_khz, int32_t sample_rate);

struct FrameParametersInput {
  std::span<const int16_t> signal;
  int32_t sample_rate = 11025;
  int32_t sel_start = 0;  // the frame position
  int32_t view_start = 0;
  int16_t time_scale = 100;
  int amplitude_peak = 0;
  std::span<const float> pitch_track;   // the view's PitchTrack, column i from ViewStart
  std::span<const float> freq_periods;  // FreqPeriods of the view (may be empty)
};

struct FrameParameters {
  bool shown = false;  // false: the cursor is closer than one frame to the end, nothing is shown
  int frame_length = 0;
  int32_t position = 0;  // p′, the measured position
  std::array<double, 256> narrow_band{};  // scaled and aligned to the LPC peak, ≥ 0
  std::array<double, 256> lpc{};          // scaled
  double narrow_band_db_peak = 0, lpc_db_peak = 0;
  int lpc_peak_bin = 0;
  double energy_db = 0;  // E
  int db_label_bottom = 0, db_label_top = 0;  // −R and 75 − R
  double f0 = 0;      // SampleRate/P, or P itself when P ≤ 1
  int freq_f0 = 0;    // Q, 0 when none
  Formants formants;  // over the scaled LPC spectrum
  std::vector<FrameTick> ticks;
};

// InitSpectralTables() must have run.
FrameParameters ComputeFrameParameters(const FrameParametersInput& in);

// The display's texts, as drawn: the E/F0 line, and each formant's "F%d=%-4d" and "B%d=%5d".
std::string FrameParametersHeadline(const FrameParameters& f);
std::string FramePositionText(const FrameParameters& f, int32_t sample_rate);
std::string FormantText(int i, double frequency);
std::string BandwidthText(int i, double bandwidth);

// The two-frame comparison is refused unless both marks are set, below SampleCount − FrameLength and
// different.
bool TwoFramesAllowed(int32_t left_mark, int32_t right_mark, int32_t sample_count, int32_t sample_rate);

struct TwoFrameInput {
  std::span<const int16_t> signal;
  int32_t sample_rate = 11025;
  int32_t left_mark = 0, right_mark = 0;
  bool voiced = true;  // the answer to kVoicedQuestion
  int amplitude_peak = 0;
};

struct TwoFrames {
  int band_hz = 0;  // D
  int width = 0;    // W, bins drawn (at most 256)
  std::array<double, 256> a{}, b{};  // scaled, aligned at the higher peak
  double peak_a = 0, peak_b = 0;     // before the alignment
  std::array<int, 3> fa{}, ba{}, fb{}, bb{};  // first three formants and bandwidths (voiced only; 0 missing)
  double time_a = 0, time_b = 0;
  std::vector<FrameTick> ticks;
};

TwoFrames ComputeTwoFrames(const TwoFrameInput& in);

std::string TwoFrameTimesText(const TwoFrames& t);
std::string TwoFrameFormantRow(bool frame_a, const TwoFrames& t);
inline constexpr const char* kTwoFrameFormantHeader =
    "共振峰      F1      F2      F3        带宽：B1     B2     B3";

}  // namespace voxtrel::frame
