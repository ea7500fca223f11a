// Label tiers moved between voxtrel-cli and Praat itself (Debian's praat, run headless): Praat reads the
// TextGrid that `export --textgrid` writes, `import-textgrid` reads the TextGrids Praat writes (long and
// short text, UTF-16 when a text is not ASCII), and the commands' refusals leave every file as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../sound/wav_test_files.h"
#include "cli_process.h"
#include "praat_process.h"
#include "labels/label_file.h"
#include "labels/label_messages.h"
#include "labels/textgrid_file.h"

namespace voxtrel::testing {
namespace {

constexpr int kRate = 11025;
constexpr int32_t kCount = 22050;  // 2 s
constexpr int kUsage = 64, kBadInput = 65, kCantCreate = 73;

// Tier 1: "mə" over 0.5–1 s, a point "H" at 0.5 s, an empty point at 1.5 s, the stretch between 1 and
// 1.5 s unlabelled; tier 2 empty; tier 3 "妈" over the whole recording; tier 4 the tone letters ˥˩ on a
// point at 1 s.
labels::LabelSet Labels() {
  labels::LabelSet s;
  s.tiers[0].markers = {5512, 11025, 16538};
  s.tiers[0].labels = {{5512, 5512, "H"}, {5512, 11025, "m\xAA\xA4"}, {16538, 16538, ""}};
  s.tiers[2].labels = {{0, kCount, "\xC2\xE8"}};
  s.tiers[3].markers = {11025};
  s.tiers[3].labels = {{11025, 11025, "\xAA\xFA\xAA\xFE"}};
  return s;
}

std::string Seconds(int32_t sample) {
  char s[32];
  std::snprintf(s, sizeof s, "%.6f", static_cast<double>(sample) / kRate);
  return s;
}

TEST(TextGridInterop, PraatReadsOurTextGrid) {
  if (!PraatInstalled()) GTEST_SKIP() << "praat is not installed";
  TempDir dir;
  const std::string wav = dir.Write("ma.wav", MonoWav(Ramp(kCount), kRate));
  dir.Write("ma.lbl", labels::WriteLabelFile(Labels()));
  const std::string grid = dir.File("ma.TextGrid");
  const ProcessResult r = RunCli({"export", wav, "--textgrid", grid});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string printed = RunPraat(dir, R"(form Read
  sentence file
endform
Read from file: file$
xmin = Get start time
xmax = Get end time
appendInfoLine: fixed$(xmin, 6), " ", fixed$(xmax, 6)
n = Get number of tiers
for t to n
  name$ = Get tier name: t
  interval = Is interval tier: t
  if interval
    k = Get number of intervals: t
    appendInfoLine: "interval ", name$, " ", k
    for i to k
      a = Get start time of interval: t, i
      b = Get end time of interval: t, i
      label$ = Get label of interval: t, i
      appendInfoLine: fixed$(a, 6), " ", fixed$(b, 6), " [", label$, "]"
    endfor
  else
    k = Get number of points: t
    appendInfoLine: "point ", name$, " ", k
    for i to k
      a = Get time of point: t, i
      label$ = Get label of point: t, i
      appendInfoLine: fixed$(a, 6), " [", label$, "]"
    endfor
  endif
endfor
)",
                                       {grid});
  // (Praat's fixed$ gives 0 as "0".)
  const std::string expected = "0 " + Seconds(kCount) + "\n" +
                               "interval 层1 4\n"
                               "0 " + Seconds(5512) + " []\n" +
                               Seconds(5512) + " " + Seconds(11025) + " [mə]\n" +
                               Seconds(11025) + " " + Seconds(16538) + " []\n" +
                               Seconds(16538) + " " + Seconds(kCount) + " []\n" +
                               "point 层1-点 2\n" +
                               Seconds(5512) + " [H]\n" +
                               Seconds(16538) + " []\n" +
                               "interval 层2 1\n"
                               "0 " + Seconds(kCount) + " []\n" +
                               "interval 层3 1\n"
                               "0 " + Seconds(kCount) + " [妈]\n" +
                               "interval 层4 2\n"
                               "0 " + Seconds(11025) + " []\n" +
                               Seconds(11025) + " " + Seconds(kCount) + " []\n" +
                               "point 层4-点 1\n" +
                               Seconds(11025) + " [˥˩]\n";
  EXPECT_EQ(printed, expected);

