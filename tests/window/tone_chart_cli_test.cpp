// voxtrel-cli tone-chart: the statistics window's tone-pattern chart of a group file as a PNG, drawn by the
// same code as the window.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStringList>

#include "../platform/gui_fixture.h"
#include "../sound/wav_test_files.h"
#include "stats/tone_chart.h"
#include "stats/tone_stats.h"
#include "views/tone_charts.h"

namespace voxtrel {
namespace {

using namespace stats;

// Returns the program's exit code, or -1 when it does not start, runs longer than 60 seconds or
// crashes. The arguments go over as a list, so paths with spaces need no quoting. err is filled
// only after a normal exit.
int RunCli(const std::vector<std::string>& args, std::string* err = nullptr) {
  QStringList list;
  for (const std::string& a : args) list << QString::fromStdString(a);
  QProcess p;
  p.start(QStringLiteral(VOXTREL_CLI_PATH), list);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) return -1;
  if (err) *err = p.readAllStandardError().toStdString();
  return p.exitCode();
}

// Builds a group file with three patterns of nine points, the third flagged as a short syllable.
// Group numbers and pattern numbers both count from 1, because a pattern of 0 stands for none, as
// the refusal test uses it. pattern_count has to agree with the slots filled here.
BinFile TwoLongOneShort() {
  BinFile bin = NewBinFile(kFiveDegreeCoords);
  const Contour contours[3] = {{110, 120, 130, 150, 170, 190, 200, 205, 210},
                               {200, 195, 190, 180, 160, 140, 120, 110, 100},
                               {150, 150, 151, 152, 153, 154, 155, 156, 157}};
  for (int k = 0; k < 3; ++k) {
    bin.patterns[static_cast<size_t>(k)] = contours[k];
    bin.flags[static_cast<size_t>(k)] = k == 2 ? kShortSyllable : kLongSyllable;
    GroupRecord g;
    g.number = static_cast<int16_t>(k + 1);
    g.pattern = static_cast<uint8_t>(k + 1);
    bin.groups.push_back(g);
  }
  bin.pattern_count = 3;
  return bin;
}

// Uses the GUI fixture because the expected picture is drawn with Qt inside the test process,
// while the other comes from the program.
class ToneChartCliTest : public GuiTest {};

TEST_F(ToneChartCliTest, PngIsTheWindowsChartPixelForPixel) {
  testing::TempDir dir;
  const BinFile bin = TwoLongOneShort();
  const std::string file = dir.Write("t.bin", EncodeBin(bin));
  for (bool swap : {false, true}) {
    const std::string png = dir.File(swap ? "swap.png" : "chart.png");
    std::vector<std::string> args = {"tone-chart", file, "-o", png};
    if (swap) args.push_back("--swap");
    std::string err;
    ASSERT_EQ(RunCli(args, &err), 0) << err;
    // The loaded PNG may arrive in another pixel format, so it is converted to that of the picture
    // it is compared with.
    const QImage got = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
    QImage want(kStatsWindowWidth, kStatsWindowHeight, QImage::Format_RGB32);
    {
      // The inner block ends the canvas before the pixels of want are read.
      Canvas canvas(&want);
      DrawToneChart(canvas, *ToneChartOf(bin, swap).chart);
    }
    // A wrong size has to stop the test here, since the loops below index got with the width and
    // height of want.
    ASSERT_EQ(got.size(), want.size());
    int differ = 0;
    for (int y = 0; y < want.height(); ++y) {
      for (int x = 0; x < want.width(); ++x) differ += got.pixel(x, y) != want.pixel(x, y);
    }
    EXPECT_EQ(differ, 0) << "swap " << swap;
    // The first pattern's colour is there.
    int first = 0;
    for (int y = 0; y < got.height(); ++y) {
      for (int x = 40; x < 162; ++x) first += got.pixel(x, y) == qRgb(255, 0, 100);
    }
    // Guards against an empty match: two blank pictures would also differ in 0 pixels.
    EXPECT_GT(first, 100);
  }
}

TEST_F(ToneChartCliTest, RefusesFilesWithoutPatternsAndUnwritableOutput) {
  testing::TempDir dir;
  BinFile none = TwoLongOneShort();
  // Both the count and every group's pattern number are cleared, so nothing in the file refers to
  // a pattern any more.
  none.pattern_count = 0;
  for (GroupRecord& g : none.groups) g.pattern = 0;
  std::string err;
  EXPECT_EQ(RunCli({"tone-chart", dir.Write("n.bin", EncodeBin(none)), "-o", dir.File("n.png")}, &err), 65);
  EXPECT_NE(err.find(kNoPatternsMessage), std::string::npos);
  const std::string good = dir.Write("t.bin", EncodeBin(TwoLongOneShort()));
  // The exit code tells the failures apart: 65 for a file without patterns, 73 for output that
  // cannot be written, and 64 when -o is missing.
  EXPECT_EQ(RunCli({"tone-chart", good, "-o", dir.File("no/such/folder.png")}), 73);
  EXPECT_EQ(RunCli({"tone-chart", good}), 64);
}

}  // namespace
}  // namespace voxtrel
