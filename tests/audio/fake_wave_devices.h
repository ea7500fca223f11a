#pragma once
// Hand-driven wave devices for the recorder and player tests: the test delivers blocks and completions
// itself and inspects what the code under test asked of the device.

#include <cstdint>
#include <span>
#include <vector>

#include "audio/wave_in.h"
#include "audio/wave_out.h"

namespace voxtrel::testing {

class FakeWaveIn : public WaveIn {
 public:
  WaveStatus Open(const WaveFormat& format, int block_samples, BlockHandler on_block) override {
    ++opens;
    if (!open_result.ok()) return open_result;
    this->format = format;
    this->block_samples = block_samples;
    handler = std::move(on_block);
    open = true;
    return {};
  }
  WaveStatus Start() override { return start_result; }
  WaveStatus Reset() override { return {}; }
  WaveStatus Close() override {
    open = false;
    ++closes;
    return {};
  }
  bool IsOpen() const override { return open; }

  // Hands one block to the handler, as the device does when a buffer is full.
  void Deliver(std::span<const int16_t> block) {
    if (open && handler) handler(block);
  }
  // The device goes away (the sound server quits).
  void Lose() {
    if (open) ReportLost();
  }

  WaveStatus open_result, start_result;
  WaveFormat format;
  int block_samples = 0;
  BlockHandler handler;
  bool open = false;
  int opens = 0, closes = 0;
};

class FakeWaveOut : public WaveOut {
 public:
  WaveStatus Open(const WaveFormat& format, DoneHandler on_done) override {
    if (!open_result.ok()) return open_result;
    this->format = format;
    done = std::move(on_done);
    open = true;
    return {};
  }
  WaveStatus Write(std::span<const int16_t> samples) override {
    written.assign(samples.begin(), samples.end());
    return {};
  }
  int64_t PositionBytes() override { return position; }
  WaveStatus Reset() override {
    ++resets;
    position = 0;
    return {};
  }
  WaveStatus Close() override {
    open = false;
    return {};
  }
  bool IsOpen() const override { return open; }

  // The device has played the block to its end.
  void Complete() {
    if (open && done) done();
  }
  // The device goes away while it plays.
  void Lose() {
    if (open) ReportLost();
  }

  WaveStatus open_result;
  WaveFormat format;
  DoneHandler done;
  std::vector<int16_t> written;
  int64_t position = 0;
  bool open = false;
  int resets = 0;
};

}  // namespace voxtrel::testing
