#pragma once
// What the wave devices share: the PCM format (always signed 16-bit little-endian samples) and the status a
// device operation returns. Plain C++, so that the recorder and player logic can run over these devices
// without Qt.

#include <string>

namespace voxtrel {

struct WaveFormat {
  int sample_rate = 11025;
  int channels = 1;  // 1 or 2; two-channel samples are interleaved frame by frame
  int BytesPerFrame() const { return 2 * channels; }
  int BytesPerSecond() const { return 2 * channels * sample_rate; }
};

struct WaveStatus {
  enum class Code {
    kOk,
    kNoDevice,  // no sound server or no default device: nothing to open
    kFailed,    // the device exists but refused the operation
  };
  Code code = Code::kOk;
  std::string detail;  // the platform's own text for a failure

  bool ok() const { return code == Code::kOk; }
  static WaveStatus Ok() { return {}; }
  static WaveStatus NoDevice(std::string text) { return {Code::kNoDevice, std::move(text)}; }
  static WaveStatus Failed(std::string text) { return {Code::kFailed, std::move(text)}; }
};

}  // namespace voxtrel
