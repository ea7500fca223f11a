/*
 * Saves sounds to a temporary folder and reads the files back byte by byte, checking the header,
 * the sample order, the optional pitch trailer and the file names the workspace remembers. Further
 * tests make the disk run full, once with a small real file system and once with a replaced write
 * function, to show that a failed save leaves the earlier file and the workspace's name as they
 * were. The workspace and the write function are shared by the whole process, so tests reset the
 * one before use and put the other back afterwards.
 */
#include "sound/sound_file_writer.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "workspace/workspace.h"
#include "workspace/sound_store.h"
#include "sound/wav_header.h"
#include "text/atomic_file.h"
#include "wav_test_files.h"

namespace voxtrel {
namespace {

using testing::Bytes;
using testing::TempDir;

uint32_t At32(const Bytes& b, size_t o) { return LoadLe32(&b[o]); }
uint16_t At16(const Bytes& b, size_t o) { return LoadLe16(&b[o]); }
std::string Tag(const Bytes& b, size_t o) { return std::string(b.begin() + o, b.begin() + o + 4); }

// Recomputes each size field from channels, rate and frames. For 5000 mono frames the data size is
// 10,000 and the RIFF size 10,036, which is the file length less the 8 bytes of tag and size. A
// failed ASSERT here leaves only this helper, so callers carry on after it.
void ExpectHeader(const Bytes& b, int channels, uint32_t rate, uint32_t frames) {
  ASSERT_GE(b.size(), 44u);
  const uint32_t data = 2 * channels * frames;
  EXPECT_EQ(Tag(b, 0), "RIFF");
  EXPECT_EQ(At32(b, 4), 36 + data);
  EXPECT_EQ(Tag(b, 8), "WAVE");
  EXPECT_EQ(Tag(b, 12), "fmt ");
  EXPECT_EQ(At32(b, 16), 16u);
  EXPECT_EQ(At16(b, 20), 1);
  EXPECT_EQ(At16(b, 22), channels);
  EXPECT_EQ(At32(b, 24), rate);
  EXPECT_EQ(At32(b, 28), rate * 2 * channels);
  EXPECT_EQ(At16(b, 32), 2 * channels);
  EXPECT_EQ(At16(b, 34), 16);
  EXPECT_EQ(Tag(b, 36), "data");
  EXPECT_EQ(At32(b, 40), data);
}

TEST(WavHeader, MonoAndTwoChannelFields) {
  const auto mono = MakeWavHeader(1, 11025, 5000);
  ExpectHeader(Bytes(mono.begin(), mono.end()), 1, 11025, 5000);
  const auto two = MakeWavHeader(2, 16000, 321);
  ExpectHeader(Bytes(two.begin(), two.end()), 2, 16000, 321);
}

TEST(SoundFileWriter, MonoFileWithTrailerFromTheWorkspace) {
  TempDir dir;
  ResetWorkspace();
  Workspace& ws = TheWorkspace();
  ws.SampleRate = 8000;
  ws.SampleCount = 1234;  // N = 1234 * 100 / 8000 = 15 columns
  for (int i = 0; i < ws.SampleCount; ++i) ws.SignalBuffer[i] = int16_t(i - 600);
  // Fills two entries beyond the 15 columns with 55 and 56, so the zeros expected at the end of
  // the trailer can only come from the writer.
  for (int j = 0; j < 17; ++j) ws.PitchCurve[j] = 40.0f + j;
  const std::string path = dir.File("m.wav");
  ASSERT_EQ(SaveWorkspaceSound(ws, path, true), SoundFileResult::kSaved);

  const Bytes b = TempDir::Read(path);
  ExpectHeader(b, 1, 8000, 1234);
  // 44 header bytes, 2468 of samples, 6 for the trailer's tag and count, and 68 for 17 floats.
  ASSERT_EQ(b.size(), 44u + 2 * 1234 + 6 + 4 * 17);
  EXPECT_EQ(int16_t(At16(b, 44)), -600);
  EXPECT_EQ(int16_t(At16(b, 44 + 2 * 1233)), 633);
  const size_t t = 44 + 2 * 1234;
  // The explicit length keeps the zero byte that ends the tag; without it the string would stop
  // after three characters.
  EXPECT_EQ(Tag(b, t), std::string("PCH\0", 4));
  EXPECT_EQ(At16(b, t + 4), 17);  // K = N + 2
  EXPECT_EQ(std::bit_cast<float>(At32(b, t + 6)), 40.0f);
  EXPECT_EQ(std::bit_cast<float>(At32(b, t + 6 + 4 * 14)), 54.0f);
  EXPECT_EQ(std::bit_cast<float>(At32(b, t + 6 + 4 * 15)), 0.0f);  // the last two are always 0
  EXPECT_EQ(std::bit_cast<float>(At32(b, t + 6 + 4 * 16)), 0.0f);
  EXPECT_EQ(ws.CurrentFileName, path);
  EXPECT_EQ(ws.SaveNextFileName, dir.File("m1.wav"));

  // Saving over the longer file must also shorten it, or the old trailer would remain behind the
  // samples.
  ASSERT_EQ(SaveWorkspaceSound(ws, path, false), SoundFileResult::kSaved);
  EXPECT_EQ(TempDir::Read(path).size(), 44u + 2 * 1234);  // no trailer unless asked
}

TEST(SoundFileWriter, TwoChannelFileInterleavesAndCarriesNoTrailer) {
  TempDir dir;
  ResetWorkspace();
  Workspace& ws = TheWorkspace();
  ws.TwoChannelLoaded = 1;
  ws.SampleRate = 22050;
  ws.SampleCount = 3;
  ws.SignalBuffer[0] = 1, ws.SignalBuffer[1] = 2, ws.SignalBuffer[2] = 3;
  ws.Channel2Buffer[0] = -1, ws.Channel2Buffer[1] = -2, ws.Channel2Buffer[2] = -3;
  const std::string path = dir.File("s.wav");
  // A trailer is requested on purpose: with two channels loaded the request is ignored and the
  // save still succeeds.
  ASSERT_EQ(SaveWorkspaceSound(ws, path, true), SoundFileResult::kSaved);
  const Bytes b = TempDir::Read(path);
  ExpectHeader(b, 2, 22050, 3);
  ASSERT_EQ(b.size(), 44u + 12);
  const int16_t expected[] = {1, -1, 2, -2, 3, -3};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(int16_t(At16(b, 44 + 2 * i)), expected[i]);
}

TEST(SoundFileWriter, UnwritablePathFails) {
  ResetWorkspace();
  EXPECT_EQ(SaveWorkspaceSound(TheWorkspace(), "/nonexistent-dir/x.wav", false), SoundFileResult::kSaveFailed);
  EXPECT_TRUE(TheWorkspace().CurrentFileName.empty());
}

// A save onto a disk that fills up keeps the file it would have replaced byte for byte and says that the
// disk is full, not that the name is wrong. First on a small tmpfs (where the test may mount one), then
// with writes made to fail the same way, which runs everywhere.
std::vector<int16_t> ThreeSeconds() {
  std::vector<int16_t> s(3 * 11025);
  for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t((i * 37) % 20000 - 10000);
  return s;
}

TEST(SoundFileWriter, ASaveOntoAFullTmpfsKeepsTheOldFileByteIdentical) {
  TempDir dir;
  const std::string mount_point = dir.File("small");
  std::filesystem::create_directory(mount_point);
  // Mounting usually needs privileges, so a refusal skips the test instead of failing it.
  if (::mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << ")";
  }
  const std::string path = mount_point + "/take1.wav";
  const Bytes old = [] {
    Bytes b(40'000);
    for (size_t i = 0; i < b.size(); ++i) b[i] = uint8_t(i * 7);
    return b;
  }();
  dir.Write("small/take1.wav", old);
  const std::vector<int16_t> signal = ThreeSeconds();  // 66 KB: more than the disk has left
  const SoundFileResult r = WriteWavFile(path, 11025, signal);
  // The file and the folder listing are read before the unmount, because the contents of a tmpfs
  // vanish with it.
  const Bytes after = TempDir::Read(path);
  const auto entries = std::distance(std::filesystem::directory_iterator(mount_point), {});
  ::umount(mount_point.c_str());
  EXPECT_EQ(r, SoundFileResult::kSaveDiskFull);
  EXPECT_EQ(SoundFileCaption(r), sound_text::kWriteErrorCaption);
  EXPECT_EQ(SoundFileMessage(r), sound_text::kSaveDiskFull);
  EXPECT_TRUE(after == old);
  // The old file can only survive if the new data goes to a second file first, so a single entry
  // proves that the partial one was cleaned up.
  EXPECT_EQ(entries, 1);  // the new file was removed
}

// The space left on the pretended disk. Set it before installing DiskFillsUp, which counts it down
// across calls.
size_t g_bytes_left = 0;
ssize_t DiskFillsUp(int fd, const void* data, size_t bytes) {
  if (g_bytes_left == 0) {
    errno = ENOSPC;
    return -1;
  }
  // As on a real disk, the write that reaches the limit succeeds with a short count, and only the
  // next one fails with ENOSPC. The caller therefore has to continue after a short write to learn
  // the cause.
  const size_t n = std::min(bytes, g_bytes_left);
  g_bytes_left -= n;
  return ::write(fd, data, n);
}

TEST(SoundFileWriter, AWriteThatFailsKeepsTheOldFileAndNamesTheCause) {
  TempDir dir;
  const Bytes old(40'000, 0x5A);
  const std::string path = dir.Write("take1.wav", old);
  g_bytes_left = 20'000;
  SetFileWriteFunctionForTesting(&DiskFillsUp);
  const SoundFileResult r = WriteWavFile(path, 11025, ThreeSeconds());
  // Taken out again before the checks, since the space is used up and later writes through it
  // would fail.
  SetFileWriteFunctionForTesting(nullptr);
  EXPECT_EQ(r, SoundFileResult::kSaveDiskFull);
  EXPECT_TRUE(TempDir::Read(path) == old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()), {}), 1);

  // Through the save command's own path the workspace does not take the failed name.
  ResetWorkspace();
  Workspace& ws = TheWorkspace();
  ws.SampleCount = 11025;
  // Enough for the 44-byte header and a few samples, so the save fails partway and not at the
  // first byte.
  g_bytes_left = 100;
  SetFileWriteFunctionForTesting(&DiskFillsUp);
  EXPECT_EQ(SaveWorkspaceSound(ws, path, false), SoundFileResult::kSaveDiskFull);
  SetFileWriteFunctionForTesting(nullptr);
  EXPECT_TRUE(ws.CurrentFileName.empty());
  EXPECT_TRUE(TempDir::Read(path) == old);
}

TEST(SoundFileWriter, WavSuffixRule) {
  EXPECT_EQ(WithWavSuffix("a"), "a.wav");
  EXPECT_EQ(WithWavSuffix("a.wav"), "a.wav");
  EXPECT_EQ(WithWavSuffix("a.WAV"), "a.WAV.wav");  // exact comparison
  EXPECT_EQ(WithWavSuffix("wav"), "wav.wav");
}

TEST(SoundFileWriter, WholePitchComputed) {
  // -1 marks an entry that is not computed yet. The value -0.5 tried below counts as computed, so
  // a mere test for negative values would be wrong.
  std::vector<float> pitch(PitchCurveSize, -1.0f);
  // 1000 samples at 10,000 Hz: N = 10, entries 1..9 decide.
  for (int j = 1; j < 10; ++j) pitch[j] = 0.0f;
  EXPECT_TRUE(WholePitchComputed(pitch, 1000, 10000, 100));  // entry 0 and entries >= N do not count
  pitch[9] = -1.0f;
  EXPECT_FALSE(WholePitchComputed(pitch, 1000, 10000, 100));
  pitch[9] = -0.5f;
  EXPECT_TRUE(WholePitchComputed(pitch, 1000, 10000, 100));
  EXPECT_TRUE(WholePitchComputed(pitch, 1000, 0, 100));  // no columns when the rate is unknown
  // A full store at 4,000 Hz has more columns than the curve holds: no trailer can be written.
  std::vector<float> all(PitchCurveSize, 100.0f);
  EXPECT_FALSE(WholePitchComputed(all, SignalCapacity, 4000, 100));
  // At 8,000 Hz the same store needs 19,660 columns, which fit the curve.
  EXPECT_TRUE(WholePitchComputed(all, SignalCapacity, 8000, 100));
}

TEST(SoundFileWriter, LowRateSaveSkipsTrailerInsteadOfWritingPastTheCurve) {
  TempDir dir;
  ResetWorkspace();
  Workspace& ws = TheWorkspace();
  ws.SampleRate = 4000;
  ws.SampleCount = SignalCapacity;  // 39,321 columns
  const std::string path = dir.File("low.wav");
  ASSERT_EQ(SaveWorkspaceSound(ws, path, true), SoundFileResult::kSaved);
  // The save reports success although the requested trailer was left out; the file size is the
  // only sign of it.
  EXPECT_EQ(TempDir::Read(path).size(), 44u + 2 * size_t(SignalCapacity));
}

}  // namespace
}  // namespace voxtrel
