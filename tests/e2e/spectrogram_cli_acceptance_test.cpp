// voxtrel-cli spectrogram and the spectrum window draw the same picture of the same stretch: the batch
// command is the window's drawing rendered off screen, so a fault on either side shows as a difference.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStringList>

#include "voxtrel_script.h"
#include "workspace/command_codes.h"

namespace voxtrel::testing {
namespace {

int RunCliSpectrogram(const std::string& kind, const std::string& out) {
  QProcess p;
  p.start(QStringLiteral(VOXTREL_CLI_PATH),
          {"spectrogram", QString::fromStdString(DemoPath()), "--from", "0.2", "--to", "2.2", "--kind",
           QString::fromStdString(kind), "-o", QString::fromStdString(out)});
  if (!p.waitForFinished(60000)) return -1;
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

TEST(SpectrogramCliAcceptance, CommandLinePictureIsTheSpectrumWindowsPicture) {
  const struct {
    int code;
    const char* kind;
    const char* answers;  // the single window; the filter bank only asks for a half
  } cases[] = {{170, "wide", "answer no\n"},
               {180, "narrow", "answer no\n"},
               {190, "lpc", "answer no\n"},
               {200, "homomorphic", "answer no\n"},
               {205, "cepstrum", "answer no\n"},
               {210, "formant", "answer no\n"},
               {kFilterBankSpectrogram, "filter", "answer yes\n"}};
  Session s;
  // The demo (11,025 Hz) marked from column 40 to 240 of the top band: samples 2205 … 24255, 0.2 … 2.2 s.
  std::string script = "open " + DemoPath() + "\n";
  for (const auto& c : cases) {
    script += "mouse left 40 50\nmouse right 240 50\n" + std::string(c.answers) + "command " +
              std::to_string(c.code) + "\nwait 20\nsave-image tool window_" + c.kind + ".png\n";
  }
  const ScriptResult r = s.Run(script);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::string cli = s.Path(std::string("cli_") + c.kind + ".png");
    ASSERT_EQ(RunCliSpectrogram(c.kind, cli), 0);
    const QImage window = s.Image(std::string("window_") + c.kind + ".png");
    const QImage batch(QString::fromStdString(cli));
    ASSERT_FALSE(window.isNull());
    ASSERT_EQ(batch.size(), window.size());
    EXPECT_TRUE(batch.convertToFormat(QImage::Format_RGB32) == window.convertToFormat(QImage::Format_RGB32));
    EXPECT_GT(NonWhite(batch, 20, 20, batch.width() - 20, 276), 10000);  // a picture, not a blank window
  }
}

}  // namespace
}  // namespace voxtrel::testing
