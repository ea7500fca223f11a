// The start of the program: layout values from the screen, the start screen, the start menu state.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <filesystem>

#include "voxtrel_script.h"
#include "workspace/command_codes.h"
#include "workspace/dib_picture.h"

namespace voxtrel::testing {
namespace {

TEST(StartScreen, LayoutValuesFollowTheScreen) {
  Session s;
  const struct {
    int w, h;
    int client_width, client_height, middle_height, detail_top;
    bool warned;
  } cases[] = {
      {1280, 1024, 1260, 800, 260, 395, false},
      {1024, 768, 1000, 660, 260, 395, false},
      {1024, 720, 1000, 620, 260, 395, false},
      {1024, 700, 1000, 600, 260, 395, true},
      {800, 600, 780, 500, 150, 285, true},
  };
  std::string script;
  int i = 0;
  for (const auto& c : cases) script += "screen " + std::to_string(c.w) + " " + std::to_string(c.h) + "\ndump d" + std::to_string(i++) + ".json\n";
  ScriptResult r = s.Run(script);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  i = 0;
  size_t warnings_before = 0;
  for (const auto& c : cases) {
    QJsonObject d = s.Dump("d" + std::to_string(i++) + ".json");
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(Int(d, "ClientWidth"), c.client_width);
    EXPECT_EQ(Int(d, "ClientHeight"), c.client_height);
    EXPECT_EQ(Int(d, "MiddleHeight"), c.middle_height);
    EXPECT_EQ(Int(d, "DetailTop"), c.detail_top);
    EXPECT_EQ(Int(d, "AnalysisMode"), 0);
    EXPECT_EQ(Int(d, "SampleRate"), 11025);
    const QJsonArray messages = d.value("messages").toArray();
    const size_t warnings = messages.size();
    EXPECT_EQ(warnings - warnings_before, c.warned ? 1u : 0u);
    if (c.warned) {
      const QJsonObject m = messages.last().toObject();
      EXPECT_EQ(m.value("caption").toString(), QStringLiteral("警告"));
      EXPECT_EQ(m.value("text").toString(), QStringLiteral("显示器分辨率不低于1024*720!"));
      EXPECT_EQ(m.value("icon").toString(), QStringLiteral("error"));
    }
    warnings_before = warnings;
    // The create handler runs to its end on a small screen too: the start commands are enabled by the
    // rules, with the palatogram, two-channel and palatogram-text items that go with them, and the
    // settings and the gain test, so that the recording rate and level can be set before the first
    // recording (the IPA file, palatograms and the NSP file wait for their handlers). "enabled" is what
    // the menu bar shows.
    const std::vector<int> rules = Ints(d, "ruleEnabled");
    EXPECT_EQ(rules,
              (std::vector<int>{kOpenSound, kExit, kSettings, kHelp, kStartAutoStop, kAbout, kStartManualStop,
                                kOpenPalatogramFile, kOpenIpaFile, kPalatogramIndex, kPalatogramIntroduction,
                                kGainTest, kOpenTwoChannelWav, kStartTwoChannel, kOpenTwoChannelNsp}));
    EXPECT_EQ(Ints(d, "enabled"),
              (std::vector<int>{kOpenSound, kExit, kSettings, kHelp, kStartAutoStop, kAbout, kStartManualStop,
                                kOpenIpaFile, kPalatogramIndex, kPalatogramIntroduction, kGainTest, kOpenTwoChannelWav,
                                kStartTwoChannel}));
    EXPECT_EQ(Ints(d, "checked"), (std::vector<int>{kHintToggle}));
  }
}

TEST(StartScreen, ScreenSizeComesFromTheEnvironmentOrTheOption) {
  Session s;
  ASSERT_EQ(s.Run("dump a.json\n", {}, {{"VOXTREL_SCREEN", "1024x768"}}).exit_code, 0);
  EXPECT_EQ(Int(s.Dump("a.json"), "ClientHeight"), 660);
  // The option wins over the environment.
  ASSERT_EQ(s.Run("dump b.json\n", {"--screen", "1100x900"}, {{"VOXTREL_SCREEN", "1024x768"}}).exit_code, 0);
  EXPECT_EQ(Int(s.Dump("b.json"), "ClientWidth"), 1080);
  EXPECT_EQ(Int(s.Dump("b.json"), "ClientHeight"), 800);
  EXPECT_EQ(s.Run("dump c.json\n", {"--screen", "wide"}, {{"VOXTREL_SCREEN", "1024x768"}}).exit_code, 1);
}

// Bounding box of the pixels of one colour.
struct Box {
  int l = 1 << 20, t = 1 << 20, r = -1, b = -1;
  int count = 0;
};
Box Find(const QImage& image, QRgb colour) {
  Box box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) {
        box.l = std::min(box.l, x);
        box.t = std::min(box.t, y);
        box.r = std::max(box.r, x);
        box.b = std::max(box.b, y);
        ++box.count;
      }
    }
  }
  return box;
}

