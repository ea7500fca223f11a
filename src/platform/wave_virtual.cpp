/*
 * Stands in for sound hardware by letting Qt timers decide when a block has finished playing or
 * recording, so both classes need a running event loop. On the output side, Write starts a block,
 * which ends through either the timer or Reset; both pass the played part to Keep, which appends
 * it to one recording shared by the whole process, and Close writes that recording out. On the
 * input side, Open loads the source, Start runs a repeating timer, and each tick hands one block
 * to the handler.
 */
#include "platform/wave_virtual.h"

#include <algorithm>
#include <cmath>

namespace voxtrel {
namespace {

PcmSound& PlayedStore() {
  static PcmSound played;
  return played;
}

// The result is wall-clock time: 0.1 s of sound at speed 2 gives 50 ms.
int IntervalMs(double seconds, double speed) { return static_cast<int>(std::lround(seconds * 1000.0 / speed)); }

}  // namespace

VirtualWaveOut::VirtualWaveOut(std::string out_path, double speed) : out_path_(std::move(out_path)), speed_(speed) {
  done_timer_.setSingleShot(true);
  done_timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&done_timer_, &QTimer::timeout, [this] { OnFinished(); });
}

VirtualWaveOut::~VirtualWaveOut() { Close(); }

const PcmSound& VirtualWaveOut::Played() { return PlayedStore(); }

WaveStatus VirtualWaveOut::Open(const WaveFormat& format, DoneHandler on_done) {
  if (open_) Close();
  format_ = format;
  on_done_ = std::move(on_done);
  open_ = true;
  return {};
}

WaveStatus VirtualWaveOut::Write(std::span<const int16_t> samples) {
  if (!open_) return WaveStatus::Failed("device not open");
  // This must come before block_ is overwritten: a block still playing is cut here, and its played
  // part is kept.
  Reset();
  block_.assign(samples.begin(), samples.end());
  playing_ = true;
  clock_.start();
  const double seconds = static_cast<double>(block_.size() / format_.channels) / format_.sample_rate;
  done_timer_.start(IntervalMs(seconds, speed_));
  return {};
}

int64_t VirtualWaveOut::PositionBytes() {
  if (!playing_) return 0;
  const int64_t frames = static_cast<int64_t>(clock_.nsecsElapsed() * 1e-9 * speed_ * format_.sample_rate);
  // The timer may fire late, so the clock can run past the block; the cap holds the position to
  // its length at two bytes a sample.
  return std::min<int64_t>(frames * format_.BytesPerFrame(), static_cast<int64_t>(block_.size()) * 2);
}

void VirtualWaveOut::Keep(size_t samples) {
  PcmSound& played = PlayedStore();
  if (played.format.sample_rate != format_.sample_rate || played.format.channels != format_.channels) {
    played = PcmSound{format_, {}};  // a new format starts a new recording of the output
  }
  played.samples.insert(played.samples.end(), block_.begin(), block_.begin() + std::min(samples, block_.size()));
}

void VirtualWaveOut::OnFinished() {
  if (!playing_) return;
  // State is settled before the handler runs, so a handler that calls Write starts a new block
  // without Reset keeping this one twice.
  playing_ = false;
  Keep(block_.size());
  block_.clear();
  if (on_done_) {
    // A handler that calls Close clears on_done_; the copy keeps the running function alive.
    DoneHandler handler = on_done_;
    handler();
  }
}

WaveStatus VirtualWaveOut::Reset() {
  if (playing_) {
    // The position has to be read while playing_ is still true, because PositionBytes returns 0
    // afterwards. The done handler is not called for a block cut short.
    const int64_t bytes = PositionBytes();
    done_timer_.stop();
    playing_ = false;
    Keep(static_cast<size_t>(bytes / 2));
    block_.clear();
  }
  return {};
}

WaveStatus VirtualWaveOut::Close() {
  if (!open_) return {};
  // Cutting the current block first puts its played part into the recording before the file is
  // written.
  Reset();
  open_ = false;
  on_done_ = nullptr;
  if (!out_path_.empty() && !WritePcmWavFile(out_path_, PlayedStore())) {
    return WaveStatus::Failed("cannot write " + out_path_);
  }
  return {};
}

VirtualWaveIn::VirtualWaveIn(std::string in_path, double speed) : in_path_(std::move(in_path)), speed_(speed) {
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] { DeliverNext(); });
}

VirtualWaveIn::~VirtualWaveIn() { Close(); }

WaveStatus VirtualWaveIn::Open(const WaveFormat& format, int block_samples, BlockHandler on_block) {
  if (open_) Close();
  if (block_samples <= 0 || format.sample_rate <= 0) return WaveStatus::Failed("bad block size or rate");
  source_.clear();
  if (!in_path_.empty()) {
    std::string error;
    const std::optional<PcmSound> mic = ReadPcmWavFile(in_path_, &error);
    if (!mic) return WaveStatus::Failed(error);
    const int from = mic->format.channels, to = format.channels;
    const size_t frames = mic->samples.size() / from;
    source_.resize(frames * to);
    for (size_t f = 0; f < frames; ++f) {
      for (int c = 0; c < to; ++c) source_[f * to + c] = mic->samples[f * from + std::min(c, from - 1)];
    }
  }
  format_ = format;
  on_block_ = std::move(on_block);
  for (auto& b : blocks_) b.assign(static_cast<size_t>(block_samples), 0);
  next_ = 0;
  current_ = 0;
  open_ = true;
  return {};
}

WaveStatus VirtualWaveIn::Start() {
  if (!open_) return WaveStatus::Failed("device not open");
  const double seconds = static_cast<double>(blocks_[0].size() / format_.channels) / format_.sample_rate;
  timer_.start(IntervalMs(seconds, speed_));
  return {};
}

void VirtualWaveIn::DeliverNext() {
  std::vector<int16_t>& block = blocks_[current_];
  // Alternating the two buffers leaves the block just delivered untouched while the next one is
  // filled.
  current_ ^= 1;
  std::fill(block.begin(), block.end(), 0);
  // The test also keeps the unsigned subtraction below from wrapping, since next_ moves on by
  // whole blocks past the end. With 1,000 source samples and blocks of 400, the third block gets
  // 200 samples and 200 zeros.
  if (next_ < source_.size()) {
    const size_t n = std::min(block.size(), source_.size() - next_);
    std::copy_n(source_.begin() + next_, n, block.begin());
  }
  next_ += block.size();
  if (on_block_) {
    BlockHandler handler = on_block_;  // the handler may close the device
    handler(block);
  }
}

WaveStatus VirtualWaveIn::Reset() {
  // next_ is left alone, so a later Start carries on from the same place in the source.
  timer_.stop();
  return {};
}

WaveStatus VirtualWaveIn::Close() {
  timer_.stop();
  open_ = false;
  on_block_ = nullptr;
  return {};
}

}  // namespace voxtrel
