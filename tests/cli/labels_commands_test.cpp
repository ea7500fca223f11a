// voxtrel-cli labels and ipa: the tiers of a sound file and the items of an IPA file as JSON.
#include <gtest/gtest.h>

#include "../sound/wav_test_files.h"
#include "cli_process.h"
#include "labels/ipa_file.h"
#include "labels/label_file.h"

namespace voxtrel::testing {
namespace {

// The exit codes expected for a command line that cannot be used and for input that cannot be
// read.
constexpr int kUsage = 64, kBadInput = 65;

// Positions are sample numbers; at 11025 Hz they fall on 1, 2 and 3 s. The second label starts and
// ends at the same sample, which makes it a point, and the second tier stays empty. The non-ASCII
// texts are stored in the label file's two-byte encoding, so the command has to convert them for
// its UTF-8 output.
labels::LabelSet TwoTiers() {
  labels::LabelSet s;
  s.tiers[0].markers = {11025, 22050};
  s.tiers[0].labels = {{11025, 22050, "\xC4\xE3"}, {22050, 22050, "\xAA\xA1"}};  // 你, ɑ
  s.tiers[2].labels = {{0, 33075, "all"}};
  return s;
}

TEST(LabelsCommand, PrintsTheTiersOfTheWavFilesLabelFileInSeconds) {
  TempDir dir;
  // The extra dot and the capital extension test how the label file is found: only the last
  // extension may be replaced, giving take.1.lbl.
  const std::string wav = dir.Write("take.1.WAV", MonoWav(Ramp(33075), 11025));
  dir.Write("take.1.lbl", labels::WriteLabelFile(TwoTiers()));
  // Either file may be named. A label file is then given in seconds with the rate of the WAV file
  // beside it.
  for (const std::string& arg : {wav, dir.File("take.1.lbl")}) {
    const ProcessResult r = RunCli({"labels", arg});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("\"sample_rate\": 11025"), std::string::npos);
    // 22050 / 11025 = 2 s.
    EXPECT_NE(r.out.find("{\"sample\": 22050, \"time_s\": 2.000000}"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("{\"kind\": \"segment\", \"start\": 11025, \"end\": 22050, \"start_s\": 1.000000, "
                         "\"end_s\": 2.000000, \"text\": \"你\"}"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"kind\": \"point\""), std::string::npos);
    EXPECT_NE(r.out.find("\"text\": \"ɑ\""), std::string::npos);
    EXPECT_NE(r.out.find("\"end_s\": 3.000000, \"text\": \"all\""), std::string::npos);
  }
}

TEST(LabelsCommand, RefusalsAndNotes) {
  TempDir dir;
  const std::string wav = dir.Write("a.wav", MonoWav(Ramp(1000), 8000));
  // No label file exists yet. That is a note on stderr and not a failure.
  ProcessResult r = RunCli({"labels", wav});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.err.find("no label file"), std::string::npos);
  auto cut = labels::WriteLabelFile(TwoTiers());
  // Ten bytes are too few for the two tiers, so the same WAV file is now refused as bad input.
  cut.resize(10);
  const std::string lbl = dir.Write("a.lbl", cut);
  EXPECT_EQ(RunCli({"labels", wav}).exit_code, kBadInput);
  // No WAV file of this name lies beside it, so the sample rate is unknown until --rate supplies
  // it.
  const std::string lone = dir.Write("lone.lbl", labels::WriteLabelFile(TwoTiers()));
  EXPECT_EQ(RunCli({"labels", lone}).exit_code, kUsage);
  r = RunCli({"labels", lone, "--rate", "11025"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // This file was never written, yet the answer is 64 and not 65: the name's extension is judged
  // before any reading.
  EXPECT_EQ(RunCli({"labels", dir.File("x.txt")}).exit_code, kUsage);
  EXPECT_EQ(RunCli({"labels", "--help"}).exit_code, 0);
}

TEST(IpaCommand, PrintsItemsAndRefusesWhatIsNoIpaFile) {
  TempDir dir;
  const std::vector<labels::IpaItem> items = {{"ba", 100}, {"\xAA\xA1", 8000}};
  // 16000 samples at 8000 Hz last 2 s, and the item at 8000 falls on 1 s. The two floats are the
  // pitch data behind "pitch_loaded": true.
  const auto bytes = labels::WriteIpaFile(8000, Ramp(16000), items, std::vector<float>{1.0f, 2.0f});
  ProcessResult r = RunCli({"ipa", dir.Write("s.ipa", bytes)});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("\"duration_s\": 2.000000"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"pitch_loaded\": true"), std::string::npos);
  EXPECT_NE(r.out.find("{\"text\": \"ɑ\", \"position\": 8000, \"time_s\": 1.000000}"), std::string::npos) << r.out;

  auto not_riff = bytes;
  // One letter in the wrong case is enough for the RIFF mark to be refused.
  not_riff[0] = 'r';
  EXPECT_EQ(RunCli({"ipa", dir.Write("n.ipa", not_riff)}).exit_code, kBadInput);
  r = RunCli({"ipa", dir.File("missing.ipa")});
  EXPECT_EQ(r.exit_code, kBadInput);
  EXPECT_NE(r.err.find("无此国际音标数据文件！"), std::string::npos);
  auto cut = bytes;
  cut.resize(bytes.size() - 20);  // into the second item
  r = RunCli({"ipa", dir.Write("c.ipa", cut)});
  // A file cut inside an item is still read: the broken item is dropped, stderr says so, and the
  // exit code stays 0.
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out.find("8000, \"time_s\""), std::string::npos);
  EXPECT_NE(r.err.find("inside an item"), std::string::npos);
}

}  // namespace
}  // namespace voxtrel::testing
