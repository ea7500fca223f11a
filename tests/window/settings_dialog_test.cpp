// The settings dialog's controls: the arrows of the loudness field, typed values, the rate buttons and the
// rate remembered for a rate without a button.
#include "window/settings_dialog.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "../platform/gui_fixture.h"

namespace voxtrel {
namespace {

class SettingsDialogTest : public GuiTest {};

SettingsValues At(int32_t rate, int16_t percent) { return {rate, 1, percent, {}}; }

TEST_F(SettingsDialogTest, ArrowsMoveThePercentageByTheSteps) {
  const struct {
    int16_t from;
    const char* operations;
    const char* shown;
  } cases[] = {
      {100, "up", "110"},     {150, "up", "160"},     {160, "up", "170"},   {500, "up", "550"},
      {1000, "up", "1000"},   {990, "up", "1000"},    {100, "down", "90"},  {60, "down", "55"},
      {10, "down", "10"},     {200, "down", "180"},   {100, "up up down", "110"},
  };
  for (const auto& c : cases) {
    int remembered = 0;
    SettingsDialog dialog(nullptr, At(11025, c.from), &remembered);
    std::string error;
    EXPECT_TRUE(dialog.ApplyScript(c.operations, &error)) << error;
    EXPECT_EQ(dialog.ShownPercent(), c.shown) << c.from << " " << c.operations;
    EXPECT_EQ(std::to_string(dialog.Working().start_level_percent), c.shown);
  }
}

TEST_F(SettingsDialogTest, TheScrollBarsArrowsAreTheSameSteps) {
  int remembered = 0;
  SettingsDialog dialog(nullptr, At(11025, 100), &remembered);
  QScrollBar* arrows = dialog.findChild<QScrollBar*>("c1046");
  ASSERT_NE(arrows, nullptr);
  arrows->triggerAction(QAbstractSlider::SliderSingleStepSub);  // the upper arrow
  arrows->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(dialog.ShownPercent(), "120");
  arrows->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(dialog.ShownPercent(), "110");
}

TEST_F(SettingsDialogTest, TypedValuesAreHeldToTheRangeAndTextIsIgnored) {
  const struct {
    const char* typed;
    int16_t held;
  } cases[] = {{"400", 400}, {"5000", 1000}, {"3", 10}, {"-20", 10}, {"abc", 250}, {"", 250}};
  for (const auto& c : cases) {
    int remembered = 0;
    SettingsDialog dialog(nullptr, At(11025, 250), &remembered);
    dialog.TypePercent(c.typed);
    EXPECT_EQ(dialog.Working().start_level_percent, c.held) << c.typed;
    EXPECT_EQ(dialog.ShownPercent(), std::to_string(c.held));
  }
}

TEST_F(SettingsDialogTest, RateButtonsAndTheRememberedButton) {
  int remembered = 0;
  {
    SettingsDialog dialog(nullptr, At(16000, 100), &remembered);
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("c283")->isChecked());
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("c285")->isChecked());
    dialog.findChild<QRadioButton*>("c284")->click();
    dialog.findChild<QRadioButton*>("c286")->click();
    EXPECT_EQ(dialog.Working().sample_rate, 22050);
    EXPECT_EQ(dialog.Working().spectrogram_style, 0);
  }
  EXPECT_EQ(remembered, 284);
  // A rate without a button shows the button of the previous opening and keeps the rate until one is chosen.
  SettingsDialog dialog(nullptr, At(44100, 100), &remembered);
  EXPECT_TRUE(dialog.findChild<QRadioButton*>("c284")->isChecked());
  EXPECT_EQ(dialog.Working().sample_rate, 44100);
  int none = 0;
  SettingsDialog first(nullptr, At(44100, 100), &none);
  for (const char* id : {"c280", "c282", "c283", "c284"}) EXPECT_FALSE(first.findChild<QRadioButton*>(id)->isChecked());
}

TEST_F(SettingsDialogTest, ScriptEndsWithItsButtonAndRefusesUnknownWords) {
  int remembered = 0;
  SettingsDialog dialog(nullptr, At(11025, 100), &remembered);
  std::string error;
  EXPECT_FALSE(dialog.ApplyScript("282 cancel", &error));
  EXPECT_TRUE(error.empty());
  EXPECT_FALSE(dialog.ApplyScript("283 sideways ok", &error));
  EXPECT_NE(error.find("sideways"), std::string::npos);
  EXPECT_TRUE(dialog.ApplyScript("", &error));
}

}  // namespace
}  // namespace voxtrel
