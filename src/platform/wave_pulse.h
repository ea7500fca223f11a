#pragma once
// The wave devices over a sound server speaking the PulseAudio client protocol (PulseAudio itself, or
// PipeWire's pulse server). Each open device has its own connection and a threaded main loop; the stream
// callbacks run on that loop's thread and hand their results (a filled input block, the end of an output
// block) to the GUI thread as queued calls, so the handlers run where the window's events do.
// Opening never waits for a server that is not there: the connection does not spawn one, and a server that
// does not answer within a few seconds counts as absent.

#include <QObject>
#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "audio/wave_in.h"
#include "audio/wave_out.h"

struct pa_stream;

namespace voxtrel {

class PulseSession;

class PulseWaveOut : public WaveOut {
 public:
  PulseWaveOut();
  ~PulseWaveOut() override;

  WaveStatus Open(const WaveFormat& format, DoneHandler on_done) override;
  WaveStatus Write(std::span<const int16_t> samples) override;
  int64_t PositionBytes() override;
  WaveStatus Reset() override;
  WaveStatus Close() override;
  bool IsOpen() const override { return open_; }

 private:
  static void OnWritable(pa_stream* stream, size_t bytes, void* self);
  static void OnDrained(pa_stream* stream, int success, void* self);
  static void OnStateChanged(pa_stream* stream, void* self);
  void PostDone();  // from the loop thread: the block has ended
  void Fill(size_t bytes);  // with the main loop locked

  QObject anchor_;  // lives on the GUI thread; queued calls go through it
  std::unique_ptr<PulseSession> session_;
  pa_stream* stream_ = nullptr;
  WaveFormat format_;
  DoneHandler on_done_;
  bool open_ = false;
  // Shared with the loop thread, under the main-loop lock:
  std::vector<int16_t> block_;
  size_t sent_bytes_ = 0;
  bool playing_ = false;
  bool draining_ = false;
  bool lost_ = false;  // the stream failed: reported once
  uint64_t time_base_us_ = 0;
  std::atomic<uint64_t> generation_{0};
};

class PulseWaveIn : public WaveIn {
 public:
  PulseWaveIn();
  ~PulseWaveIn() override;

  WaveStatus Open(const WaveFormat& format, int block_samples, BlockHandler on_block) override;
  WaveStatus Start() override;
  WaveStatus Reset() override;
  WaveStatus Close() override;
  bool IsOpen() const override { return open_; }

 private:
  enum class BlockState { kFree, kFilling, kWithHandler };

  static void OnReadable(pa_stream* stream, size_t bytes, void* self);
  static void OnStateChanged(pa_stream* stream, void* self);
  void Append(const unsigned char* data, size_t bytes);  // data null: a hole, taken as silence
  void Deliver(int index, uint64_t generation);

  QObject anchor_;
  std::unique_ptr<PulseSession> session_;
  pa_stream* stream_ = nullptr;
  BlockHandler on_block_;
  bool open_ = false;
  size_t block_bytes_ = 0;
  // Shared with the loop thread, under the main-loop lock:
  std::array<std::vector<int16_t>, 2> blocks_;
  std::array<BlockState, 2> states_{BlockState::kFree, BlockState::kFree};
  int current_ = 0;
  size_t filled_bytes_ = 0;
  bool lost_ = false;  // the stream failed: reported once
  std::atomic<uint64_t> generation_{0};
};

}  // namespace voxtrel
