/*
 * Records a take or runs a gain test from the blocks the input device delivers. StartRecorder
 * resets the state and opens the device; each block then passes through OnInputBlock to
 * ProcessBlock, which conditions it and either collects its level or decides whether to wait,
 * store or stop. Before a take starts, recent blocks wait in a small ring so that its beginning is
 * not lost. A full buffer, silence, a finished test, a stop request and a lost device all end in
 * Finish, which closes the device and reports the result.
 */
#include "audio/wave_recorder.h"

#include <algorithm>
#include <cstdlib>

#include "audio/recorder_blocks.h"
#include "audio/recording_level.h"

namespace voxtrel {
namespace {
constexpr int kSilenceDivisor = 1900;  // channels · SampleRate / 1900 quiet blocks ≈ 1 s
}

WaveRecorder::WaveRecorder(WaveIn& device) : device_(device) {
  device_.SetLostHandler([this] { OnDeviceLost(); });
}

WaveRecorder::~WaveRecorder() {
  // Detached first because the handler captures this.
  device_.SetLostHandler(nullptr);
  CloseRecorder();
}

void WaveRecorder::OnDeviceLost() {
  // A loss reported after the recording has ended is ignored, so an end is not reported twice.
  if (active_) Finish(Stop::kDeviceLost);
}

void WaveRecorder::CloseRecorder() {
  if (device_.IsOpen()) {
    device_.Reset();
    device_.Close();
  }
}

std::optional<DeviceMessage> WaveRecorder::StartRecorder(const RecorderSettings& settings) {
  CloseRecorder();
  settings_ = settings;
  // The corrected settings are kept, since the silence limit, tail cut and final report all read
  // them later.
  settings_.sample_rate = RecordingRate(settings.sample_rate);
  settings_.channels = settings.channels == 2 ? 2 : 1;
  settings_.capacity = std::clamp(settings.capacity, int32_t{0}, SignalCapacity);
  active_ = true;
  started_ = false;
  silent_blocks_ = 0;
  ring_index_ = 0;
  ring_loud_.fill(false);
  recorded_ = 0;
  peak_ = 0;
  level_count_ = 0;
  levels_.fill(0);
  if (settings_.kind == RecorderKind::kRecording) {
    // Sized up front because StoreBlock writes by index. A gain test keeps only levels and needs
    // no sample buffers.
    channel1_.resize(static_cast<size_t>(settings_.capacity));
    if (settings_.channels == 2) channel2_.resize(static_cast<size_t>(settings_.capacity));
  }

  const WaveFormat format{settings_.sample_rate, settings_.channels};
  // The return value of OnInputBlock is dropped here; an end reached inside the callback is
  // reported through on_end_.
  const WaveStatus opened = device_.Open(format, kRecordBlockSamples, [this](std::span<const int16_t> block) {
    OnInputBlock(block);
  });
  if (!opened.ok()) {
    const bool missing = opened.code == WaveStatus::Code::kNoDevice;
    return DeviceMessage{missing ? kInCapsErrorText : kInOpenErrorText, kErrorCaption};
  }
  if (!device_.Start().ok()) {
    device_.Close();
    return DeviceMessage{kInStartErrorText, kErrorCaption};
  }
  return std::nullopt;
}

// The buffer spans the full capacity, so the view is cut to the samples recorded so far.
std::span<const int16_t> WaveRecorder::Channel1() const {
  return std::span<const int16_t>(channel1_).first(std::min<size_t>(channel1_.size(), recorded_));
}

std::span<const int16_t> WaveRecorder::Channel2() const {
  if (settings_.channels != 2) return {};
  return std::span<const int16_t>(channel2_).first(std::min<size_t>(channel2_.size(), recorded_));
}

std::optional<RecordingEnd> WaveRecorder::OnInputBlock(std::span<const int16_t> block) {
  if (!active_ || !device_.IsOpen()) return std::nullopt;
  const size_t n = std::min<size_t>(block.size(), kRecordBlockSamples);
  // Conditioning works in place and the device's block is read-only, hence the copy.
  std::copy_n(block.begin(), n, work_.begin());
  const Stop why = ProcessBlock(std::span<int16_t>(work_).first(n));
  if (why == Stop::kNone) {
    if (on_block_) on_block_();
    return std::nullopt;
  }
  return Finish(why);
}

std::optional<RecordingEnd> WaveRecorder::RequestStop() {
  if (!active_) return std::nullopt;
  // Stop::kNone marks a requested stop: the take keeps its tail, and a gain test counts as stopped
  // early.
  return Finish(Stop::kNone);
}

// Samples per channel to drop after a stop by silence. The default serves 11025 Hz, where 5500
// samples last about half a second, and 22050 Hz.
int32_t WaveRecorder::TailCut() const {
  switch (settings_.sample_rate) {
    case 8000: return 4400;
    case 16000: return 12100;
    default: return 5500;
  }
}

WaveRecorder::Stop WaveRecorder::ProcessBlock(std::span<int16_t> block) {
  const int n = static_cast<int>(block.size());
  const int channels = settings_.channels;
  // Capacity counts samples per channel, so a two-channel block needs n / 2. A block that does not
  // fit is dropped whole and ends the take.
  if (settings_.kind == RecorderKind::kRecording && recorded_ + n / channels > settings_.capacity) {
    return Stop::kFull;
  }
  const BlockLoudness loudness = ConditionRecordedBlock(block, settings_.levels.gain);

  if (settings_.kind == RecorderKind::kGainTest) {
    levels_[level_count_++] = loudness.a1 + loudness.a2;
    // The count limit ends the test even if GainTestComplete has not.
    const bool done = GainTestComplete(level_count_, settings_.sample_rate) || level_count_ == kGainTestLevels;
    return done ? Stop::kGainTestDone : Stop::kNone;
  }

  const bool loud = loudness.LouderThan(settings_.levels.threshold);
  ring_loud_[ring_index_] = loud;
  ring_length_[ring_index_] = n;
  std::copy(block.begin(), block.end(), ring_[ring_index_].begin());
  // One loud block restarts the count, so only an unbroken run of quiet blocks can end a take.
  silent_blocks_ = loud ? 0 : silent_blocks_ + 1;
  ++ring_index_;

  if (started_) {
    // One channel at 11025 Hz gives 11025 / 1900 = 5: four quiet blocks are stored, and the fifth
    // ends the take without being stored.
    if (!settings_.manual_stop && silent_blocks_ >= channels * settings_.sample_rate / kSilenceDivisor) {
      // Part of the quiet blocks already stored is removed again; the floor of 0 covers takes
      // shorter than the cut.
      recorded_ = std::max(0, recorded_ - TailCut());
      return Stop::kSilence;
    }
    StoreBlock(block);
  } else if (ring_index_ == kPreRollBlocks) {
    // A take starts on two loud blocks in a row, in slots 1 and 2; slot 0 holds the block before
    // them, loud or not. Otherwise the window slides by one: quiet, quiet, loud becomes quiet,
    // loud, and another loud block then starts the take.
    if (!(ring_loud_[1] && ring_loud_[2])) {
      for (int slot = 0; slot < 2; ++slot) {
        ring_[slot] = ring_[slot + 1];
        ring_loud_[slot] = ring_loud_[slot + 1];
        ring_length_[slot] = ring_length_[slot + 1];
      }
      ring_index_ = 2;
    } else {
      started_ = true;
      // The current block is already in the last slot, so this loop stores it too, after the older
      // ones.
      for (int slot = 0; slot < kPreRollBlocks; ++slot) {
        StoreBlock(std::span<const int16_t>(ring_[slot]).first(ring_length_[slot]));
      }
    }
  }
  if (ring_index_ >= kPreRollBlocks) {
    ring_index_ = 0;
    ring_loud_.fill(true);
  }
  return Stop::kNone;
}

void WaveRecorder::StoreBlock(std::span<const int16_t> block) {
  const size_t at = static_cast<size_t>(recorded_);
  // The peak covers both channels. Widening to 32 bits lets −32768 count as 32768.
  for (const int16_t x : block) peak_ = std::max(peak_, std::abs(int32_t{x}));
  if (settings_.channels == 1) {
    std::copy(block.begin(), block.end(), channel1_.begin() + at);
    recorded_ += static_cast<int32_t>(block.size());
  } else {
    const size_t frames = block.size() / 2;
    // Frames are interleaved: even positions go to channel 1, odd ones to channel 2.
    for (size_t i = 0; i < frames; ++i) {
      channel1_[at + i] = block[2 * i];
      channel2_[at + i] = block[2 * i + 1];
    }
    recorded_ += static_cast<int32_t>(frames);
  }
  // The listener gets just the newly stored part of channel 1; when a take starts it is called
  // once for each ring slot.
  if (on_stored_) on_stored_(std::span<const int16_t>(channel1_).subspan(at, recorded_ - at));
}

RecordingEnd WaveRecorder::Finish(Stop why) {
  // Closing the device and clearing active_ come before on_end_ runs, so the handler already finds
  // the recorder idle.
  CloseRecorder();
  active_ = false;
  RecordingEnd end;
  end.sample_rate = settings_.sample_rate;
  end.channels = settings_.channels;
  if (settings_.kind == RecorderKind::kGainTest) {
    if (why == Stop::kGainTestDone) {
      end.kind = RecordingEnd::Kind::kGainTest;
      end.gain_test = EvaluateGainTest(std::span<const int32_t>(levels_).first(level_count_), settings_.sample_rate);
      // The threshold file is replaced only by a successful test; any other outcome leaves it
      // untouched.
      if (end.gain_test.outcome == GainTestResult::Outcome::kOk) {
        end.threshold_file_written = WriteThresholdFile(settings_.threshold_file, end.gain_test.levels);
      }
    } else {
      end.kind = RecordingEnd::Kind::kGainTestStopped;
      if (why == Stop::kDeviceLost) end.device_lost = DeviceMessage{kInputLostGainTestText, ""};
    }
  } else {
    end.recorded = recorded_;
    // The length is judged after the tail cut, so a take can fall below the minimum through the
    // cut. A take interrupted by device loss is kept if it is long enough.
    end.kind = recorded_ >= kMinTakeSamples ? RecordingEnd::Kind::kTake : RecordingEnd::Kind::kDiscarded;
    if (why == Stop::kDeviceLost) {
      end.device_lost = DeviceMessage{
          end.kind == RecordingEnd::Kind::kTake ? kInputLostTakeKeptText : kInputLostNothingKeptText, ""};
    }
  }
  if (on_end_) on_end_(end);
  return end;
}

}  // namespace voxtrel
