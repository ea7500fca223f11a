/*
 * Checks which menu commands can be chosen as a program session moves from start to loading,
 * marking, recording, playback and editing. The rule functions turn facts about an event into a
 * list of menu changes, and a MenuState built from the shipped table takes those lists one after
 * another through Apply. What a command shows therefore depends on the order of events, and
 * several tests first enable an item so that a later rule can be seen taking it away.
 * FilterCommand works apart from this state: it decides from the mode and the command alone.
 */
#include "workspace/menu_rules.h"

#include <gtest/gtest.h>

#include "shipped_menu_table.h"
#include "workspace/built_commands.h"
#include "workspace/command_codes.h"
#include "workspace/workspace.h"

namespace voxtrel {
namespace {

// Starts from the start state and applies the rule for an opened file, so what the start state
// enabled is still there unless that rule changes it. The count is in samples, not seconds: three
// seconds at 16,000 Hz is passed as 48,000.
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

// Keeps the order of EnabledCodes, because the caller compares whole vectors and a different order
// would fail as surely as a missing code.
std::vector<CommandCode> Effective(const MenuState& state) {
  std::vector<CommandCode> codes;
  for (CommandCode code : state.EnabledCodes()) {
    if (IsBuilt(code)) codes.push_back(code);
  }
  return codes;
}

// Both lists are exact, so enabling one more command at start fails here. The first has 15 codes
// and the second 13: kOpenPalatogramFile and kOpenTwoChannelNsp are enabled in the state but
// dropped by IsBuilt.
TEST(MenuRules, StartStateIsTheStartCommandsAndTheirSiblings) {
  const MenuState state = StartMenuState(ShippedTable());
  EXPECT_EQ(
      state.EnabledCodes(),
      (std::vector<CommandCode>{kOpenSound, kExit, kSettings, kHelp, kStartAutoStop, kAbout, kStartManualStop,
                                kOpenPalatogramFile, kOpenIpaFile, kPalatogramIndex, kPalatogramIntroduction,
                                kGainTest, kOpenTwoChannelWav, kStartTwoChannel, kOpenTwoChannelNsp}));
  EXPECT_EQ(state.CheckedCodes(), (std::vector<CommandCode>{kHintToggle}));
  // What the user can choose: of those, the ones this build carries out. The settings and the gain test
  // are there so that the recording rate and level can be set before the first recording.
  EXPECT_EQ(Effective(state),
            (std::vector<CommandCode>{kOpenSound, kExit, kSettings, kHelp, kStartAutoStop, kAbout, kStartManualStop,
                                      kOpenIpaFile, kPalatogramIndex, kPalatogramIntroduction, kGainTest,
                                      kOpenTwoChannelWav, kStartTwoChannel}));
}

// A built command without an entry in the shipped table could not be reached from the menu, so
// Find must return an entry for each of them.
TEST(MenuRules, BuiltCommandsAreMenuCommands) {
  const CommandTable table = ShippedTable();
  for (CommandCode code : BuiltCommands()) EXPECT_NE(table.Find(code), nullptr) << code;
  EXPECT_FALSE(IsBuilt(kArticulation));
  EXPECT_TRUE(IsBuilt(kGoToPlace));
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
    // A fresh state for each case keeps items enabled by an earlier length or rate from leaking
    // into the next one.
    MenuState state = LoadedState(c.rate, 10 * c.rate);
    state.Apply(TopBandMarkRule(c.length, c.rate));
    EXPECT_EQ(state.IsEnabled(kPlayRange), c.play) << c.length << " " << c.rate;
    EXPECT_EQ(state.IsEnabled(kPlayReverse), c.play);
    EXPECT_EQ(state.IsEnabled(kSavePitchData), c.pitch_save);
    EXPECT_EQ(state.IsEnabled(kSaveFormantData), c.vowel);
    EXPECT_EQ(state.IsEnabled(kVowelSegmentChart), c.vowel);
    EXPECT_EQ(state.IsEnabled(kGlottalWave), c.vowel);
    EXPECT_EQ(state.IsEnabled(kFilterRange), c.filter);
  }
}

TEST(MenuRules, HighRateFileLeavesFrameAndVowelChartItemsGrayed) {
  const CommandTable table = ShippedTable();
  MenuState state = LoadedState(44100, 44100 * 3);
  // The 5000-sample range is well over the 501 needed, so the items still grayed below are held
  // back by the rate and not by a missing selection.
  state.Apply(TopBandMarkRule(5000, 44100));
  EXPECT_FALSE(state.IsEnabled(kFrameParameters));
  EXPECT_FALSE(state.IsEnabled(kCompareFrames));
  EXPECT_FALSE(state.IsEnabled(kEnterPitchStatistics));
  // The menu is picked by its position in the table, so reordering the menus would make this loop
  // test another one.
  for (const CommandEntry& item : table.menus[4].items) {  // 元音图
    EXPECT_FALSE(state.IsEnabled(item.code)) << item.code;
  }
  EXPECT_TRUE(state.IsEnabled(kFastPitch));
  EXPECT_TRUE(state.IsEnabled(kRepeatPitch));

  MenuState low = LoadedState(16000, 16000 * 3);
  EXPECT_TRUE(low.IsEnabled(kFrameParameters));
  EXPECT_TRUE(low.IsEnabled(kAddVowelPointByHand));
  // The mean vowels and the statistics display come with the point chart; undo and save wait for a point.
  EXPECT_TRUE(low.IsEnabled(kLoadMeanVowels));
  EXPECT_TRUE(low.IsEnabled(kShowVowelStatistics));
  EXPECT_FALSE(low.IsEnabled(kUndoVowelPoint));
  EXPECT_FALSE(low.IsEnabled(kSaveVowelChart));
  EXPECT_FALSE(low.IsEnabled(kForwardToMark));  // three seconds are too short to page through
  EXPECT_TRUE(LoadedState(16000, 16000 * 6).IsEnabled(kForwardToMark));
}

TEST(MenuRules, TwoChannelItemsFollowTheLoadedChannels) {
  EXPECT_FALSE(LoadedState(11025, 50000).IsEnabled(kShowTwoChannel));
  const MenuState two = LoadedState(11025, 50000, true);
  EXPECT_TRUE(two.IsEnabled(kShowTwoChannel));
  EXPECT_TRUE(two.IsEnabled(kSaveTwoChannel));
  EXPECT_TRUE(two.IsEnabled(kSwapChannels));
  // The two-channel flag is not enough by itself: with no samples there is nothing to swap.
  EXPECT_FALSE(LoadedState(11025, 0, true).IsEnabled(kSwapChannels));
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
    // Puts a valid range of 4900 samples in first, which enables editing. A rule that merely left
    // items alone for a bad pair would then fail the second Apply's expectations, since the old
    // enabled state would remain.
    state.Apply(DetailMarkRule(100, 5000, 100, 5000, c.rate));
    state.Apply(DetailMarkRule(c.left, c.right, c.left, c.right, c.rate));
    EXPECT_EQ(state.IsEnabled(kCut), c.editing) << c.left << " " << c.right;
    EXPECT_EQ(state.IsEnabled(kAddDuration), c.editing);
    EXPECT_EQ(state.IsEnabled(kPlayRange), c.play);
    EXPECT_EQ(state.IsEnabled(kSynthesizePitch), c.synth);
  }
}

