#pragma once
// WavePlayer: the one wave output of the system. It plays a block of 16-bit mono samples forward or
// reversed (the last sample first), reports how far the device has got, and stops early on request.
//
// When the device has played the whole block, the player resets and closes it and then runs the done
// handler; after StopPlayer no done handler runs for that block. Starting a block while another plays
// stops the first, so one output at a time is open.
//
// The player belongs to the main window, whose done handler runs its end-of-playback sequence (mode, menu,
// picture). A tool window (the label editor) plays a block of its own by passing a done handler with it:
// that handler ends the block instead, and the main window is not told. When such a block cuts off one of
// the main window's, the interrupted handler tells the main window that its playback is over, as a stop.
// PlaySegment copies a range into the work buffer (AuxBuffer) and plays it from there; SegmentDisplay
// (playback_display.h) follows it on screen.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "audio/device_message.h"
#include "audio/wave_out.h"

namespace voxtrel {

inline constexpr char kReverseMemoryText[] = "内存不足，不能实现反向播放！";
inline constexpr char kOutWriteErrorText[] = " Error in waveoutwrite Buffer";
inline constexpr char kOutResetErrorText[] = " Error Reseting wave output device";
inline constexpr char kOutCloseErrorText[] = " Error closing wave output device";
inline constexpr char kOutputLostText[] = "放音设备已断开，放音已停止";

// What the completion handler is told was played.
enum class PlayKind : int16_t { kWholeSignal = 0, kPartial = 1, kReverse = 2 };

enum class PlayDirection { kForward, kReverse };

class WavePlayer {
 public:
  // Runs after a block has played to its end and the device has been closed; carries the message of a
  // failed reset or close, if any. A device that goes away while it plays ends the block the same way, with
  // kOutputLostText as the message.
  using DoneHandler = std::function<void(const std::optional<DeviceMessage>& stop_error)>;

  explicit WavePlayer(WaveOut& device);
  ~WavePlayer();
  WavePlayer(const WavePlayer&) = delete;
  WavePlayer& operator=(const WavePlayer&) = delete;

  void SetDoneHandler(DoneHandler handler) { on_done_ = std::move(handler); }
  void SetInterruptedHandler(std::function<void()> handler) { on_interrupted_ = std::move(handler); }

  // Plays samples[first … end − 1] (clamped to the array) at `sample_rate`. Returns the message of a
  // failure; the player is then stopped. `block_done`, when given, ends this block in place of the done
  // handler.
  std::optional<DeviceMessage> PlayBlock(std::span<const int16_t> samples, int32_t first, int32_t end,
                                         PlayDirection direction, int sample_rate, DoneHandler block_done = nullptr);

  // Copies signal[first … end − 1] into aux[0 …] and plays it from there.
  std::optional<DeviceMessage> PlaySegment(std::span<const int16_t> signal, int32_t first, int32_t end,
                                           std::span<int16_t> aux, int sample_rate);

  // Bytes played of the current block (divide by 2 for samples); 0 when stopped.
  int64_t PlayPosition();

  // Resets and closes the device. A second call does nothing.
  std::optional<DeviceMessage> StopPlayer();

  bool Stopped() const { return stopped_; }

 private:
  void OnDeviceDone();
  void OnDeviceLost();
  void RunDone(const std::optional<DeviceMessage>& error);

  WaveOut& device_;
  DoneHandler on_done_;
  std::function<void()> on_interrupted_;
  DoneHandler block_done_;  // the current block's own handler, if it has one
  bool stopped_ = true;
};

// A range of the signal is playable (and 160 and 40024 are offered) from 11 samples on. A range that starts
// at an unset mark (negative: a right click in the detail band alone) is no range: it would play from
// before the signal.
inline bool RangePlayable(int32_t range_start, int32_t range_end) {
  return range_start >= 0 && int64_t{range_end} > int64_t{range_start} + 10;
}

}  // namespace voxtrel