TEST(StartScreen, PictureAndTitlesAtTheirPlaces) {
  Session s;
  ScriptResult r = s.Run("save-image main start.png\ndump d.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QImage image = s.Image("start.png");
  ASSERT_EQ(image.size(), QSize(1280, 800));  // (ClientWidth + 20) × ClientHeight
  EXPECT_EQ(s.Dump("d.json").value("title").toString(), QStringLiteral("Voxtrel(沃克斯特)"));

  // The start picture at (1280 / 2 − 50, 60), pixel for pixel.
  DibPicture picture;
  ASSERT_TRUE(picture.LoadBmp(std::string(VOXTREL_SOURCE_DIR) + "/resources", "voxtrel1.bmp"));
  const std::vector<uint8_t> rgb = picture.ToRgbTopDown();
  int mismatches = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const uint8_t* p = &rgb[(y * picture.width() + x) * 3];
      if ((image.pixel(590 + x, 60 + y) & 0xffffff) != (qRgb(p[0], p[1], p[2]) & 0xffffffu)) ++mismatches;
    }
  }
  EXPECT_EQ(mismatches, 0);

  // The three titles start at their reference points: "Voxtrel" red at (440, 140), the Chinese name
  // RGB(100, 0, 255) at (420, 210), "2.0 版" RGB(200, 0, 100) at (580, 260).
  const struct {
    QRgb colour;
    int x, y, min_height;
  } titles[] = {{qRgb(255, 0, 0), 440, 140, 30}, {qRgb(100, 0, 255), 420, 210, 20}, {qRgb(200, 0, 100), 580, 260, 12}};
  for (const auto& t : titles) {
    const Box box = Find(image, t.colour);
    ASSERT_GT(box.count, 50) << t.x;
    EXPECT_GE(box.l, t.x);
    EXPECT_LE(box.l, t.x + 8);
    EXPECT_GE(box.t, t.y);
    EXPECT_LE(box.t, t.y + 16);
    EXPECT_GE(box.b - box.t, t.min_height);
  }
}

TEST(StartScreen, MissingStartPictureLeavesTheTexts) {
  Session s;
  const std::string data = s.Path("data");
  std::filesystem::create_directories(data + "/menu");
  std::filesystem::copy_file(std::string(VOXTREL_SOURCE_DIR) + "/resources/menu/voxtrel.menu", data + "/menu/voxtrel.menu");
  ScriptResult r = s.Run("save-image main start.png\ndump d.json\n", {}, {{"VOXTREL_DATA_DIR", data}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QImage image = s.Image("start.png");
  EXPECT_EQ(NonWhite(image, 590, 60, 690, 132), 0);
  EXPECT_GT(Find(image, qRgb(255, 0, 0)).count, 50);
  EXPECT_TRUE(s.Dump("d.json").value("messages").toArray().isEmpty());
}

}  // namespace
}  // namespace voxtrel::testing
