// voxtrel-cli tone-chart X.bin -o OUT.png [--swap]: the tone-pattern chart of a group file as the
// statistics window draws it (the same drawing code), rendered off screen into a PNG of the window's
// client area. --swap shows the other coordinates, as the window's coordinate switch does.
#include <QApplication>
#include <QImage>
#include <memory>

#include "cli/cli_command.h"
#include "cli/picture_app_qt.h"
#include "cli/stats_cli.h"
#include "platform/canvas.h"
#include "stats/tone_chart.h"
#include "stats/tone_stats.h"
#include "text/regular_file.h"
#include "views/tone_charts.h"

namespace voxtrel::cli {
namespace {

const StatsCommand kToneChart{
    "tone-chart", "tone-chart X.bin -o OUT.png [--swap]",
    "The tone-pattern chart of a group file: the contours of its tone patterns, long syllables left,\n"
    "short ones right, in the file's coordinates (five-degree or semitone; --swap shows the other), as a\n"
    "PNG of the statistics window's client area.\n"};

int RunToneChart(const std::vector<std::string>& args, std::ostream& /*out*/, std::ostream& err) {
  const StatsCommand& c = kToneChart;
  const auto parsed = ParseStatsArgs(c, args, {"--output"}, {"--swap"}, err);
  if (!parsed) return kExitUsage;
  if (!parsed->Has("--output")) return UsageError(c, "-o OUT.png is required", err);
  const auto bytes = ReadRegularFileBytes(parsed->file);
  if (!bytes) return Refuse(c, "无数据文件！", "cannot open '" + parsed->file + "'", err);
  const stats::BinRead bin = stats::ReadBin(*bytes);
  if (!bin.file) {
    return bin.problem == stats::BinProblem::kCoords
               ? Refuse(c, stats::kDataFileBadMessage, "the coordinate byte is neither 0 nor 1", err)
               : Refuse(c, stats::kBinBadMessage, "the size or a count of the file does not hold", err);
  }
  const stats::ToneChartResult chart = stats::ToneChartOf(*bin.file, parsed->Has("--swap"));
  if (!chart.chart) {
    return Refuse(c, chart.refusal,
                  chart.refusal == stats::kNoPatternsMessage
                      ? "the file holds no tone patterns"
                      : "the long patterns' highest F0 is below 1.5 times the lowest; try --swap for semitones",
                  err);
  }
  const std::unique_ptr<QApplication> app = MakePictureApplication();
  QImage image(kStatsWindowWidth, kStatsWindowHeight, QImage::Format_RGB32);
  {
    Canvas canvas(&image);
    DrawToneChart(canvas, *chart.chart);
  }
  const std::string& path = parsed->options.at("--output");
  if (!SavePng(image, path).ok()) {
    return Refuse(c, "文件无法创建", "cannot write '" + path + "'", err, kExitCantCreate);
  }
  return kExitOk;
}

const CliRegistrar kToneChartCommand({kToneChart.name, kToneChart.usage, kToneChart.help, RunToneChart});

}  // namespace
}  // namespace voxtrel::cli
