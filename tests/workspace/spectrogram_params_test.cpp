// What a spectrogram command hands its window: the settings as one value, nothing left behind but the
// style the filter bank forces.
#include <gtest/gtest.h>

#include "workspace/spectrum_settings.h"

namespace voxtrel {
namespace {

TEST(SpectrogramParams, CommandsGiveTheirSettingsAsAValue) {
  ResetWorkspace();
  Workspace& ws = TheWorkspace();
  ws.SampleRate = 16000;
  ws.SpectrogramStyle = kWaterfallStyle;

  const std::optional<SpectrogramParams> wide = SpectrogramCommandParams(ws, kWideBandSpectrogram, 60);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->mode, 11);
  EXPECT_EQ(wide->frame_length, 45);
  EXPECT_DOUBLE_EQ(wide->gain, 4.7);
  EXPECT_EQ(wide->style, kWaterfallStyle);
  EXPECT_GT(wide->window[22], 0.0);  // the sine window of 45 samples was built
  EXPECT_EQ(wide->window[45], 0.0);

  const std::optional<SpectrogramParams> filter = SpectrogramCommandParams(ws, kFilterBankSpectrogram, 60);
  ASSERT_TRUE(filter);
  EXPECT_EQ(filter->style, kGreyScaleStyle);
  EXPECT_EQ(ws.SpectrogramStyle, kGreyScaleStyle);  // the style stays chosen for the next spectrogram
  EXPECT_EQ(filter->frame_length, 16000 / 250);

  EXPECT_FALSE(SpectrogramCommandParams(ws, kCorrectPitchNarrowBand, 60));  // in the table, not a spectrogram
  EXPECT_FALSE(SpectrogramCommandParams(ws, kOpenSound, 60));
}

}  // namespace
}  // namespace voxtrel