  // And back: the grid gives the same label file (a copy of the recording, so the first stays as it was).
  const std::string copy = dir.Write("copy.wav", MonoWav(Ramp(kCount), kRate));
  const ProcessResult back = RunCli({"import-textgrid", grid, copy});
  ASSERT_EQ(back.exit_code, 0) << back.err;
  EXPECT_EQ(TempDir::Read(dir.File("copy.lbl")), TempDir::Read(dir.File("ma.lbl")));
}

TEST(TextGridInterop, OurImportReadsWhatPraatWrites) {
  if (!PraatInstalled()) GTEST_SKIP() << "praat is not installed";
  TempDir dir;
  const std::string wav = dir.Write("ma.wav", MonoWav(Ramp(kCount), kRate));
  const std::string stem = dir.File("praat");
  RunPraat(dir, R"(form Write
  sentence sound
  sentence out
endform
Read from file: sound$
To TextGrid: "syllable tone", "tone"
Insert boundary: 1, 0.5
Insert boundary: 1, 1.25
Set interval text: 1, 2, "妈mə"
Insert point: 2, 0.75, "˥˩"
Insert point: 2, 1.5, ""
Save as text file: out$ + ".TextGrid"
Save as short text file: out$ + "-short.TextGrid"
Set interval text: 1, 2, "ma"
Set point text: 2, 1, "H"
Save as text file: out$ + "-ascii.TextGrid"
)",
           {wav, stem});
  // Praat writes UTF-16 for the Chinese and IPA text, and plain text when ASCII does.
  const Bytes long_form = TempDir::Read(stem + ".TextGrid");
  ASSERT_GE(long_form.size(), 2u);
  EXPECT_TRUE(long_form[0] == 0xFE && long_form[1] == 0xFF) << "no UTF-16 byte-order mark";
  EXPECT_EQ(TempDir::Read(stem + "-ascii.TextGrid")[0], 'F');

  labels::LabelSet expected;
  expected.tiers[0].markers = {5513, 13781};  // 0.5 and 1.25 s at the nearest sample
  expected.tiers[0].labels = {{5513, 13781, "\xC2\xE8m\xAA\xA4"}};
  expected.tiers[1].markers = {8269, 16538};
  expected.tiers[1].labels = {{8269, 8269, "\xAA\xFA\xAA\xFE"}, {16538, 16538, ""}};
  labels::LabelSet ascii = expected;
  ascii.tiers[0].labels[0].text = "ma";
  ascii.tiers[1].labels[0].text = "H";
  for (const auto& [suffix, labels] :
       {std::pair{".TextGrid", expected}, std::pair{"-short.TextGrid", expected}, std::pair{"-ascii.TextGrid", ascii}}) {
    SCOPED_TRACE(suffix);
    const ProcessResult r = RunCli({"import-textgrid", stem + suffix, wav, "--replace"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "wrote " + dir.File("ma.lbl") + " (tier 1: 2 markers, 1 labels; tier 2: 2 markers, 2 labels; "
                     "tier 3: 0 markers, 0 labels; tier 4: 0 markers, 0 labels)\n");
    const labels::LabelFileRead read = labels::ReadLabelFile(TempDir::Read(dir.File("ma.lbl")));
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.set, labels);
  }
}

