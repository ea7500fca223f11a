/*
 * Plays one block at a time on the output device and makes sure the device is closed again however
 * the block ends. PlaySegment copies its range and hands it to PlayBlock, which stops any current
 * block before opening the device. The end of a block, a lost device and an explicit stop all meet
 * in StopPlayer, with stopped_ deciding whether there is still something to close.
 */
#include "audio/wave_player.h"

#include <algorithm>
#include <new>
#include <vector>

namespace voxtrel {

WavePlayer::WavePlayer(WaveOut& device) : device_(device) {
  device_.SetLostHandler([this] { OnDeviceLost(); });
}

WavePlayer::~WavePlayer() {
  // The device outlives the player and its handler captures this, so it is detached first.
  device_.SetLostHandler(nullptr);
  on_done_ = nullptr;
  StopPlayer();
}

std::optional<DeviceMessage> WavePlayer::PlayBlock(std::span<const int16_t> samples, int32_t first, int32_t end,
                                                   PlayDirection direction, int sample_rate) {
  StopPlayer();
  const int32_t size = static_cast<int32_t>(std::min<size_t>(samples.size(), INT32_MAX));
  first = std::clamp(first, int32_t{0}, size);
  // Clamping end from first upwards makes a range such as 50 … 20 empty instead of negative in
  // length.
  end = std::clamp(end, first, size);
  std::span<const int16_t> block = samples.subspan(first, end - first);

  // Declared outside the branch because block points into it until Write has copied the samples.
  std::vector<int16_t> reversed;
  if (direction == PlayDirection::kReverse) {
    try {
      reversed.assign(block.rbegin(), block.rend());
    } catch (const std::bad_alloc&) {
      return DeviceMessage{kReverseMemoryText, ""};
    }
    block = reversed;
  }

  const WaveStatus opened = device_.Open(WaveFormat{sample_rate, 1}, [this] { OnDeviceDone(); });
  if (!opened.ok()) return DeviceMessage{opened.detail, ""};
  stopped_ = false;
  // A failed write is reported through the return value alone; the done handler does not run.
  if (!device_.Write(block).ok()) {
    device_.Reset();
    device_.Close();
    stopped_ = true;
    return DeviceMessage{kOutWriteErrorText, ""};
  }
  return std::nullopt;
}

std::optional<DeviceMessage> WavePlayer::PlaySegment(std::span<const int16_t> signal, int32_t first, int32_t end,
                                                     std::span<int16_t> aux, int sample_rate) {
  const int32_t size = static_cast<int32_t>(std::min<size_t>(signal.size(), INT32_MAX));
  first = std::clamp(first, int32_t{0}, size);
  end = std::clamp(end, first, size);
  // A range longer than the work buffer is cut to the buffer's size.
  const size_t n = std::min<size_t>(static_cast<size_t>(end - first), aux.size());
  std::copy_n(signal.begin() + first, n, aux.begin());
  return PlayBlock(aux, 0, static_cast<int32_t>(n), PlayDirection::kForward, sample_rate);
}

int64_t WavePlayer::PlayPosition() { return stopped_ ? 0 : device_.PositionBytes(); }

std::optional<DeviceMessage> WavePlayer::StopPlayer() {
  if (stopped_) return std::nullopt;
  // Set before the device is touched, so a callback arriving during Reset or Close finds the
  // player stopped and returns.
  stopped_ = true;
  // A failed reset still closes the device, and its message takes precedence over a close error.
  if (!device_.Reset().ok()) {
    device_.Close();
    return DeviceMessage{kOutResetErrorText, ""};
  }
  if (!device_.Close().ok()) return DeviceMessage{kOutCloseErrorText, ""};
  return std::nullopt;
}

void WavePlayer::OnDeviceDone() {
  if (stopped_) return;
  // The device is closed before the handler runs, so the handler may start the next block itself.
  const std::optional<DeviceMessage> error = StopPlayer();
  if (on_done_) on_done_(error);
}

void WavePlayer::OnDeviceLost() {
  if (stopped_) return;
  StopPlayer();  // a reset or close failing on a device that is gone says nothing more
  if (on_done_) on_done_(DeviceMessage{kOutputLostText, ""});
}

}  // namespace voxtrel