TEST(MenuRules, RecordingAndPlaybackTakeTheirSiblingsAlong) {
  MenuState state = LoadedState(11025, 100000);
  // Enables the range commands first, so that the vowel segment chart has something to lose when
  // recording starts.
  state.Apply(TopBandMarkRule(2000, 11025));
  state.Apply(RecordingStartRule());
  EXPECT_FALSE(state.IsEnabled(kStartAutoStop));
  EXPECT_FALSE(state.IsEnabled(kStartTwoChannel));
  EXPECT_FALSE(state.IsEnabled(kVowelSegmentChart));
  EXPECT_TRUE(state.IsEnabled(kStopRecording));
  state.Apply(RecordingEndRule());
  EXPECT_TRUE(state.IsEnabled(kStartAutoStop));
  EXPECT_TRUE(state.IsEnabled(kStartTwoChannel));
  EXPECT_TRUE(state.IsEnabled(kOpenTwoChannelWav));

  state.Apply(PlaybackStartRule());
  EXPECT_FALSE(state.IsEnabled(kStartTwoChannel));
  EXPECT_FALSE(state.IsEnabled(kFilterRange));
  // The end rule is given the marks because the range items come back only if there is still a
  // usable range; here it is 1000 samples long, above the 500-sample limit.
  PlaybackContext played;
  played.sel_start = 1000;
  played.sel_end = 2000;
  played.range_start = 1000;
  played.range_end = 2000;
  state.Apply(PlaybackEndRule(played));
  EXPECT_TRUE(state.IsEnabled(kStartTwoChannel));
  EXPECT_TRUE(state.IsEnabled(kGlottalWave));
  EXPECT_TRUE(state.IsEnabled(kFilterRange));

  // The glottal wave and the filter were enabled just above, so for these two the loop shows that
  // moving the view withdraws them.
  state.Apply(ViewMovedRule());
  for (CommandCode code : {kPlayRange, kSynthesizePitch, kPlayReverse, kSavePitchData, kSaveFormantData,
                           kFiveDegreePlot, kVowelSegmentChart, kGlottalWave, kFilterRange}) {
    EXPECT_FALSE(state.IsEnabled(code)) << code;
  }
}