TEST(TextGridCommands, RefusalsLeaveEveryFileAsItWas) {
  TempDir dir;
  const std::string wav = dir.Write("a.wav", MonoWav(Ramp(kCount), kRate));
  const std::string lbl = dir.Write("a.lbl", labels::WriteLabelFile(Labels()));
  const Bytes old_labels = TempDir::Read(lbl);
  const std::string good = dir.File("good.TextGrid");
  ASSERT_EQ(RunCli({"export", wav, "--textgrid", good}).exit_code, 0);
  // Six tiers of Praat's, each an interval tier of its own: one too many.
  std::string six = "File type = \"ooTextFile\"\nObject class = \"TextGrid\"\n0 2 <exists> 6\n";
  for (int t = 0; t < 6; ++t) six += "\"IntervalTier\" \"t" + std::to_string(t) + "\" 0 2 1 0 2 \"\"\n";
  const std::string too_many = dir.Write("six.TextGrid", Bytes(six.begin(), six.end()));
  const std::string beyond = dir.Write("long.TextGrid", [] {
    const std::string g = "File type = \"ooTextFile\"\nObject class = \"TextGrid\"\n0 3 <exists> 1\n"
                          "\"TextTier\" \"p\" 0 3 1 2.5 \"x\"\n";
    return Bytes(g.begin(), g.end());
  }());
  const std::string empty = dir.Write("empty.TextGrid", [] {
    const std::string g = "File type = \"ooTextFile\"\nObject class = \"TextGrid\"\n0 2 <exists> 1\n"
                          "\"IntervalTier\" \"w\" 0 2 1 0 2 \"\"\n";
    return Bytes(g.begin(), g.end());
  }());
  labels::LabelSet overlapping;
  overlapping.tiers[1].labels = {{0, 2000, "a"}, {1000, 3000, "b"}};
  const std::string b_wav = dir.Write("b.wav", MonoWav(Ramp(kCount), kRate));
  dir.Write("b.lbl", labels::WriteLabelFile(overlapping));
  const std::string out = dir.File("out.TextGrid"), tier = dir.File("out.PitchTier");

  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"import-textgrid", too_many, wav, "--replace"}, kBadInput, labels::kTextGridTooManyTiers},
      {{"import-textgrid", beyond, wav, "--replace"}, kBadInput, labels::kTextGridOutsideSound},
      {{"import-textgrid", empty, wav, "--replace"}, kBadInput, labels::kNoMarkersToSave},
      {{"import-textgrid", dir.File("missing.TextGrid"), wav}, kBadInput, "cannot read"},
      {{"import-textgrid", good, dir.File("missing.wav")}, kBadInput, "文件打开错误"},
      {{"import-textgrid", good, wav}, kCantCreate, "give --replace"},  // a.lbl holds labels
      {{"import-textgrid", good, dir.File("a.raw")}, kUsage, "not one"},
      {{"import-textgrid", good}, kUsage, "usage:"},
      {{"export", b_wav, "--textgrid", out, "--pitchtier", tier}, kBadInput, labels::kTextGridLabelsOverlap},
      {{"export", dir.Write("c.wav", MonoWav(Ramp(100), kRate)), "--textgrid", out}, kBadInput, "no label file"},
      {{"export", wav, "--textgrid"}, kUsage, "--textgrid takes an output file"},
      {{"export", wav, "--textgrid", dir.File("no/such/folder/x.TextGrid")}, kCantCreate, "cannot write"},
  };
  for (const Case& c : cases) {
    const ProcessResult r = RunCli(c.args);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.args[1];
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.args[1];
    EXPECT_FALSE(std::filesystem::exists(tier)) << c.args[1];  // the refused grid stops the tier too
    EXPECT_EQ(TempDir::Read(lbl), old_labels) << c.args[1];
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("c.lbl")));

  // With --replace the labels from the grid take the old file's place.
  labels::LabelSet one;
  one.tiers[0].markers = {11025};
  one.tiers[0].labels = {{0, 11025, "x"}};
  const std::string grid = dir.File("one.TextGrid");
  std::ofstream(grid) << labels::TextGridFromLabels(one, kCount, kRate).text;
  const ProcessResult r = RunCli({"import-textgrid", grid, wav, "--replace"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(labels::ReadLabelFile(TempDir::Read(lbl)).set, one);
  for (const char* command : {"import-textgrid", "export"}) {
    const ProcessResult help = RunCli({command, "--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_NE(help.out.find("TextGrid"), std::string::npos) << command;
  }
}

}  // namespace
}  // namespace voxtrel::testing
