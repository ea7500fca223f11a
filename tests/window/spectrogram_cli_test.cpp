// voxtrel-cli spectrogram: the spectrum window's picture of a stretch as a PNG.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QStringList>

#include "../sound/wav_test_files.h"

namespace voxtrel {
namespace {

using testing::MonoWav;
using testing::TempDir;

struct ProcessResult {
  int exit_code = -1;
  std::string err;
};

// Runs voxtrel-cli (the ui tests have no QApplication of their own to lend it, so it starts its own).
ProcessResult RunCli(const std::vector<std::string>& args) {
  QStringList list;
  for (const std::string& a : args) list << QString::fromStdString(a);
  QProcess p;
  p.start(QStringLiteral(VOXTREL_CLI_PATH), list);
  ProcessResult r;
  if (!p.waitForFinished(60000)) return r;
  r.exit_code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.err = p.readAllStandardError().toStdString();
  return r;
}

std::vector<int16_t> Tone(int count, double hz, int rate) {
  std::vector<int16_t> s(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    s[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(7000 * std::sin(2 * 3.14159265358979 * hz * i / rate)));
  }
  return s;
}

TEST(CliSpectrogram, WritesTheWindowPicture) {
  TempDir dir;
  const std::string file = dir.Write("tone.wav", MonoWav(Tone(32000, 2000, 16000), 16000));
  struct Case {
    std::string kind;
    int width;
  };
  for (const Case& c : {Case{"wide", 1016}, Case{"narrow", 1016}, Case{"lpc", 1016}, Case{"cepstrum", 1016},
                        Case{"homomorphic", 1016}, Case{"formant", 1016}, Case{"filter", 1024}}) {
    const std::string png = dir.Write(c.kind + ".png", {});
    const ProcessResult r = RunCli({"spectrogram", file, "--from", "0.2", "--to", "0.6", "--kind", c.kind, "-o", png});
    ASSERT_EQ(r.exit_code, 0) << c.kind << ": " << r.err;
    QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull()) << c.kind;
    EXPECT_EQ(image.size(), QSize(c.width, 420)) << c.kind;
    if (c.kind == "wide" || c.kind == "narrow") {
      // The 2 kHz tone: row 64 of the picture, at y = 275 − 64, dark; far above it pale.
      EXPECT_LT(QColor(image.pixel(400, 275 - 64)).red(), 100) << c.kind;
      EXPECT_GT(QColor(image.pixel(400, 275 - 180)).red(), 200) << c.kind;
    }
  }
}

TEST(CliSpectrogram, RefusesWhatTheWindowRefuses) {
  TempDir dir;
  const std::string file = dir.Write("tone.wav", MonoWav(Tone(44100 * 3, 1000, 44100), 44100));
  const std::string png = dir.Write("out.png", {});  // empty until a picture is written
  // Under 2000 samples: the launcher's refusal.
  ProcessResult r = RunCli({"spectrogram", file, "--from", "0.5", "--to", "0.54", "-o", png});
  EXPECT_EQ(r.exit_code, 65);
  EXPECT_NE(r.err.find("处理段未定义！"), std::string::npos);
  // More than 63200 samples for the filter bank.
  r = RunCli({"spectrogram", file, "--from", "0.1", "--to", "1.9", "--kind", "filter", "-o", png});
  EXPECT_EQ(r.exit_code, 65);
  EXPECT_NE(r.err.find("所选段太长！"), std::string::npos);
  EXPECT_TRUE(QImage(QString::fromStdString(png)).isNull());
  // Bad command lines.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"spectrogram", file, "--from", "0.1", "--to", "0.5"},
        {"spectrogram", file, "--from", "0.5", "--to", "0.1", "-o", png},
        {"spectrogram", file, "--from", "x", "--to", "0.5", "-o", png},
        {"spectrogram", file, "--from", "0.1", "--to", "0.5", "--kind", "bark", "-o", png}}) {
    EXPECT_EQ(RunCli(args).exit_code, 64) << args[3] << " " << args.back();
  }
  EXPECT_EQ(RunCli({"spectrogram", file + ".missing", "--from", "0", "--to", "1", "-o", png}).exit_code, 65);
  EXPECT_EQ(RunCli({"spectrogram", "--help"}).exit_code, 0);
}

}  // namespace
}  // namespace voxtrel
