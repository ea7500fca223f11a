// The editing commands of voxtrel-cli against the workspace functions the window calls: the same edit gives
// the same bytes, and a refusal exits 2 with the window's message.
#include <gtest/gtest.h>

#include "../dsp/test_signals.h"
#include "../sound/wav_test_files.h"
#include "cli_process.h"
#include "sound/rate_conversion.h"
#include "sound/sound_file_messages.h"
#include "sound/wav_header.h"
#include "workspace/editing.h"
#include "workspace/sound_store.h"

namespace voxtrel::testing {
namespace {

// What the window holds after opening `path` (the two-channel open when `two_channels`).
Workspace& OpenInWorkspace(const std::string& path, bool two_channels) {
  // TheWorkspace gives a reference to shared state, so each open starts from a reset. The
  // reference returned by this helper stays tied to that state, and a later call changes what it
  // shows.
  ResetWorkspace();
  Workspace& ws = TheWorkspace();
  // Set after the reset and before the open: OpenSoundFileInto has no argument for the channel
  // choice and gets it only through the workspace.
  ws.TwoChannelLoaded = two_channels ? 1 : 0;
  EXPECT_TRUE(IsLoaded(OpenSoundFileInto(ws, path)));
  ResetAfterOpen(ws);
  return ws;
}

// Puts two channels into WAV frame order: a0, b0, a1, b1. The loop is bounded by a alone, so b
// must be at least as long; samples of b beyond that are left out.
std::vector<int16_t> Interleave(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
  std::vector<int16_t> frames;
  for (size_t i = 0; i < a.size(); ++i) frames.insert(frames.end(), {a[i], b[i]});
  return frames;
}

// Each case runs the command, then repeats the edit in the workspace and saves that as the
// expected file. Comparing whole files covers the header as well as the samples.
TEST(CliEdit, ConvertGivesTheBytesOfTheWorkspaceConversion) {
  TempDir dir;
  const std::vector<int16_t> voice = Sine(44100, 440, 44100, 9000);
  // A different tone from the first channel, so that swapped or mixed channels would change the
  // bytes.
  const std::vector<int16_t> hiss = Sine(44100, 7000, 44100, 3000);
  const std::string mono = dir.Write("mono.wav", MonoWav(voice, 44100));
  // The block align of 4 is two channels of two bytes each.
  const std::string two = dir.Write(
      "two.wav",
      Riff({FmtChunk({.channels = 2, .rate = 44100, .block_align = 4}), Chunk("data", SampleBytes(Interleave(voice, hiss)))}));
  struct Case {
    std::string in;
    bool two_channels;
    const char* rate;
  };
  for (const Case& c : {Case{mono, false, "16000"}, Case{mono, false, "11025"}, Case{two, true, "16000"}}) {
    SCOPED_TRACE(c.in + " " + c.rate);
    const std::string out = dir.File("out.wav");
    const ProcessResult r = RunCli({"convert", c.in, "--rate", c.rate, "-o", out});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    Workspace& ws = OpenInWorkspace(c.in, c.two_channels);
    // ConversionTarget takes a flag, true for "16000" and false for the other rate used here,
    // "11025". Asserting changed makes sure the expected file really holds converted samples.
    ASSERT_TRUE(ConvertRate(ws, ConversionTarget(std::string(c.rate) == "16000")).changed);
    const std::string expected = dir.File("expected.wav");
    ASSERT_EQ(SaveWorkspaceSound(ws, expected, false), SoundFileResult::kSaved);
    EXPECT_EQ(TempDir::Read(out), TempDir::Read(expected));
  }
}

// The window asks where a long file starts; the batch command reads from --start and says what it read.
TEST(CliEdit, ConvertOfALongFileSaysWhichPartItRead) {
  TempDir dir;
  // One second more than SignalCapacity. Starting at 1 s leaves exactly SignalCapacity samples, so
  // the read fills the capacity to the last sample.
  const std::string in = dir.Write("long.wav", MonoWav(Ramp(SignalCapacity + 44100), 44100));
  const std::string out = dir.File("out.wav");
  const ProcessResult r = RunCli({"convert", in, "--rate", "16000", "--start", "1", "-o", out});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("only 35 s of it were read"), std::string::npos) << r.err;
  const auto header = TempDir::Read(out);
  // The data size is read from bytes 40 to 43 of a plain 44-byte WAV header, so the file must be
  // at least that long before it is indexed.
  ASSERT_GE(header.size(), 44u);
  const uint32_t data_bytes = LoadLe32(&header[40]);
  // Two bytes for each 16-bit mono sample.
  EXPECT_EQ(data_bytes, 2u * uint32_t(ConvertedSampleCount(SignalCapacity, 44100, 16000)));
}

TEST(CliEdit, FilterGivesTheBytesOfTheWorkspaceFilter) {
  TempDir dir;
  const std::string in = dir.Write("in.wav", MonoWav(Sine(48000, 1500, 16000, 7000), 16000));
  const std::string out = dir.File("out.wav");
  const ProcessResult r =
      RunCli({"filter", in, "--highpass", "300", "--from", "0.25", "--to", "1.5", "-o", out});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The confirmation goes to stdout; the two spaces before each number are part of the expected
  // text.
  EXPECT_EQ(r.out, "波形数据从  0.25 秒到  1.50 秒已经被滤波！\n");
  Workspace& ws = OpenInWorkspace(in, false);
  // The selection is in samples, the command line in seconds: 0.25 × 16000 = 4000, and 1.5 × 16000
  // = 24000 for the end.
  ws.SelStart = 4000;
  ws.SelEnd = 24000;
  // The false here goes with --highpass on the command line above.
  ASSERT_TRUE(FilterSelection(ws, {300, false}).changed);
  const std::string expected = dir.File("expected.wav");
  ASSERT_EQ(SaveWorkspaceSound(ws, expected, false), SoundFileResult::kSaved);
  EXPECT_EQ(TempDir::Read(out), TempDir::Read(expected));
}

TEST(CliEdit, SegmentGivesTheBytesOfTheWorkspaceSegmentSave) {
  TempDir dir;
  const std::string in = dir.Write("in.wav", MonoWav(Ramp(30000), 11025));
  const std::string out = dir.File("seg.wav");
  // The file lasts 30000 / 11025 = 2.72 s, so --to 9 is accepted although it lies far past the
  // end.
  const ProcessResult r = RunCli({"segment", in, "--from", "0.5", "--to", "9", "-o", out});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  Workspace& ws = OpenInWorkspace(in, false);
  // 0.5 × 11025 = 5512.5. Cutting the fraction off would start the segment one sample earlier and
  // the files would differ.
  ws.LeftMark = 5513;  // 0.5 s, rounded
  ws.RightMark = ws.SampleCount;  // past the end: the end
  const std::string expected = dir.File("expected.wav");
  ASSERT_TRUE(SaveSegment(ws, expected).change.messages.empty());
  EXPECT_EQ(TempDir::Read(out), TempDir::Read(expected));
}

TEST(CliEdit, RefusalsExitTwoWithTheWindowsMessage) {
  TempDir dir;
  const std::string at11k = dir.Write("a.wav", MonoWav(Ramp(30000), 11025));
  const std::string at22k = dir.Write("b.wav", MonoWav(Ramp(30000), 22050));
  const std::string out = dir.File("out.wav");
  struct Case {
    std::vector<std::string> args;
    std::string_view message;
  };
  // In order: a conversion to the rate the file already has, a filter on a 22050 Hz file, a range
  // with equal ends, a range of only 0.4 s, and a cutoff of 600 Hz where the other cases use 300.
  const Case cases[] = {
      {{"convert", at11k, "--rate", "11025", "-o", out}, edit_text::kConversionPointless},
      {{"filter", at22k, "--lowpass", "300", "--from", "0", "--to", "1", "-o", out}, edit_text::kFilterRateTooHigh},
      {{"filter", at11k, "--lowpass", "300", "--from", "1", "--to", "1", "-o", out}, edit_text::kFilterNoRange},
      {{"filter", at11k, "--lowpass", "300", "--from", "0", "--to", "0.4", "-o", out}, edit_text::kFilterBadLength},
      {{"filter", at11k, "--lowpass", "600", "--from", "0", "--to", "1", "-o", out},
       edit_text::kFilterCutoffOutOfRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const ProcessResult r = RunCli(c.args);
    EXPECT_EQ(r.exit_code, 2);
    // One character more than the message is compared, so the message must be a whole first line;
    // further text may follow it.
    EXPECT_EQ(r.err.substr(0, c.message.size() + 1), std::string(c.message) + "\n");
    // The cases share one output path, so a refusal that wrote a file would also fail the cases
    // after it.
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  // A reversed range counts as a refused edit with exit code 2, not as a malformed command line.
  const ProcessResult empty = RunCli({"segment", at11k, "--from", "1", "--to", "0.5", "-o", out});
  EXPECT_EQ(empty.exit_code, 2);
  EXPECT_FALSE(std::filesystem::exists(out));
  // A file that cannot be read is refused input, as in every command.
  const ProcessResult missing = RunCli({"segment", dir.File("missing.wav"), "--from", "0", "--to", "1", "-o", out});
  EXPECT_EQ(missing.exit_code, 65);
  EXPECT_EQ(missing.err.substr(0, std::string(sound_text::kCannotOpen).size()), sound_text::kCannotOpen);
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(CliEdit, MalformedCommandLinesAreUsageErrors) {
  TempDir dir;
  const std::string in = dir.Write("a.wav", MonoWav(Ramp(30000), 22050));
  // In order: a target rate that is not offered, no output file, both filter kinds at once, a
  // cutoff in exponent notation, and a negative time. The 22050 Hz input would be refused by the
  // filter with exit code 2, so the 64 expected here also shows that the arguments are judged
  // first.
  const std::vector<std::vector<std::string>> cases = {
      {"convert", in, "--rate", "8000", "-o", dir.File("o.wav")},
      {"convert", in, "--rate", "16000"},
      {"filter", in, "--lowpass", "300", "--highpass", "300", "--from", "0", "--to", "1", "-o", dir.File("o.wav")},
      {"filter", in, "--lowpass", "3e2", "--from", "0", "--to", "1", "-o", dir.File("o.wav")},
      {"segment", in, "--from", "-1", "--to", "1", "-o", dir.File("o.wav")},
  };
  for (const auto& args : cases) {
    const ProcessResult r = RunCli(args);
    EXPECT_EQ(r.exit_code, 64) << args[0] << " " << args[2];
  }
  for (const char* command : {"convert", "filter", "segment"}) {
    const ProcessResult help = RunCli({command, "--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_NE(help.out.find(std::string("usage: voxtrel-cli ") + command), std::string::npos);
  }
}

}  // namespace
}  // namespace voxtrel::testing
