#pragma once
// WaveOut: the default wave output device, one block at a time.
//
// Open → Write(block) → (the device plays it on its own) → the done handler → Reset/Close.
// - Write copies the samples, so the caller's array may change while the block plays.
// - PositionBytes counts the bytes played since the block was written (it never passes the block's size).
// - The done handler runs on the GUI thread, once per written block, after the last sample has been played;
//   never from inside Write, and never after Reset or Close. It may Reset and Close the device itself.
// - A block of zero samples is done at once (the handler still runs asynchronously).

#include <cstdint>
#include <functional>
#include <span>

#include "audio/wave_format.h"

namespace voxtrel {

class WaveOut {
 public:
  using DoneHandler = std::function<void()>;

  virtual ~WaveOut() = default;

  virtual WaveStatus Open(const WaveFormat& format, DoneHandler on_done) = 0;
  virtual WaveStatus Write(std::span<const int16_t> samples) = 0;
  virtual int64_t PositionBytes() = 0;
  // Stops playback at once and drops what has not been played; PositionBytes returns 0 afterwards.
  virtual WaveStatus Reset() = 0;
  virtual WaveStatus Close() = 0;
  virtual bool IsOpen() const = 0;

  // The device went away while open (the sound server quit or dropped the stream): runs on the GUI thread,
  // once; no done handler follows. The handler may Reset and Close the device.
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
