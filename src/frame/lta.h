#pragma once
// The long-term average spectrum of a stretch: the mean of the log power spectra of 5-ms sine-windowed
// frames every 2.5 ms, in units of 0.5 dB (one display pixel), computed in steps so that the window can
// show it growing; its comparison with a saved one; and the .lta file.
//
// .lta (2052 bytes, little-endian): 256 × f64 values, bin 0 first; i32 sample rate.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace voxtrel::frame {

inline constexpr int kLtaBins = 256;
inline constexpr int kLtaMinSeconds = 12;
inline constexpr int kLtaProgressFrames = 100;  // the display grows every 100 frames
inline constexpr int kLtaFloorDb = 35;
inline constexpr double kLtaHopSeconds = 0.0025;
inline constexpr size_t kLtaFileBytes = kLtaBins * 8 + 4;

inline constexpr const char* kLtaSelectionMessage =
    "用[编辑/全选]或用鼠标左、右键在波形图中选择处理区间，长度应大于12秒";
inline constexpr const char* kLtaSaveButton = "保存此LTA谱";
inline constexpr const char* kLtaCompareButton = "LTA谱比较";
inline constexpr const char* kLtaCannotCreate = "不能建立文件！";
inline constexpr const char* kLtaNoFile = "无此 lta 谱图数据文件！";
inline constexpr const char* kLtaRateMismatch = "采样频率不一致，不能比较！";
inline constexpr const char* kLtaSaveFilter = "Lta 谱图数据文件(*.lta)";
inline constexpr const char* kLtaOpenFilter = "lta 谱图数据文件(*.lta)";
inline constexpr const char* kLtaSaveTitle = "保存 lta 谱图数据文件";
inline constexpr const char* kLtaOpenTitle = "打开 lta 谱图数据文件";

using LtaSpectrum = std::array<double, kLtaBins>;

// 40090 needs both marks set and RightMark − LeftMark ≥ 12·SampleRate.
bool LtaSelectionAllowed(int32_t left_mark, int32_t right_mark, int32_t sample_rate);

// The accumulation, one step at a time.
class LtaAccumulator {
 public:
  // signal is SignalBuffer[0 … SampleCount − 1]; frames run from `from` while they start at or before
  // to − SampleRate/200. The frames are scaled like every display frame (the gain of the frame spectrum
  // from the stretch's amplitude peak), so that no frame overflows the fixed-point transform.
  LtaAccumulator(std::span<const int16_t> signal, int32_t sample_rate, int32_t from, int32_t to);
  // Adds up to `frames` frames; returns false once the stretch is done.
  bool Step(int frames);
  bool Done() const { return done_; }
  int Frames() const { return n_; }
  double SecondsAnalysed() const { return n_ * kLtaHopSeconds; }
  // 2·accumulator/n: the running display values (and, when done, as the result: accumulator/(n/2)).
  LtaSpectrum Running() const;
  LtaSpectrum Result() const;
  int Gain() const;

 private:
  std::span<const int16_t> signal_;
  int32_t rate_, from_, to_;
  int frame_length_;
  double gain_ = 0.0;
  int64_t position_;
  int n_ = 0;
  bool done_ = false;
  LtaSpectrum sum_{};
  std::array<double, 1024> window_{};
};

// The whole stretch at once.
LtaSpectrum ComputeLta(std::span<const int16_t> signal, int32_t sample_rate, int32_t from, int32_t to, int* frames = nullptr);

struct LtaComparison {
  std::array<double, kLtaBins> difference{};  // current − loaded, zero mean
  double rms_db = 0;       // 0.5·sqrt(Σ D²/256)
  double largest_db = 0;   // 0.5·max |D|
  int largest_bin = 0;     // the first such bin
  int largest_hz = 0;      // bin·SampleRate/512
};
LtaComparison CompareLta(const LtaSpectrum& current, const LtaSpectrum& loaded, int32_t sample_rate);
std::string LtaRmsText(const LtaComparison& c);
std::string LtaLargestText(const LtaComparison& c);
std::string LtaWhereText(const LtaComparison& c);

struct LtaFile {
  LtaSpectrum values{};
  int32_t sample_rate = 0;
};
std::vector<uint8_t> WriteLtaBytes(const LtaFile& file);
// Nothing unless the bytes are exactly one whole file with finite values and a positive rate.
std::optional<LtaFile> ReadLtaBytes(std::span<const uint8_t> bytes);
bool SaveLtaFile(const std::string& path, const LtaFile& file);
std::optional<LtaFile> LoadLtaFile(const std::string& path);

}  // namespace voxtrel::frame
