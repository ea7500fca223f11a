/*
 * Plays and records 16-bit sound through PulseAudio. Each open device owns a session, which is one
 * server connection with its loop thread, and one stream that opens corked and runs once Write or
 * Start uncorks it. Callbacks on the loop thread, which holds the loop lock, feed the playback
 * block or fill two recording blocks in turn, then post the outcome to the GUI thread. Methods
 * called from outside take the same lock before they touch the stream. A generation number, raised
 * by the output's Write and by Reset and Close, travels with each posted call, so that an outdated
 * call does nothing.
 */
#include "platform/wave_pulse.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace voxtrel {

namespace {

constexpr int kConnectTimeoutMs = 3000;
constexpr char kNoServerText[] = "无法连接声音服务器：";
constexpr char kNoOutputText[] = "无法打开放音设备：";
constexpr char kNoInputText[] = "无法打开录音设备：";

// Wakes a thread waiting in WaitFor, which then tests its condition again.
void SignalLoop(void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); }

pa_sample_spec SampleSpec(const WaveFormat& format) {
  pa_sample_spec spec;
  spec.format = PA_SAMPLE_S16LE;
  spec.rate = static_cast<uint32_t>(format.sample_rate);
  spec.channels = static_cast<uint8_t>(format.channels);
  return spec;
}

}  // namespace

// One connection to the server with its own loop thread.
class PulseSession {
 public:
  ~PulseSession() { Disconnect(); }

  WaveStatus Connect() {
    loop_ = pa_threaded_mainloop_new();
    if (!loop_ || pa_threaded_mainloop_start(loop_) < 0) return WaveStatus::NoDevice(std::string(kNoServerText) + "main loop");
    // The loop thread is already running, so the context is made under its lock. On an early
    // return the lock is released first, and the session's destructor then undoes what was built.
    Lock lock(loop_);
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Voxtrel");
    if (!context_) return WaveStatus::NoDevice(std::string(kNoServerText) + "context");
    pa_context_set_state_callback(
        context_, [](pa_context*, void* loop) { SignalLoop(loop); }, loop_);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
      return WaveStatus::NoDevice(kNoServerText + std::string(pa_strerror(pa_context_errno(context_))));
    }
    // A failed context ends the wait too, so a refused connection is reported at once and not
    // after the timeout.
    const bool answered = WaitFor([this] {
      const pa_context_state_t s = pa_context_get_state(context_);
      return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
    });
    if (pa_context_get_state(context_) != PA_CONTEXT_READY) {
      const std::string why = answered ? pa_strerror(pa_context_errno(context_)) : "timeout";
      return WaveStatus::NoDevice(kNoServerText + why);
    }
    return {};
  }

  void Disconnect() {
    if (!loop_) return;
    {
      Lock lock(loop_);
      if (context_) {
        // Disconnecting changes the state, so the callback goes first and is not called for a
        // deliberate end.
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
      }
    }
    // Stopping joins the loop thread, which needs the lock to finish, so the lock must have been
    // released by now.
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
  }

  // With the loop locked: waits until `done` holds or the connect timeout passes.
  template <typename Done>
  bool WaitFor(Done done) {
    // The main loop's wait has no time limit of its own; a timer on the same loop sets the flag
    // and signals, which ends the wait.
    struct Alarm {
      pa_threaded_mainloop* loop;
      bool rang = false;
    } alarm{loop_};
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    timeval when;
    pa_timeval_add(pa_gettimeofday(&when), static_cast<pa_usec_t>(kConnectTimeoutMs) * 1000);
    pa_time_event* event = api->time_new(
        api, &when,
        [](pa_mainloop_api*, pa_time_event*, const timeval*, void* a) {
          auto* alarm = static_cast<Alarm*>(a);
          alarm->rang = true;
          SignalLoop(alarm->loop);
        },
        &alarm);
    while (!done() && !alarm.rang) pa_threaded_mainloop_wait(loop_);
    // The timer holds a pointer to the local alarm, so it must be gone before this returns. The
    // condition is then asked once more, so an answer that comes together with the alarm still
    // counts.
    api->time_free(event);
    return done();
  }

  // Not for use inside the callbacks: they run on the loop thread, which already holds this lock.
  struct Lock {
    explicit Lock(pa_threaded_mainloop* l) : loop(l) { pa_threaded_mainloop_lock(loop); }
    ~Lock() { pa_threaded_mainloop_unlock(loop); }
    pa_threaded_mainloop* loop;
  };

  pa_threaded_mainloop* loop() const { return loop_; }
  pa_context* context() const { return context_; }

 private:
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
};

