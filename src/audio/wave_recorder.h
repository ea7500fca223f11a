#pragma once
// WaveRecorder: recording from the default wave input with automatic start by level and automatic or manual
// stop, and the gain test.
//
// The device delivers blocks of exactly 2200 samples (1100 frames for two channels) through two alternating
// buffers. Each block is conditioned (gain, half-block offset removal, loudness; recorder_blocks.h) and then:
// - gain test: its loudness a1 + a2 is kept; after four seconds the test ends and its levels give the new
//   gain and threshold (gain_test.h), which are written to Thrsh.dat;
// - recording: the block goes into a ring of three. Until speech begins, the ring waits for two consecutive
//   loud blocks; then the three ring blocks (the quiet one before the two loud ones, and those two) start the
//   take. After that every block is stored. Without manual stop, channels · SampleRate / 1900 consecutive
//   quiet blocks (about one second) end the take, and the quiet tail is cut: 4400 samples at 8000 Hz,
//   12,100 at 16,000 Hz, 5500 at any other rate. Two-channel blocks are split into the two channels.
//   A block that no longer fits into the store ends the take without being stored.
//
// The take is kept here, not in the signal store, so that a failed, stopped or too short take leaves the
// signal that was loaded before untouched: the caller copies the take into the store when it accepts it.
// The end of a take is reported once, through the end handler (and as the return value of the call that
// ended it), after the device has been closed. A device lost during the session ends it like the stop
// command (the take is kept when it is long enough) and the end carries the message that says so.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "audio/device_message.h"
#include "audio/gain_test.h"
#include "audio/threshold_file.h"
#include "sound/sound_limits.h"
#include "audio/wave_in.h"

namespace voxtrel {

inline constexpr int kRecordBlockSamples = 2200;
inline constexpr int kPreRollBlocks = 3;
inline constexpr int32_t kMinTakeSamples = 2000;

inline constexpr char kErrorCaption[] = "Error";
inline constexpr char kInCapsErrorText[] = " Error Getting Wave_In_Dev_Caps!";
inline constexpr char kInOpenErrorText[] = " Error Opening Wave_In_Device!";
inline constexpr char kInStartErrorText[] = " Error in Start_Recording";
// A device that goes away during a session (the sound server quit) ends it as the stop command would.
inline constexpr char kInputLostTakeKeptText[] = "录音设备已断开，录音已停止，断开前录下的声音已保留";
inline constexpr char kInputLostNothingKeptText[] = "录音设备已断开，录音已停止（还没有录下声音）";
inline constexpr char kInputLostGainTestText[] = "录音设备已断开，增益测试没有完成";

enum class RecorderKind : int16_t { kGainTest = 0, kRecording = 8 };

struct RecorderSettings {
  RecorderKind kind = RecorderKind::kRecording;
  bool manual_stop = false;
  int sample_rate = 11025;  // the workspace's SampleRate; a rate the recorder does not offer records at 11,025
  int channels = 1;         // 2 for a two-channel recording
  RecordingLevels levels;   // RecGain and RecThreshold
  int32_t capacity = SignalCapacity;  // samples (frames) the take may hold
  std::string threshold_file = kThresholdFileName;  // where the gain test writes its result
};

struct RecordingEnd {
  enum class Kind {
    kTake,             // a take of at least 2000 samples: the caller loads it
    kDiscarded,        // no speech, too short, or the device failed: the loaded signal stays
    kGainTest,         // a complete gain test: see gain_test
    kGainTestStopped,  // a gain test cut short: nothing changes
  };
  Kind kind = Kind::kDiscarded;
  int32_t recorded = 0;  // samples (frames for two channels) in the take
  int sample_rate = 11025;
  int channels = 1;
  GainTestResult gain_test;
  bool threshold_file_written = false;
  std::optional<DeviceMessage> device_lost;  // the device went away: what the user is told
};

class WaveRecorder {
 public:
  using EndHandler = std::function<void(const RecordingEnd&)>;
  using StoredHandler = std::function<void(std::span<const int16_t> channel1)>;
  using BlockHandler = std::function<void()>;

  explicit WaveRecorder(WaveIn& device);
  ~WaveRecorder();
  WaveRecorder(const WaveRecorder&) = delete;
  WaveRecorder& operator=(const WaveRecorder&) = delete;

  void SetEndHandler(EndHandler handler) { on_end_ = std::move(handler); }
  // Called with channel 1 of every block stored into the take (for the strip chart).
  void SetStoredHandler(StoredHandler handler) { on_stored_ = std::move(handler); }
  // Called after every block that did not end the session (the running length and the menu are refreshed
  // there).
  void SetBlockHandler(BlockHandler handler) { on_block_ = std::move(handler); }

  // Closes any earlier input, resets the state and opens and starts the device. A device failure leaves
  // the recorder idle but active, so that RequestStop still ends the session (as a discarded take).
  std::optional<DeviceMessage> StartRecorder(const RecorderSettings& settings);

  // One filled block of the device. Returns the end when this block ended the take.
  std::optional<RecordingEnd> OnInputBlock(std::span<const int16_t> block);

  // The stop command: ends an active session at once. Returns nothing when no session is active.
  std::optional<RecordingEnd> RequestStop();

  // Resets and closes the device without reporting an end.
  void CloseRecorder();

  bool Active() const { return active_; }
  bool Started() const { return started_; }
  int32_t Recorded() const { return recorded_; }
  int32_t Peak() const { return peak_; }
  int SampleRate() const { return settings_.sample_rate; }
  int Channels() const { return settings_.channels; }
  const RecorderSettings& Settings() const { return settings_; }

  // The take: Recorded() samples of each channel (channel 2 is empty for one channel).
  std::span<const int16_t> Channel1() const;
  std::span<const int16_t> Channel2() const;

 private:
  enum class Stop { kNone, kSilence, kFull, kGainTestDone, kDeviceLost };

  void OnDeviceLost();

  Stop ProcessBlock(std::span<int16_t> block);
  void StoreBlock(std::span<const int16_t> block);
  RecordingEnd Finish(Stop why);
  int32_t TailCut() const;

  WaveIn& device_;
  RecorderSettings settings_;
  EndHandler on_end_;
  StoredHandler on_stored_;
  BlockHandler on_block_;

  bool active_ = false;
  bool started_ = false;
  int silent_blocks_ = 0;
  std::array<std::array<int16_t, kRecordBlockSamples>, kPreRollBlocks> ring_{};
  std::array<bool, kPreRollBlocks> ring_loud_{};
  std::array<int, kPreRollBlocks> ring_length_{};
  int ring_index_ = 0;
  int32_t recorded_ = 0;
  int32_t peak_ = 0;
  std::array<int32_t, kGainTestLevels> levels_{};
  int level_count_ = 0;
  std::array<int16_t, kRecordBlockSamples> work_{};
  std::vector<int16_t> channel1_, channel2_;
};

}  // namespace voxtrel