TEST(MenuRules, EditingEvents) {
  MenuState state = LoadedState(11025, 100000);
  state.Apply(EditingRule(EditEvent::kSelectAll, {}));
  EXPECT_TRUE(state.IsEnabled(kCut));
  EXPECT_TRUE(state.IsEnabled(kClearSelection));
  // The events build on one state: the cut follows a select-all, and the undo below needs the cut
  // to have enabled it.
  state.Apply(EditingRule(EditEvent::kCut, {}));
  EXPECT_FALSE(state.IsEnabled(kCut));
  EXPECT_FALSE(state.IsEnabled(kClearSelection));
  EXPECT_TRUE(state.IsEnabled(kPaste));
  EXPECT_TRUE(state.IsEnabled(kUndoEdit));
  state.Apply(EditingRule(EditEvent::kUndo, {}));
  EXPECT_FALSE(state.IsEnabled(kUndoEdit));
  // A converted signal longer than one screen cannot be saved under its old name.
  state.Apply(EditingRule(EditEvent::kRateConversion, {138915, 11025, 1260}));
  EXPECT_TRUE(state.IsEnabled(kSaveSound));
  // The limit is the full client width at 100 columns a second: 1260 · 11025 / 100 = 138,915
  // samples. Exactly that many can still be saved, one more cannot.
  state.Apply(EditingRule(EditEvent::kRateConversion, {138916, 11025, 1260}));
  EXPECT_FALSE(state.IsEnabled(kSaveSound));
  EXPECT_EQ(AreaChosenRule(), (MenuChanges{{kCopyArea, true}}));
}

// While recording, the stop command passes and even exit is ignored. During whole playback another
// command refreshes the playback instead of being carried out, and once recording has ended
// commands pass again.
TEST(MenuRules, RecordingAndWholePlaybackFilterCommands) {
  EXPECT_EQ(FilterCommand(mode::Recording, kStopRecording), CommandFilter::kCarryOut);
  EXPECT_EQ(FilterCommand(mode::Recording, kExit), CommandFilter::kIgnore);
  EXPECT_EQ(FilterCommand(mode::PlayAll, kStopPlaying), CommandFilter::kCarryOut);  // the enabled stop stops
  EXPECT_EQ(FilterCommand(mode::PlayAll, kFastPitch), CommandFilter::kRefreshPlayback);
  EXPECT_EQ(FilterCommand(mode::Waveform, kFastPitch), CommandFilter::kCarryOut);
  EXPECT_EQ(FilterCommand(mode::RecordingEnded, kStopPlaying), CommandFilter::kCarryOut);
}

}  // namespace
}  // namespace voxtrel
