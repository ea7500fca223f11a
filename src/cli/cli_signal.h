#pragma once
// The whole signal of a file for the analysing batch commands, and its fast or frequency-domain pitch.
//
// Unlike the window, which holds at most a store of samples and analyses the screen in view, the batch
// commands read every sample of one channel (held in memory, two bytes a sample) and analyse it whole: in
// views within the window's screen, each analysed as the window analyses its view (ExtractViewPitch, the
// step of AnalyzeViewPitch that computes), overlapping by a second on each side, so that every frame is
// taken from a view in which it lies at least a second from the edge. A signal that fits one screen is
// one view, the window's own: its track is the window's.
//
// Times are the centre of each frame's analysis window, in seconds from the start of the file: for the
// fast method the 20 ms over which frame j's pulse intervals are averaged, ViewStart + D·(⌊WorkRate·j/100⌋
// + WorkRate/100) samples; for the frequency-domain method the middle of its cepstrum frame.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace voxtrel::cli {

struct BatchSignal {
  std::string path;
  int32_t sample_rate = 0;
  int channels = 0;  // of the file
  int channel = 1;   // the one read
  std::vector<int16_t> samples;  // the whole channel; the first samples cleared as every open does
  bool pitch_loaded = false;     // a pitch trailer came with the file
  std::vector<float> stored_pitch;
};

// Reads the channel (1 or 2; 0: channel 1, with a note on err for a two-channel file). On failure writes
// the program's message and an explanation to err and returns the exit code; 0 on success.
int OpenBatchSignal(const std::string& path, int channel, BatchSignal& out, std::ostream& err);

// Parses "--channel N" values: 1 or 2.
std::optional<int> ParseChannel(const std::string& text);

// The lowest rate the analysing commands accept, and the rate above which a note says an analysis is
// weaker (or done on a decimated signal).
inline constexpr int32_t kLowestAnalysisRate = 8000;
inline constexpr int32_t kHighestPlainRate = 22050;
// Refuses a rate below kLowestAnalysisRate with a message; returns 0 or the exit code.
int CheckAnalysisRate(const BatchSignal& signal, const std::string& command, std::ostream& err);

struct PitchFrames {
  std::vector<double> time;    // seconds, frame centres, rising
  std::vector<float> period;   // samples at SampleRate; 0 = unvoiced
  std::vector<float> raw;      // the fast method's track before repair (the frequency method: period)
};

enum class PitchMethod { kFast, kFrequency };

// The pitch of the frames whose centres lie in from ... to (seconds; to < 0: the end), whole views around
// them analysed.
PitchFrames WholeSignalPitch(const BatchSignal& signal, PitchMethod method, double from = 0.0, double to = -1.0);

// The fast pitch on the window's frame grid: entry g for frame g (centre ≈ g/100 + 0.01 s), for the
// voicing of the formant frames.
std::vector<float> FastPitchByFrame(const BatchSignal& signal);

}  // namespace voxtrel::cli
