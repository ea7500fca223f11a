#pragma once
// The virtual sound device (VOXTREL_AUDIO=virtual), for tests and machines without sound.
// - Input: the WAV file named by VOXTREL_AUDIO_IN is the microphone. Its samples are delivered in blocks on
//   a timer at the real rate, or `speed` times faster; after the file's end the microphone is silent. With no
//   file it is silent from the start. A mono file feeds both channels of a two-channel recording; of a
//   two-channel file a mono recording hears the first channel. The file's rate is not converted.
// - Output: every block written plays on a timer (again `speed` times faster), and what was played — to the
//   end, or up to a reset — is kept for the whole process and written to the WAV file named by
//   VOXTREL_AUDIO_OUT each time a device closes.

#include <QElapsedTimer>
#include <QTimer>
#include <array>
#include <string>
#include <vector>

#include "audio/wave_in.h"
#include "audio/wave_out.h"
#include "platform/wave_pcm_file.h"

namespace voxtrel {

class VirtualWaveOut : public WaveOut {
 public:
  VirtualWaveOut(std::string out_path, double speed);
  ~VirtualWaveOut() override;

  WaveStatus Open(const WaveFormat& format, DoneHandler on_done) override;
  WaveStatus Write(std::span<const int16_t> samples) override;
  int64_t PositionBytes() override;
  WaveStatus Reset() override;
  WaveStatus Close() override;
  bool IsOpen() const override { return open_; }

  // Everything played by virtual outputs in this process.
  static const PcmSound& Played();

 private:
  void Keep(size_t samples);
  void OnFinished();

  std::string out_path_;
  double speed_;
  WaveFormat format_;
  DoneHandler on_done_;
  bool open_ = false;
  bool playing_ = false;
  std::vector<int16_t> block_;
  QElapsedTimer clock_;
  QTimer done_timer_;
};

class VirtualWaveIn : public WaveIn {
 public:
  VirtualWaveIn(std::string in_path, double speed);
  ~VirtualWaveIn() override;

  WaveStatus Open(const WaveFormat& format, int block_samples, BlockHandler on_block) override;
  WaveStatus Start() override;
  WaveStatus Reset() override;
  WaveStatus Close() override;
  bool IsOpen() const override { return open_; }

 private:
  void DeliverNext();

  std::string in_path_;
  double speed_;
  WaveFormat format_;
  BlockHandler on_block_;
  bool open_ = false;
  std::vector<int16_t> source_;  // the microphone, in the opened channel count
  size_t next_ = 0;
  std::array<std::vector<int16_t>, 2> blocks_;
  int current_ = 0;
  QTimer timer_;
};

}  // namespace voxtrel
