#include "audio/wave_player.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

namespace voxtrel {

WavePlayer::WavePlayer(WaveOut& device) : device_(device) {
  device_.SetLostHandler([this] { OnDeviceLost(); });
}

WavePlayer::~WavePlayer() {
  device_.SetLostHandler(nullptr);
  on_done_ = nullptr;
  on_interrupted_ = nullptr;
  block_done_ = nullptr;
  StopPlayer();
}

std::optional<DeviceMessage> WavePlayer::PlayBlock(std::span<const int16_t> samples, int32_t first, int32_t end,
                                                   PlayDirection direction, int sample_rate,
                                                   DoneHandler block_done) {
  const bool interrupts_owner = !stopped_ && !block_done_ && block_done;
  StopPlayer();
  block_done_ = std::move(block_done);
  if (interrupts_owner && on_interrupted_) on_interrupted_();
  const int32_t size = static_cast<int32_t>(std::min<size_t>(samples.size(), INT32_MAX));
  first = std::clamp(first, int32_t{0}, size);
  end = std::clamp(end, first, size);
  std::span<const int16_t> block = samples.subspan(first, end - first);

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
  const std::optional<DeviceMessage> error = StopPlayer();
  RunDone(error);
}

void WavePlayer::OnDeviceLost() {
  if (stopped_) return;
  StopPlayer();  // a reset or close failing on a device that is gone says nothing more
  RunDone(DeviceMessage{kOutputLostText, ""});
}

// The handler is taken out first: it may start the next block, which brings its own.
void WavePlayer::RunDone(const std::optional<DeviceMessage>& error) {
  const DoneHandler handler = block_done_ ? std::exchange(block_done_, nullptr) : on_done_;
  if (handler) handler(error);
}

}  // namespace voxtrel
