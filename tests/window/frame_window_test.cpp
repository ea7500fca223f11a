// The frame window: one instance, the voiced question of the two-frame comparison, and the LTA computed in
// steps with its two buttons (save, and compare with a saved file of the same or another rate).
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <vector>

#include "../dsp/test_signals.h"
#include "../platform/gui_fixture.h"
#include "dsp/fft.h"
#include "platform/dialogs.h"
#include "window/frame_window.h"

namespace voxtrel {
namespace {

class FrameWindowTest : public GuiTest {
 protected:
  void TearDown() override {
    CloseFrameWindow();
    GuiTest::TearDown();
  }
  ScriptedDialogs dialogs;
};

std::vector<int16_t> Noise(int count, int rate_seed) {
  const auto n = testing::WhiteNoise(count, static_cast<unsigned>(rate_seed));
  std::vector<int16_t> s(n.size());
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(std::clamp(n[i] * 2000, -30000.0, 30000.0));
  return s;
}

TEST_F(FrameWindowTest, OneInstanceAndTheVoicedQuestionOfTheComparison) {
  InitSpectralTables();
  FrameWindow* first = OpenFrameWindow(frame::FrameWindowMode::kFrameParameters, dialogs);
  FrameWindow* second = OpenFrameWindow(frame::FrameWindowMode::kTwoFrames, dialogs);
  EXPECT_EQ(CurrentFrameWindow(), second);
  (void)first;
  EXPECT_EQ(second->windowTitle().toStdString(), frame::kFrameWindowTitle);
  const auto s = testing::Vowel(16000, 16000, 80, {{700, 80}, {1200, 90}, {2600, 120}}, 12000);
  dialogs.QueueButton(DialogAnswer::kNo);
  second->ShowTwoFrames({s, 16000, 4000, 9000, true, 6000});
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0].text, "是浊音(YES)?清音(NO)?");
  // Unvoiced: 256 columns, the frame's right edge at x = 356.
  EXPECT_EQ(second->surface().pixel(356, 100) & 0xFFFFFF, 0u);
  CloseFrameWindow();
  EXPECT_EQ(CurrentFrameWindow(), nullptr);
}

TEST_F(FrameWindowTest, LtaGrowsInStepsThenSavesAndCompares) {
  InitSpectralTables();
  const auto s = Noise(16000 * 13, 4);
  FrameWindow* w = OpenFrameWindow(frame::FrameWindowMode::kComputeLta, dialogs);
  w->ComputeLta({s, 16000, 0, 16000 * 12});
  QApplication::processEvents();  // one step: the window answers while the LTA grows
  EXPECT_EQ(w->mode(), frame::FrameWindowMode::kComputeLta);
  EXPECT_FALSE(w->LtaReady());
  w->FinishLta();
  ASSERT_TRUE(w->LtaReady());
  EXPECT_EQ(w->mode(), frame::FrameWindowMode::kShowLtaPicture);

  const auto dir = std::filesystem::temp_directory_path() / "voxtrel_frame_window";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "mine").string();
  dialogs.QueueFile(path);
  w->Click(150, 180);  // 保存此LTA谱
  ASSERT_TRUE(frame::LoadLtaFile(path + ".lta"));
  EXPECT_EQ(frame::LoadLtaFile(path + ".lta")->values, w->CurrentLta());

  dialogs.QueueFile(path + ".lta");
  w->Click(450, 180);  // LTA谱比较 with itself: the zero line, and no message
  EXPECT_TRUE(dialogs.messages().empty());
  // Another rate is refused before anything red is drawn.
  frame::LtaFile other{w->CurrentLta(), 11025};
  ASSERT_TRUE(frame::SaveLtaFile((dir / "other.lta").string(), other));
  dialogs.QueueFile((dir / "other.lta").string());
  w->Click(450, 180);
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0].text, "采样频率不一致，不能比较！");
  bool red = false;
  for (int x = 101; x < 356 && !red; ++x)
    for (int y = 21; y < 150 && !red; ++y) red = (w->surface().pixel(x, y) & 0xFFFFFF) == 0xC80000;
  EXPECT_FALSE(red);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace voxtrel
