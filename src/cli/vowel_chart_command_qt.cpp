// voxtrel-cli vowel-chart X.vch -o OUT.png [--mean GROUP] [--lines]: the point chart of a vowel-chart file
// as the main window draws it after loading the file, rendered off screen with the same drawing code: the
// main window's drawing area of 1280 × 800 pixels (ClientWidth 1260 + 20, ClientHeight 800) with the chart
// in the file's coordinates; --mean adds the mean vowels of a speaker group, --lines the connection lines of
// keys L and M.
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <map>
#include <memory>

#include "cli/cli_command.h"
#include "cli/cli_errors.h"
#include "cli/cli_frames.h"
#include "cli/picture_app_qt.h"
#include "cli/vowel_cli.h"
#include "platform/canvas.h"
#include "text/regular_file.h"
#include "views/vowel_chart_drawing.h"
#include "vowel/chart_file.h"
#include "vowel/file_store.h"
#include "vowel/mean_vowels.h"
#include "vowel/vowel_messages.h"

namespace voxtrel::cli {
namespace {

constexpr const char* kUsage =
    "vowel-chart FILE.vch -o OUT.png [--mean mandarin-male|mandarin-female|mandarin-child|english-male|"
    "english-female|english-child] [--lines]";
constexpr int kClientWidth = 1260;
constexpr int kClientHeight = 800;
constexpr int kSurfaceMargin = 20;  // the drawing surface is ClientWidth + 20 wide

int Usage(std::ostream& err, const std::string& why) {
  return PrintUsage(err, "vowel-chart", kUsage, why);
}

int RunVowelChart(const std::vector<std::string>& raw, std::ostream& out, std::ostream& err) {
  std::vector<std::string> args;
  for (const std::string& a : raw) args.push_back(a == "-o" ? "--output" : a);
  std::string error;
  const std::optional<FrameArgs> parsed = ParseFrameArgs(args, {"--output", "--mean"}, {"--lines"}, error);
  if (!parsed) return Usage(err, error);
  if (!parsed->Has("--output")) return Usage(err, "-o OUT.png is required");
  const std::map<std::string, vowel::MeanVowelGroup> groups = {
      {"mandarin-male", vowel::MeanVowelGroup::kMandarinMale},
      {"mandarin-female", vowel::MeanVowelGroup::kMandarinFemale},
      {"mandarin-child", vowel::MeanVowelGroup::kMandarinChild},
      {"english-male", vowel::MeanVowelGroup::kEnglishMale},
      {"english-female", vowel::MeanVowelGroup::kEnglishFemale},
      {"english-child", vowel::MeanVowelGroup::kEnglishChild}};
  std::optional<vowel::MeanVowelGroup> mean;
  if (parsed->Has("--mean")) {
    const auto it = groups.find(parsed->options.at("--mean"));
    if (it == groups.end()) return Usage(err, "unknown --mean group '" + parsed->options.at("--mean") + "'");
    mean = it->second;
  }

  const std::optional<std::string> bytes = ReadRegularFile(parsed->file, kLargestDataFileBytes).bytes;
  if (!bytes) return VowelRefusal(err, "vowel-chart", vowel::message::kNoChartFile, "cannot read " + parsed->file);
  const std::optional<vowel::ChartFileContents> file = vowel::DecodeChartFile(*bytes);
  if (!file) {
    return VowelRefusal(err, "vowel-chart", vowel::message::kBadChartFile,
                        "the point count does not fit the file (negative, or more points than it holds)");
  }

  const std::unique_ptr<QApplication> app = MakePictureApplication();
  QImage image(kClientWidth + kSurfaceMargin, kClientHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    Canvas canvas(&image);
    PointChartPicture picture;
    picture.coordinates = file->coordinates;
    picture.points = file->points;
    picture.client_height = kClientHeight;
    picture.bark_definition = file->coordinates == vowel::Coordinates::kRelativeBark;
    picture.reference_f0 = file->reference_f0;
    DrawPointChart(canvas, picture);
    if (parsed->Has("--lines")) DrawConnectionLines(canvas, file->points);
    if (mean) {
      const auto marks = vowel::MeanVowelMarks(*mean, file->coordinates, file->reference_f0, true);
      DrawMeanVowels(canvas, marks);
    }
  }
  const std::string& path = parsed->options.at("--output");
  if (!SavePng(image, path).ok()) {
    err << "voxtrel-cli vowel-chart: cannot write " << path << "\n";
    return kExitCantCreate;
  }
  out << path << " " << image.width() << "x" << image.height() << " " << file->points.size() << " points\n";
  return kExitOk;
}

const CliRegistrar kVowelChart({"vowel-chart", kUsage,
                              "Draws the vowel chart of a .vch file as a PNG of the main window's drawing area (1280 x 800).\n",
                              RunVowelChart});

}  // namespace
}  // namespace voxtrel::cli
