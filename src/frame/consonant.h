#pragma once
// Consonant parameters from the critical-band moments of 10-ms frames: one frame (gravity, dispersion,
// mean intensity and the band energies) and the gravity–dispersion series of a segment; the .con file and
// the Cons.txt report.
//
// .con (little-endian): i16 N; N × (f64 gravity, f64 dispersion).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dsp/band_moments.h"

namespace voxtrel::frame {

inline constexpr int32_t kConsonantMinRate = 16000;
inline constexpr int32_t kConsonantMaxRate = 22050;
inline constexpr int kConsonantEndGuard = 1000;  // a frame this close to the end shows zeros
inline constexpr int kConsonantMaxFrames = 200;
inline constexpr double kConsonantMinSeconds = 0.03, kConsonantMaxSeconds = 0.5;
inline constexpr double kLowGravity = 9.0;
inline constexpr int kConsonantBarFullHeight = 50;

inline constexpr const char* kConsonantRateMessage = "辅音分析的采样频率必须在 16000Hz--22050Hz 之间！";
inline constexpr const char* kConsonantRateCaption = "采样频率错误";
inline constexpr const char* kConsonantUndefinedMessage =
    "\t\t要分析的辅音段未定义！\n\r请用鼠标左、右键在上方的幅度能量图或下方的波形图中定义辅音段";
inline constexpr const char* kConsonantUndefinedCaption = "辅音段未定义";
inline constexpr const char* kLowGravityMessage =
    "谱图重心的频率偏低，可能不是清辅音！\n\r请在上方的幅度能量图中用鼠标左键选择辅音断面";
inline constexpr const char* kSaveConsonantQuestion = "保存此图的数据吗（Yes/No）？";
inline constexpr const char* kSaveConsonantCaption = "保存数据？";
inline constexpr const char* kConsonantFilter = "辅音数据文件(*.con)";
inline constexpr const char* kConsonantSaveTitle = "保存辅音数据文件";
inline constexpr const char* kConsonantOpenTitle = "打开辅音数据文件";
inline constexpr const char* kConsonantCannotCreate = "不能建立文件！";
inline constexpr const char* kConsonantNoFile = "无辅音数据文件！";
inline constexpr const char* kConsonantReportError = "文件打开错误！";
inline constexpr const char* kConsonantReportName = "Cons.txt";

bool ConsonantRateAllowed(int32_t sample_rate);

struct ConsonantFrame {
  double gravity = 0, dispersion = 0, intensity = 0;
  std::array<double, kBandCount> energy{};  // bands 2 … 24
};
// InitSpectralTables() must have run.
ConsonantFrame ConsonantFrameAt(std::span<const int16_t> signal, int32_t sample_rate, int32_t position);
// Bar heights of bands 2 … 24 (index b), the largest 50 pixels; all 0 when no band has energy.
std::array<int, kBandCount> ConsonantBarHeights(const ConsonantFrame& f);
std::string ConsonantFrameText(const ConsonantFrame& f);
// Whether the frame is shown with kLowGravityMessage after it (gravity below 9).
bool LowGravity(const ConsonantFrame& f);

// The segment of 40096: the selection when its length lies strictly between 0.03 and 0.5 s, otherwise the
// active range when its length does; nothing when neither does.
struct Segment {
  int32_t start = 0, end = 0;
};
std::optional<Segment> ConsonantSegment(Segment selection, Segment range, int32_t sample_rate);

struct ConsonantPoint {
  double gravity = 0, dispersion = 0;
};
// Frames at start + m·(SampleRate/100) while the offset is below the length; every frame but the last is a
// point (the last one's frame reaches past the segment). At most 200.
std::vector<ConsonantPoint> ConsonantSeries(std::span<const int16_t> signal, int32_t sample_rate, Segment segment);

std::vector<uint8_t> WriteConsonantBytes(std::span<const ConsonantPoint> points);
// Nothing when the file is shorter than its count says, or the count is negative; a file longer than its
// count is read as far as the count (at most 200 points are kept).
std::optional<std::vector<ConsonantPoint>> ReadConsonantBytes(std::span<const uint8_t> bytes);
bool SaveConsonantFile(const std::string& path, std::span<const ConsonantPoint> points);
std::optional<std::vector<ConsonantPoint>> LoadConsonantFile(const std::string& path);

// Cons.txt, in UTF-8 with CRLF (ASCII only, so the same bytes in GBK).
std::string ConsonantReport(std::span<const ConsonantPoint> points);

}  // namespace voxtrel::frame