namespace {

// With the loop locked: waits for the stream to become ready; the server's text when it fails.
WaveStatus WaitForStream(PulseSession& session, pa_stream* stream, const char* prefix) {
  // This callback only wakes the wait. Open puts the device's own in its place once the stream is
  // ready, so a failure during opening is returned to the caller and not reported as a lost
  // device.
  pa_stream_set_state_callback(
      stream, [](pa_stream*, void* loop) { SignalLoop(loop); }, session.loop());
  const bool answered = session.WaitFor([stream] {
    const pa_stream_state_t s = pa_stream_get_state(stream);
    return s == PA_STREAM_READY || !PA_STREAM_IS_GOOD(s);
  });
  if (pa_stream_get_state(stream) == PA_STREAM_READY) return {};
  const std::string why = answered ? pa_strerror(pa_context_errno(session.context())) : "timeout";
  return WaveStatus::Failed(prefix + why);
}

// Call with the loop locked. The callbacks are removed before the disconnect, so closing a stream
// is not taken for losing it; the null pointer makes a second call harmless.
void ReleaseStream(pa_stream*& stream) {
  if (!stream) return;
  pa_stream_set_state_callback(stream, nullptr, nullptr);
  pa_stream_set_write_callback(stream, nullptr, nullptr);
  pa_stream_set_read_callback(stream, nullptr, nullptr);
  pa_stream_disconnect(stream);
  pa_stream_unref(stream);
  stream = nullptr;
}

// Gives up only the reference: the request itself still runs, and nobody waits for it. PulseAudio
// returns null when it could not issue one.
void RunOperation(pa_operation* op) {
  if (op) pa_operation_unref(op);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Output

PulseWaveOut::PulseWaveOut() = default;

PulseWaveOut::~PulseWaveOut() { Close(); }

WaveStatus PulseWaveOut::Open(const WaveFormat& format, DoneHandler on_done) {
  if (open_) Close();
  // The session stays local until the stream is ready, so a failed open leaves the device closed.
  // It is declared outside the locked block because the lock must be released before the session
  // is destroyed.
  auto session = std::make_unique<PulseSession>();
  if (WaveStatus s = session->Connect(); !s.ok()) return s;
  {
    PulseSession::Lock lock(session->loop());
    const pa_sample_spec spec = SampleSpec(format);
    if (!pa_sample_spec_valid(&spec)) return WaveStatus::Failed(std::string(kNoOutputText) + "bad format");
    stream_ = pa_stream_new(session->context(), "Voxtrel playback", &spec, nullptr);
    if (!stream_) return WaveStatus::Failed(kNoOutputText + std::string(pa_strerror(pa_context_errno(session->context()))));
    pa_stream_set_write_callback(stream_, &PulseWaveOut::OnWritable, this);
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    // About 100 ms are buffered at the server: 3200 bytes for 16000 Hz mono. The fields set to -1
    // leave the choice to the server.
    attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(100'000, &spec));
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = static_cast<uint32_t>(-1);
    // Interpolated timing lets PositionBytes move on smoothly between the server's timing updates.
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_INTERPOLATE_TIMING |
                                                      PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY);
    WaveStatus s;
    if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
      s = WaveStatus::Failed(kNoOutputText + std::string(pa_strerror(pa_context_errno(session->context()))));
    } else {
      s = WaitForStream(*session, stream_, kNoOutputText);
    }
    if (!s.ok()) {
      ReleaseStream(stream_);
      return s;
    }
    pa_stream_set_state_callback(stream_, &PulseWaveOut::OnStateChanged, this);
  }
  session_ = std::move(session);
  format_ = format;
  on_done_ = std::move(on_done);
  lost_ = false;
  open_ = true;
  return {};
}

WaveStatus PulseWaveOut::Write(std::span<const int16_t> samples) {
  if (!open_) return WaveStatus::Failed("device not open");
  PulseSession::Lock lock(session_->loop());
  if (lost_) return WaveStatus::Failed("device lost");
  // An end already posted for the previous block now carries an old number and is dropped; the
  // flush discards what is left of its sound.
  ++generation_;
  RunOperation(pa_stream_flush(stream_, nullptr, nullptr));
  block_.assign(samples.begin(), samples.end());
  sent_bytes_ = 0;
  draining_ = false;
  playing_ = true;
  pa_usec_t now = 0;
  // The stream's clock is not restarted for a block, so its reading now becomes the zero point for
  // PositionBytes.
  time_base_us_ = pa_stream_get_time(stream_, &now) >= 0 ? now : 0;
  const size_t writable = pa_stream_writable_size(stream_);
  // Fill passes over requests that come while nothing plays, so the first part is pushed from
  // here. If the size cannot be had (-1), the write callback does the filling.
  if (writable != static_cast<size_t>(-1)) Fill(writable);
  RunOperation(pa_stream_cork(stream_, 0, nullptr, nullptr));
  return {};
}

void PulseWaveOut::OnWritable(pa_stream*, size_t bytes, void* self) { static_cast<PulseWaveOut*>(self)->Fill(bytes); }

// Continues where the last call stopped. A block of 10000 bytes with room for 4000 at a time goes
// out as 4000, 4000 and 2000, and the last call asks for the drain.
void PulseWaveOut::Fill(size_t bytes) {
  if (!playing_) return;
  const size_t total = block_.size() * 2;
  const auto* data = reinterpret_cast<const unsigned char*>(block_.data());
  while (bytes > 0 && sent_bytes_ < total) {
    const size_t n = std::min(bytes, total - sent_bytes_);
    if (pa_stream_write(stream_, data + sent_bytes_, n, nullptr, 0, PA_SEEK_RELATIVE) < 0) break;
    sent_bytes_ += n;
    bytes -= n;
  }
  // The flag keeps later write requests from starting a second drain for the same block. An empty
  // block gets here at once, so it ends like any other.
  if (sent_bytes_ == total && !draining_) {
    draining_ = true;
    RunOperation(pa_stream_trigger(stream_, nullptr, nullptr));  // a block shorter than the prebuffer
    RunOperation(pa_stream_drain(stream_, &PulseWaveOut::OnDrained, this));
  }
}

void PulseWaveOut::OnDrained(pa_stream*, int success, void* self) {
  auto* out = static_cast<PulseWaveOut*>(self);
  if (success && out->playing_ && out->draining_) out->PostDone();
}

// A stream the server drops (the server quits, the sink goes away) is reported as a lost device, so that
// nothing waits for the block and the user is told why the sound stopped.
void PulseWaveOut::OnStateChanged(pa_stream* stream, void* self) {
  auto* out = static_cast<PulseWaveOut*>(self);
  if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream)) || out->lost_) return;
  out->lost_ = true;
  // With playing_ off, an end of block still in the queue no longer reaches the handler, and the
  // position reads 0.
  out->playing_ = false;
  const uint64_t generation = out->generation_;
  QMetaObject::invokeMethod(
      &out->anchor_,
      [out, generation] {
        if (generation != out->generation_ || !out->open_) return;
        out->ReportLost();
      },
      Qt::QueuedConnection);
}

