// Reading the largest mono file the store takes (SignalCapacity samples at 11,025 Hz, about 142.6 s),
// without and with its pitch trailer, and the same read moved into the workspace; and 60 s files of other
// sample formats, converted to 16 bits as they are read (beside a 16-bit file of the same length).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <bit>
#include <cmath>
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

// 60 s files in other formats: 48,000 Hz read whole for batch use, 22,050 Hz read into the store.
struct MinuteFiles {
  std::filesystem::path dir;
  std::string pcm24_48k, float32_48k, pcm16_48k, pcm24_22k;

  static std::string Write(const std::filesystem::path& path, uint16_t tag, uint16_t bits, uint32_t rate) {
    const int64_t n = 60 * int64_t{rate};
    const uint32_t bytes = bits / 8;
    std::vector<uint8_t> b;
    const auto put = [&b](uint32_t v, uint32_t size) {
      for (uint32_t i = 0; i < size; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put(uint32_t(36 + n * bytes), 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(tag, 2);
    put(1, 2);
    put(rate, 4);
    put(rate * bytes, 4);
    put(bytes, 2);
    put(bits, 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put(uint32_t(n * bytes), 4);
    for (int64_t i = 0; i < n; ++i) {
      const double x = 0.6 * std::sin(double(i) * 0.031) + 0.3 * std::sin(double(i) * 0.17);
      if (tag == 3) {
        put(std::bit_cast<uint32_t>(float(x)), 4);
      } else {
        put(uint32_t(int32_t(std::lround(x * ((1 << (bits - 1)) - 1)))), bytes);
      }
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
      std::fwrite(b.data(), 1, b.size(), f);
      std::fclose(f);
    }
    return path.string();
  }

  MinuteFiles() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "voxtrel-bench-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    pcm24_48k = Write(dir / "pcm24-48k.wav", 1, 24, 48000);
    float32_48k = Write(dir / "float32-48k.wav", 3, 32, 48000);
    pcm16_48k = Write(dir / "pcm16-48k.wav", 1, 16, 48000);
    pcm24_22k = Write(dir / "pcm24-22k.wav", 1, 24, 22050);
  }
  ~MinuteFiles() { std::filesystem::remove_all(dir); }
};

const MinuteFiles& Minute() {
  static MinuteFiles files;
  return files;
}

void ReadWholeMinute(benchmark::State& state, const std::string& path, int bytes_per_sample) {
  for (auto _ : state) {
    voxtrel::LoadedSound s = voxtrel::ReadWholeChannel(path, 1);
    if (s.channel1.size() != size_t(60 * 48000)) state.SkipWithError("unexpected read");
    benchmark::DoNotOptimize(s.channel1.data());
  }
  state.SetBytesProcessed(state.iterations() * 60 * 48000 * int64_t{bytes_per_sample});
}

void BM_ReadMinuteOf24BitWhole(benchmark::State& state) { ReadWholeMinute(state, Minute().pcm24_48k, 3); }
void BM_ReadMinuteOfFloatWhole(benchmark::State& state) { ReadWholeMinute(state, Minute().float32_48k, 4); }
void BM_ReadMinuteOf16BitWhole(benchmark::State& state) { ReadWholeMinute(state, Minute().pcm16_48k, 2); }

void BM_ReadMinuteOf24BitIntoStore(benchmark::State& state) {
  for (auto _ : state) {
    voxtrel::LoadedSound s = voxtrel::ReadSoundFile(Minute().pcm24_22k, false);
    if (s.channel1.size() != size_t(60 * 22050)) state.SkipWithError("unexpected read");
    benchmark::DoNotOptimize(s.channel1.data());
  }
  state.SetBytesProcessed(state.iterations() * 60 * 22050 * 3);
}

BENCHMARK(BM_ReadFullStoreWav)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMinuteOf24BitWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMinuteOfFloatWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMinuteOf16BitWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMinuteOf24BitIntoStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFullStoreWavWithTrailer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFullStoreWavIntoWorkspace)->Unit(benchmark::kMillisecond);

}  // namespace
