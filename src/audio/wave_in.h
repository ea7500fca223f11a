#pragma once
// WaveIn: the default wave input device, delivering fixed-size blocks through two alternating buffers.
//
// Open(format, block size) → Start → the block handler, once per filled block → Reset/Close.
// - The device owns two blocks of `block_samples` samples (interleaved frames for two channels) and fills
//   them in turn. A filled block is handed to the block handler on the GUI thread; the span is valid for the
//   duration of the call, and the block goes back to the device when the handler returns. While the handler
//   holds one block the device fills the other; if both are full, further input is dropped, as a device
//   without a queued buffer would.
// - Every block handed over is complete: exactly `block_samples` samples.
// - The handler may Reset or Close the device; no handler runs after Reset or Close.

#include <cstdint>
#include <functional>
#include <span>

#include "audio/wave_format.h"

namespace voxtrel {

class WaveIn {
 public:
  using BlockHandler = std::function<void(std::span<const int16_t> block)>;

  virtual ~WaveIn() = default;

  virtual WaveStatus Open(const WaveFormat& format, int block_samples, BlockHandler on_block) = 0;
  virtual WaveStatus Start() = 0;
  virtual WaveStatus Reset() = 0;
  virtual WaveStatus Close() = 0;
  virtual bool IsOpen() const = 0;

  // The device went away while open (the sound server quit or dropped the stream): runs on the GUI thread,
  // once; no block follows. The handler may Reset and Close the device.
  using LostHandler = std::function<void()>;
  void SetLostHandler(LostHandler handler) { on_lost_ = std::move(handler); }

 protected:
  void ReportLost() {
    if (!on_lost_) return;
    LostHandler handler = on_lost_;  // the handler may replace it
    handler();
  }

 private:
  LostHandler on_lost_;
};

}  // namespace voxtrel