// The call is queued on anchor_, and Qt discards it if the device is destroyed first, so the
// captured pointer is not used after that.
void PulseWaveOut::PostDone() {
  const uint64_t generation = generation_;
  QMetaObject::invokeMethod(
      &anchor_,
      [this, generation] {
        if (generation != generation_ || !open_) return;
        {
          PulseSession::Lock lock(session_->loop());
          if (!playing_) return;
          playing_ = false;
        }
        if (on_done_) {
          // A copy is called, with the lock released, because the handler may write the next block
          // or close the device, which clears on_done_.
          DoneHandler handler = on_done_;
          handler();
        }
      },
      Qt::QueuedConnection);
}

int64_t PulseWaveOut::PositionBytes() {
  if (!open_) return 0;
  PulseSession::Lock lock(session_->loop());
  if (!playing_) return 0;
  pa_usec_t now = 0;
  if (pa_stream_get_time(stream_, &now) < 0 || now < time_base_us_) return 0;
  const pa_sample_spec spec = SampleSpec(format_);
  // At 16000 Hz mono, 0.25 s after the base gives 8000 bytes. The cap keeps the position within
  // what was sent, as the clock may run past it.
  const int64_t bytes = static_cast<int64_t>(pa_usec_to_bytes(now - time_base_us_, &spec));
  return std::min<int64_t>(bytes, static_cast<int64_t>(sent_bytes_));
}

