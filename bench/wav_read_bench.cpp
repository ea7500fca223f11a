// Reading the largest mono file the store takes (SignalCapacity samples at 11,025 Hz, about 142.6 s),
// without and with its pitch trailer, and the same read moved into the workspace.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "workspace/workspace.h"
#include "sound/sound_file_reader.h"
#include "sound/sound_file_writer.h"
#include "workspace/sound_store.h"
#include "sound/wav_header.h"

namespace {

using voxtrel::SignalCapacity;

// Writes both test files into a temporary directory of its own and deletes the directory with
// everything in it on destruction.
struct FullStoreFiles {
  std::filesystem::path dir;
  std::string plain;
  std::string with_trailer;

  FullStoreFiles() {
    // mkdtemp overwrites the X characters in place, so the template needs a writable string rather
    // than a temporary.
    std::string tmpl = (std::filesystem::temp_directory_path() / "voxtrel-bench-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    std::vector<int16_t> samples(SignalCapacity);
    // Repeatable values from -10000 to 9999: i = 0 gives -10000, 1 gives -2081 and 2 gives 5838.
    // The subtraction wraps in size_t, and the cast to int16_t brings back the negative value.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t((i * 7919) % 20000 - 10000);
    const int32_t columns = voxtrel::PitchColumnCount(SignalCapacity, 11025, 100);
    std::vector<float> pitch(size_t(columns) + 2, 90.0f);
    plain = (dir / "full.wav").string();
    with_trailer = (dir / "full-pitch.wav").string();
    voxtrel::WriteWavFile(plain, 11025, samples);
    voxtrel::WriteWavFile(with_trailer, 11025, samples, {}, std::span<const float>(pitch));
  }
  ~FullStoreFiles() { std::filesystem::remove_all(dir); }
};

// The files are written on the first call and shared by the benchmarks, since writing them for
// each one would be slow.
const FullStoreFiles& Files() {
  static FullStoreFiles files;
  return files;
}

void ReadFile(benchmark::State& state, const std::string& path, bool expect_pitch) {
  for (auto _ : state) {
    voxtrel::LoadedSound s = voxtrel::ReadSoundFile(path, false);
    // A short read or a wrong pitch flag would make the timing meaningless, so either one marks
    // the benchmark as failed.
    if (s.channel1.size() != size_t(SignalCapacity) || s.pitch_loaded != expect_pitch)
      state.SkipWithError("unexpected read");
    benchmark::DoNotOptimize(s.channel1.data());
  }
  // Counts two bytes for each 16-bit sample; the trailer is left out, so the rates with and
  // without it compare directly.
  state.SetBytesProcessed(state.iterations() * int64_t{SignalCapacity} * 2);
}

// Files() is evaluated as an argument, before ReadFile enters its timed loop.
void BM_ReadFullStoreWav(benchmark::State& state) { ReadFile(state, Files().plain, false); }
void BM_ReadFullStoreWavWithTrailer(benchmark::State& state) { ReadFile(state, Files().with_trailer, true); }

void BM_OpenFullStoreWavIntoWorkspace(benchmark::State& state) {
  voxtrel::Workspace& ws = voxtrel::TheWorkspace();
  for (auto _ : state) {
    if (voxtrel::OpenSoundFileInto(ws, Files().with_trailer) != voxtrel::SoundFileResult::kLoaded)
      state.SkipWithError("open failed");
    // The reset runs inside the loop, so its cost is part of the measured time.
    voxtrel::ResetAfterOpen(ws);
    benchmark::DoNotOptimize(ws.SignalBuffer.data());
  }
  state.SetBytesProcessed(state.iterations() * int64_t{SignalCapacity} * 2);
}

BENCHMARK(BM_ReadFullStoreWav)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFullStoreWavWithTrailer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFullStoreWavIntoWorkspace)->Unit(benchmark::kMillisecond);

}  // namespace
