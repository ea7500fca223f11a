// Opening an IPA file: what moves into the workspace, and what the user is told about the rest.
#include "workspace/label_commands.h"

#include <gtest/gtest.h>

#include <vector>

#include "labels/ipa_file.h"

namespace voxtrel {
namespace {

std::vector<int16_t> Ramp(int n) {
  std::vector<int16_t> s(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) s[static_cast<size_t>(i)] = static_cast<int16_t>(i % 3000 - 1500);
  return s;
}

TEST(OpenIpaFile, SignalItemsAndPitchReplaceWhatWasLoaded) {
  ResetWorkspace();
  Workspace& ws = TheWorkspace();
  ws.SampleCount = 50000;
  std::fill_n(ws.SignalBuffer.begin(), 50000, int16_t{700});
  ws.Labels.tiers[0].markers = {100};
  ws.Unsaved = true;
  ws.LastFileName = "/d/before.wav";
  const std::vector<labels::IpaItem> items = {{"ma", 2000}, {"\xA8\xA6", 9000}};
  const std::vector<float> pitch = {120.0f, 130.0f, 0.0f};
  const std::vector<uint8_t> bytes = labels::WriteIpaFile(11025, Ramp(20000), items, pitch);
  const WorkspaceChange c = OpenIpaFile(ws, "/d/ma.ipa", bytes);
  EXPECT_TRUE(c.messages.empty());
  EXPECT_EQ(c.title, "Voxtrel(沃克斯特) -- /d/ma.ipa");
  EXPECT_TRUE(c.analyze_view);
  EXPECT_FALSE(c.menu.empty());
  EXPECT_EQ(ws.SampleCount, 20000);
  EXPECT_EQ(ws.SampleRate, 11025);
  EXPECT_EQ(ws.SignalBuffer[19999], Ramp(20000)[19999]);
  EXPECT_EQ(ws.SignalBuffer[20000], 0);  // the old signal's tail is gone
  EXPECT_EQ(ws.SignalBuffer[49999], 0);
  EXPECT_EQ(ws.IpaItems, items);
  EXPECT_EQ(ws.IpaTextShown, 1);
  EXPECT_EQ(ws.CurrentFileName, "/d/ma.ipa");
  EXPECT_EQ(ws.LastFileName, "");  // a save asks for a name, never writes over the previous file
  EXPECT_FALSE(ws.Labels.AnyMarker());
  EXPECT_FALSE(ws.Unsaved);
  EXPECT_EQ(ws.PitchLoaded, 1);
  EXPECT_EQ(ws.PitchCurve[1], 130.0f);
  EXPECT_EQ(ws.PitchCurve[3], PitchNotComputed);
  EXPECT_EQ(ws.PitchCurveBackup[0], 0.0f);

  // Without a trailer the pitch curve is all "not computed".
  OpenIpaFile(ws, "/d/b.ipa", labels::WriteIpaFile(11025, Ramp(20000), items, {}));
  EXPECT_EQ(ws.PitchLoaded, 0);
  EXPECT_EQ(ws.PitchCurve[1], PitchNotComputed);
}

TEST(OpenIpaFile, RefusalsLeaveTheWorkspaceAndPartsNotTakenAreTold) {
  ResetWorkspace();
  Workspace& ws = TheWorkspace();
  ws.SampleCount = 500;
  ws.CurrentFileName = "/d/a.wav";
  const std::vector<uint8_t> not_riff = {'R', 'I', 'F', 'X', 0, 0, 0, 0};
  const WorkspaceChange silent = OpenIpaFile(ws, "/d/x.ipa", not_riff);
  EXPECT_TRUE(silent.messages.empty());
  EXPECT_TRUE(silent.menu.empty());
  EXPECT_FALSE(silent.title);
  EXPECT_FALSE(silent.analyze_view);
  std::vector<uint8_t> bad_rate = labels::WriteIpaFile(11025, Ramp(100), {}, {});
  std::fill_n(bad_rate.begin() + 24, 4, uint8_t{0});
  const WorkspaceChange refused = OpenIpaFile(ws, "/d/x.ipa", bad_rate);
  ASSERT_EQ(refused.messages.size(), 1u);
  EXPECT_TRUE(refused.messages[0].error_icon);
  EXPECT_EQ(ws.SampleCount, 500);
  EXPECT_EQ(ws.CurrentFileName, "/d/a.wav");

  // A file cut inside its last item keeps the whole ones and says so.
  std::vector<uint8_t> cut = labels::WriteIpaFile(11025, Ramp(100), std::vector<labels::IpaItem>{{"a", 10}, {"b", 20}}, {});
  cut.resize(cut.size() - 5);
  const WorkspaceChange told = OpenIpaFile(ws, "/d/c.ipa", cut);
  ASSERT_EQ(told.messages.size(), 1u);
  EXPECT_EQ(told.messages[0].text, kIpaItemCut);
  EXPECT_EQ(ws.IpaItems.size(), 1u);
}

}  // namespace
}  // namespace voxtrel