WaveStatus PulseWaveOut::Reset() {
  if (!open_) return {};
  PulseSession::Lock lock(session_->loop());
  // Stops without calling the done handler. The stream stays connected but corked, and the next
  // Write starts it again.
  ++generation_;
  playing_ = false;
  draining_ = false;
  RunOperation(pa_stream_cork(stream_, 1, nullptr, nullptr));
  RunOperation(pa_stream_flush(stream_, nullptr, nullptr));
  block_.clear();
  sent_bytes_ = 0;
  return {};
}

WaveStatus PulseWaveOut::Close() {
  if (!session_) return {};
  ++generation_;
  {
    // The stream belongs to the session's context, so it is released first. The inner scope ends
    // the lock before the session frees the loop.
    PulseSession::Lock lock(session_->loop());
    playing_ = false;
    ReleaseStream(stream_);
  }
  session_.reset();
  open_ = false;
  on_done_ = nullptr;
  return {};
}

// ---------------------------------------------------------------------------------------------------------
// Input

PulseWaveIn::PulseWaveIn() = default;

PulseWaveIn::~PulseWaveIn() { Close(); }

WaveStatus PulseWaveIn::Open(const WaveFormat& format, int block_samples, BlockHandler on_block) {
  if (open_) Close();
  // The size counts samples of all channels together and must hold whole frames: in stereo 1600 is
  // 800 frames, while 1601 is refused.
  if (block_samples <= 0 || block_samples % format.channels) return WaveStatus::Failed("bad block size");
  auto session = std::make_unique<PulseSession>();
  if (WaveStatus s = session->Connect(); !s.ok()) return s;
  {
    PulseSession::Lock lock(session->loop());
    const pa_sample_spec spec = SampleSpec(format);
    if (!pa_sample_spec_valid(&spec)) return WaveStatus::Failed(std::string(kNoInputText) + "bad format");
    // Blocks and states are prepared before the stream exists, so the read callback cannot meet
    // those of an earlier recording.
    for (auto& b : blocks_) b.assign(static_cast<size_t>(block_samples), 0);
    states_ = {BlockState::kFree, BlockState::kFree};
    current_ = 0;
    filled_bytes_ = 0;
    block_bytes_ = static_cast<size_t>(block_samples) * 2;
    stream_ = pa_stream_new(session->context(), "Voxtrel recording", &spec, nullptr);
    if (!stream_) return WaveStatus::Failed(kNoInputText + std::string(pa_strerror(pa_context_errno(session->context()))));
    pa_stream_set_read_callback(stream_, &PulseWaveIn::OnReadable, this);
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = attr.prebuf = attr.minreq = static_cast<uint32_t>(-1);
    // Asks for pieces of about 50 ms, 1600 bytes at 16000 Hz mono, whatever the block size is.
    attr.fragsize = static_cast<uint32_t>(pa_usec_to_bytes(50'000, &spec));
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
    WaveStatus s;
    if (pa_stream_connect_record(stream_, nullptr, &attr, flags) < 0) {
      s = WaveStatus::Failed(kNoInputText + std::string(pa_strerror(pa_context_errno(session->context()))));
    } else {
      s = WaitForStream(*session, stream_, kNoInputText);
    }
    if (!s.ok()) {
      ReleaseStream(stream_);
      return s;
    }
    pa_stream_set_state_callback(stream_, &PulseWaveIn::OnStateChanged, this);
  }
  session_ = std::move(session);
  on_block_ = std::move(on_block);
  lost_ = false;
  open_ = true;
  return {};
}

WaveStatus PulseWaveIn::Start() {
  if (!open_) return WaveStatus::Failed("device not open");
  PulseSession::Lock lock(session_->loop());
  RunOperation(pa_stream_cork(stream_, 0, nullptr, nullptr));
  return {};
}

// The server quit or dropped the stream: no block will come, and the recorder is told so that it can end
// the take with what it holds.
void PulseWaveIn::OnStateChanged(pa_stream* stream, void* self) {
  auto* in = static_cast<PulseWaveIn*>(self);
  if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream)) || in->lost_) return;
  in->lost_ = true;
  // The number is taken at the moment of loss: a Reset or Close before the GUI thread gets here
  // cancels the report.
  const uint64_t generation = in->generation_;
  QMetaObject::invokeMethod(
      &in->anchor_,
      [in, generation] {
        if (generation != in->generation_ || !in->open_) return;
        in->ReportLost();
      },
      Qt::QueuedConnection);
}

