// The desktop entry and the icons that the package installs.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "../sound/wav_test_files.h"

namespace voxtrel::testing {
namespace {

// Checks the desktop entry and icons in the source tree, not an installed copy. The entry goes
// through desktop-file-validate and is then searched for fixed lines; the icons are read as bytes
// and their sizes taken from the PNG header.
const std::string kDesktop = std::string(VOXTREL_SOURCE_DIR) + "/resources/desktop/";

// Error output is merged into the returned text. The status is the raw value from pclose, so an
// exit code of 1 normally shows as 256; if popen fails it is left untouched, and the caller's -1
// then fails the test.
std::string RunShell(const std::string& command, int* status) {
  std::string out;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
  *status = pclose(p);
  return out;
}

TEST(DesktopEntry, ValidatesAndNamesTheProgram) {
  int status = -1;
  const std::string report = RunShell("desktop-file-validate '" + kDesktop + "voxtrel.desktop'", &status);
  EXPECT_EQ(status, 0) << report;
  EXPECT_EQ(report.find("error"), std::string::npos) << report;

  std::ifstream f(kDesktop + "voxtrel.desktop");
  std::stringstream text;
  text << f.rdbuf();
  for (const char* line : {"Name[zh_CN]=沃克斯特", "Exec=voxtrel %F", "Icon=voxtrel",
                           "MimeType=audio/x-wav;audio/wav;", "Type=Application"}) {
    EXPECT_NE(text.str().find(std::string("\n") + line + "\n"), std::string::npos) << line;
  }
  EXPECT_NE(text.str().find("Audio;Education;Science;\n"), std::string::npos);
}

TEST(DesktopEntry, IconAtEveryHicolorSize) {
  const Bytes svg = TempDir::Read(kDesktop + "icons/hicolor/scalable/apps/voxtrel.svg");
  ASSERT_FALSE(svg.empty());
  for (uint32_t size : {16u, 22u, 24u, 32u, 48u, 64u, 128u, 256u}) {
    const std::string path =
        kDesktop + "icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/voxtrel.png";
    const Bytes png = TempDir::Read(path);
    ASSERT_GE(png.size(), 24u) << path;
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG") << path;
    // PNG stores numbers with the highest byte first: 0, 0, 1, 0 is 1 << 8 = 256. Reading at 20
    // touches byte 23, hence the minimum of 24 bytes above.
    auto be32 = [&](size_t at) {
      return uint32_t{png[at]} << 24 | uint32_t{png[at + 1]} << 16 | uint32_t{png[at + 2]} << 8 | png[at + 3];
    };
    EXPECT_EQ(be32(16), size) << path;  // IHDR width and height
    EXPECT_EQ(be32(20), size) << path;
  }
}

}  // namespace
}  // namespace voxtrel::testing
