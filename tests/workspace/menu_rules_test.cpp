#include "workspace/menu_rules.h"

#include <gtest/gtest.h>

#include "workspace/built_commands.h"
#include "workspace/workspace.h"
#include "shipped_menu_table.h"

namespace voxtrel {
namespace {

MenuState LoadedState(int rate, int count, bool two_channel = false) {
  MenuState state = StartMenuState(ShippedTable());
  LoadedSignalFacts facts;
  facts.sample_rate = rate;
  facts.sample_count = count;
  facts.signal_capacity = SignalCapacity;
  facts.after_file_open = true;
  facts.two_channel_loaded = two_channel;
  state.Apply(LoadedSignalRule(facts));
  return state;
}

std::vector<CommandCode> Effective(const MenuState& state) {
  std::vector<CommandCode> codes;
  for (CommandCode code : state.EnabledCodes()) {
    if (IsBuilt(code)) codes.push_back(code);
  }
  return codes;
}

TEST(MenuRules, StartStateIsTheStartCommandsAndTheirSiblings) {
  const MenuState state = StartMenuState(ShippedTable());
  EXPECT_EQ(state.EnabledCodes(), (std::vector<CommandCode>{110, 140, 270, 272, 40008, 40022, 40060, 40078, 40083,
                                                           40084, 40110, 40112, 40116}));
  EXPECT_EQ(state.CheckedCodes(), (std::vector<CommandCode>{40021}));
  // What the user can choose: of those, the ones this build carries out.
  EXPECT_EQ(Effective(state), (std::vector<CommandCode>{110, 140, 270, 272, 40008, 40022, 40083, 40084, 40112}));
}

TEST(MenuRules, BuiltCommandsAreMenuCommands) {
  const CommandTable table = ShippedTable();
  for (CommandCode code : BuiltCommands()) EXPECT_NE(table.Find(code), nullptr) << code;
  EXPECT_FALSE(IsBuilt(212));
  EXPECT_TRUE(IsBuilt(40027));
}

TEST(MenuRules, TopBandRangeOf501SamplesOffersTheRangeCommands) {
  struct Case {
    int32_t length;
    int rate;
    bool play, pitch_save, vowel, filter;
  } cases[] = {
      {500, 11025, false, false, false, false},
      {501, 11025, true, true, true, true},
      {501, 44100, true, false, false, true},  // the filter works at any rate
      {-20, 11025, false, false, false, false},
  };
  for (const Case& c : cases) {
    MenuState state = LoadedState(c.rate, 10 * c.rate);
    state.Apply(TopBandMarkRule(c.length, c.rate));
    EXPECT_EQ(state.IsEnabled(160), c.play) << c.length << " " << c.rate;
    EXPECT_EQ(state.IsEnabled(40024), c.play);
    EXPECT_EQ(state.IsEnabled(40050), c.pitch_save);
    EXPECT_EQ(state.IsEnabled(40068), c.vowel);
    EXPECT_EQ(state.IsEnabled(40056), c.vowel);
    EXPECT_EQ(state.IsEnabled(40067), c.vowel);
    EXPECT_EQ(state.IsEnabled(40115), c.filter);
  }
}

TEST(MenuRules, HighRateFileLeavesFrameAndVowelChartItemsGrayed) {
  const CommandTable table = ShippedTable();
  MenuState state = LoadedState(44100, 44100 * 3);
  state.Apply(TopBandMarkRule(5000, 44100));
  EXPECT_FALSE(state.IsEnabled(212));
  EXPECT_FALSE(state.IsEnabled(40089));
  EXPECT_FALSE(state.IsEnabled(40029));
  for (const CommandEntry& item : table.menus[4].items) {  // 元音图
    EXPECT_FALSE(state.IsEnabled(item.code)) << item.code;
  }
  EXPECT_TRUE(state.IsEnabled(220));
  EXPECT_TRUE(state.IsEnabled(40103));

  MenuState low = LoadedState(16000, 16000 * 3);
  EXPECT_TRUE(low.IsEnabled(212));
  EXPECT_TRUE(low.IsEnabled(40062));
  EXPECT_FALSE(low.IsEnabled(40013));  // three seconds are too short to page through
  EXPECT_TRUE(LoadedState(16000, 16000 * 6).IsEnabled(40013));
}

TEST(MenuRules, TwoChannelItemsFollowTheLoadedChannels) {
  EXPECT_FALSE(LoadedState(11025, 50000).IsEnabled(40111));
  const MenuState two = LoadedState(11025, 50000, true);
  EXPECT_TRUE(two.IsEnabled(40111));
  EXPECT_TRUE(two.IsEnabled(40113));
  EXPECT_TRUE(two.IsEnabled(40114));
  EXPECT_FALSE(LoadedState(11025, 0, true).IsEnabled(40114));
}

TEST(MenuRules, DetailMarksEnableEditingOnlyForAnOrderedPair) {
  struct Case {
    int32_t left, right;
    int rate;
    bool editing, play, synth;
  } cases[] = {
      {100, 151, 11025, true, true, true},
      {100, 150, 11025, true, false, false},   // 50 samples cannot be played
      {100, 5000, 44100, true, true, false},   // synthesis needs a low rate
      {500, 200, 11025, false, false, false},  // marks the wrong way round take editing away again
      {-1000, 5000, 11025, false, false, false},  // an unset mark is no range
  };
  for (const Case& c : cases) {
    MenuState state = LoadedState(c.rate, 100000);
    state.Apply(DetailMarkRule(100, 5000, 100, 5000, c.rate));
    state.Apply(DetailMarkRule(c.left, c.right, c.left, c.right, c.rate));
    EXPECT_EQ(state.IsEnabled(40001), c.editing) << c.left << " " << c.right;
    EXPECT_EQ(state.IsEnabled(40074), c.editing);
    EXPECT_EQ(state.IsEnabled(160), c.play);
    EXPECT_EQ(state.IsEnabled(40081), c.synth);
  }
}

TEST(MenuRules, RecordingAndPlaybackTakeTheirSiblingsAlong) {
  MenuState state = LoadedState(11025, 100000);
  state.Apply(TopBandMarkRule(2000, 11025));
  state.Apply(RecordingStartRule());
  EXPECT_FALSE(state.IsEnabled(272));
  EXPECT_FALSE(state.IsEnabled(40112));
  EXPECT_FALSE(state.IsEnabled(40056));
  EXPECT_TRUE(state.IsEnabled(274));
  state.Apply(RecordingEndRule());
  EXPECT_TRUE(state.IsEnabled(272));
  EXPECT_TRUE(state.IsEnabled(40112));
  EXPECT_TRUE(state.IsEnabled(40110));

  state.Apply(PlaybackStartRule());
  EXPECT_FALSE(state.IsEnabled(40112));
  EXPECT_FALSE(state.IsEnabled(40115));
  PlaybackContext played;
  played.sel_start = 1000;
  played.sel_end = 2000;
  played.range_start = 1000;
  played.range_end = 2000;
  state.Apply(PlaybackEndRule(played));
  EXPECT_TRUE(state.IsEnabled(40112));
  EXPECT_TRUE(state.IsEnabled(40067));
  EXPECT_TRUE(state.IsEnabled(40115));

  state.Apply(ViewMovedRule());
  for (CommandCode code : {160, 40081, 40024, 40050, 40068, 40052, 40056, 40067, 40115}) {
    EXPECT_FALSE(state.IsEnabled(code)) << code;
  }
}

TEST(MenuRules, EditingEvents) {
  MenuState state = LoadedState(11025, 100000);
  state.Apply(EditingRule(EditEvent::kSelectAll, {}));
  EXPECT_TRUE(state.IsEnabled(40001));
  EXPECT_TRUE(state.IsEnabled(40004));
  state.Apply(EditingRule(EditEvent::kCut, {}));
  EXPECT_FALSE(state.IsEnabled(40001));
  EXPECT_FALSE(state.IsEnabled(40004));
  EXPECT_TRUE(state.IsEnabled(40003));
  EXPECT_TRUE(state.IsEnabled(40036));
  state.Apply(EditingRule(EditEvent::kUndo, {}));
  EXPECT_FALSE(state.IsEnabled(40036));
  // A converted signal longer than one screen cannot be saved under its old name.
  state.Apply(EditingRule(EditEvent::kRateConversion, {138915, 11025, 1260}));
  EXPECT_TRUE(state.IsEnabled(120));
  state.Apply(EditingRule(EditEvent::kRateConversion, {138916, 11025, 1260}));
  EXPECT_FALSE(state.IsEnabled(120));
  EXPECT_EQ(AreaChosenRule(), (MenuChanges{{40015, true}}));
}

TEST(MenuRules, RecordingAndWholePlaybackFilterCommands) {
  EXPECT_EQ(FilterCommand(mode::Recording, 274), CommandFilter::kCarryOut);
  EXPECT_EQ(FilterCommand(mode::Recording, 140), CommandFilter::kIgnore);
  EXPECT_EQ(FilterCommand(mode::PlayAll, 40025), CommandFilter::kIgnore);
  EXPECT_EQ(FilterCommand(mode::PlayAll, 220), CommandFilter::kRefreshPlayback);
  EXPECT_EQ(FilterCommand(mode::Waveform, 220), CommandFilter::kCarryOut);
  EXPECT_EQ(FilterCommand(mode::RecordingEnded, 40025), CommandFilter::kCarryOut);
}

}  // namespace
}  // namespace voxtrel