void PulseWaveIn::OnReadable(pa_stream* stream, size_t, void* self) {
  auto* in = static_cast<PulseWaveIn*>(self);
  while (pa_stream_readable_size(stream) > 0) {
    const void* data = nullptr;
    size_t bytes = 0;
    // No bytes means the buffer is empty and there is nothing to drop. A null pointer with a
    // length is a hole, which must be dropped like data.
    if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0) break;
    in->Append(static_cast<const unsigned char*>(data), bytes);
    pa_stream_drop(stream);
  }
}

// Input may span blocks: with blocks of 3200 bytes, 5000 arriving bytes fill and post the first,
// and the other 1800 start the second.
void PulseWaveIn::Append(const unsigned char* data, size_t bytes) {
  while (bytes > 0) {
    BlockState& state = states_[current_];
    if (state == BlockState::kWithHandler) return;  // both blocks full: the input is lost, as on a real device
    if (state == BlockState::kFree) {
      state = BlockState::kFilling;
      filled_bytes_ = 0;
    }
    auto* target = reinterpret_cast<unsigned char*>(blocks_[current_].data());
    const size_t n = std::min(bytes, block_bytes_ - filled_bytes_);
    if (data) {
      std::memcpy(target + filled_bytes_, data, n);
      data += n;
    } else {
      std::memset(target + filled_bytes_, 0, n);
    }
    filled_bytes_ += n;
    bytes -= n;
    if (filled_bytes_ == block_bytes_) {
      // From here until Deliver frees it, Append leaves this block alone, which is why the handler
      // can read it without the lock.
      state = BlockState::kWithHandler;
      const int index = current_;
      const uint64_t generation = generation_;
      QMetaObject::invokeMethod(
          &anchor_, [this, index, generation] { Deliver(index, generation); }, Qt::QueuedConnection);
      current_ ^= 1;
      filled_bytes_ = 0;
    }
  }
}

void PulseWaveIn::Deliver(int index, uint64_t generation) {
  if (generation != generation_ || !open_) return;
  if (on_block_) {
    BlockHandler handler = on_block_;  // the handler may close the device
    handler(std::span<const int16_t>(blocks_[index]));
  }
  // Asked again because the handler may have called Reset, after which the block may be filling
  // anew, or Close, after which there is no session to lock.
  if (generation != generation_ || !open_) return;
  PulseSession::Lock lock(session_->loop());
  states_[index] = BlockState::kFree;
}

WaveStatus PulseWaveIn::Reset() {
  if (!open_) return {};
  PulseSession::Lock lock(session_->loop());
  // Full blocks still queued are not delivered, and a partly filled one is dropped. current_ can
  // stay as it is, since both blocks are free again.
  ++generation_;
  RunOperation(pa_stream_cork(stream_, 1, nullptr, nullptr));
  RunOperation(pa_stream_flush(stream_, nullptr, nullptr));
  states_ = {BlockState::kFree, BlockState::kFree};
  filled_bytes_ = 0;
  return {};
}

WaveStatus PulseWaveIn::Close() {
  if (!session_) return {};
  // Raised before the stream goes, so blocks already posted are ignored when their turn comes.
  ++generation_;
  {
    PulseSession::Lock lock(session_->loop());
    ReleaseStream(stream_);
  }
  session_.reset();
  open_ = false;
  on_block_ = nullptr;
  return {};
}

}  // namespace voxtrel
