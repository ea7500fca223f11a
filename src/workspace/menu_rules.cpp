#include "workspace/menu_rules.h"

#include <initializer_list>

#include "audio/wave_player.h"
#include "workspace/command_codes.h"
#include "workspace/workspace.h"

namespace voxtrel {
namespace {

// Items that follow the one they are listed with.
constexpr std::initializer_list<CommandCode> kOpenSiblings = {kOpenPalatogramFile, kOpenTwoChannelWav,
                                                              kOpenTwoChannelNsp};  // with 110
constexpr std::initializer_list<CommandCode> kTwoChannelItems = {kShowTwoChannel, kSaveTwoChannel,
                                                                 kSwapChannels};
constexpr std::initializer_list<CommandCode> kVowelRangeItems = {kVowelSegmentChart,
                                                                 kGlottalWave};  // with 40068

constexpr std::initializer_list<CommandCode> kEditingItems = {
    kCut, kSaveSegment, kCopy, kClearSelection, kAmplify, kAttenuate, kAddDuration};

void Put(MenuChanges& changes, std::initializer_list<CommandCode> codes, bool enabled) {
  for (CommandCode code : codes) changes.push_back({code, enabled});
}
void Put(MenuChanges& changes, CommandCode code, bool enabled) { changes.push_back({code, enabled}); }

bool LowRate(int sample_rate) { return sample_rate < kHighRateLimit; }

// The items that go with 40068 whenever it is grayed.
void GrayWith40068(MenuChanges& changes) {
  Put(changes, kVowelRangeItems, false);
  Put(changes, kFilterRange, false);
}

// The same after a change that sets 40068 by the top-band range: length and rate.
void SetWith40068(MenuChanges& changes, int32_t length, int sample_rate) {
  const bool long_enough = length >= kMinTopBandRange;
  Put(changes, kVowelRangeItems, long_enough && LowRate(sample_rate));
  Put(changes, kFilterRange, long_enough);
}

}  // namespace

CommandFilter FilterCommand(int16_t analysis_mode, CommandCode code) {
  if (analysis_mode == mode::Recording) return code == kStopRecording ? CommandFilter::kCarryOut : CommandFilter::kIgnore;
  // The stop item is enabled while the whole signal plays, so it stops the playback as the key T does.
  if (analysis_mode == mode::PlayAll) {
    return code == kStopPlaying ? CommandFilter::kCarryOut : CommandFilter::kRefreshPlayback;
  }
  return CommandFilter::kCarryOut;
}

MenuState StartMenuState(const CommandTable& table) {
  MenuState state(table);
  ApplyCreateHandlerState(table, state);
  state.Enable(kOpenSiblings);
  state.Enable(kStartTwoChannel);
  // Recording is the way in, so its rate and level can be set, and the level tested, before anything is
  // recorded.
  state.Enable({kSettings, kGainTest});
  state.Enable(
      {kPalatogramIndex, kPalatogramIntroduction});  // the palatogram database texts ship with the program
  return state;
}

MenuChanges LoadedSignalRule(const LoadedSignalFacts& facts) {
  MenuChanges changes;
  Put(changes,
      {kFastPitch,
       kWideBandSpectrogram,
       kNarrowBandSpectrogram,
       kLpcSpectrum,
       kHomomorphicSpectrum,
       kCepstrum,
       kFormants,
       kFilterBankSpectrogram,
       kSaveSound,
       kSaveSoundAs,
       kOpenNext,
       kPlayAll,
       kIpaIndex,
       kCorrectPitchNarrowBand,
       kCorrectPitchCepstrum,
       kFrequencyPitch,
       kShowConsonantData,
       kConvertRate,
       kInsertText,
       kShowInsertedText,
       kClearInsertedText,
       kSettings,
       kGainTest,
       kCurveKind,
       kHintToggle,
       kChooseArea,
       kShowDurations,
       kSelectAll,
       kLabels,
       kArticulation,
       kIntonation,
       kLongTermSpectrum},
      true);
  Put(changes, kRepeatPitch, true);  // recomputing the pitch goes with computing it (220)
  // The Praat files go with the signal.
  Put(changes, {kExportPitchTier, kImportPraatPitch, kExportTextGrid, kImportTextGrid}, true);
  Put(changes,
      {kPlayRange, kSynthesizePitch, kPlayReverse, kSavePitchData, kSaveFormantData, kStopRecording, kCut,
       kSaveSegment, kCopy, kAmplify, kAttenuate, kUndoEdit, kAddDuration, kClearSelection,
       kWaveSpectrogramPalatogram, kWavePalatogram, kPalatogramStatistics, kShowPalatogramStatistics},
      false);
  GrayWith40068(changes);
  const bool low_rate = LowRate(facts.sample_rate);
  Put(changes,
      {kFrameParameters, kCompareFrames, kAddVowelPoint, kShowPitchData, kShowFormantData, kShowVowelChart,
       kShowVowelChartData, kVowelMarkerShape, kClearVowelChart, kTonePatternAxes},
      low_rate);
  // The mean vowels and the statistics display have no rule of their own; each refuses outside the chart
  // with its own message, so they come with the chart they work on.
  Put(changes, {kLoadMeanVowels, kShowVowelStatistics}, low_rate);
  if (low_rate)
    Put(changes, {kConsonantFrame, kConsonantSegment, kAddVowelPointByHand, kAddVowelStatistics}, true);
  Put(changes, kEnterPitchStatistics, low_rate && !facts.pitch_statistics_running);
  Put(changes, kTwoChannelItems, facts.two_channel_loaded && facts.sample_count > 0);
  if (facts.after_file_open) {
    Put(changes, kPaste, facts.clip_valid);
    const bool long_signal = int64_t{facts.sample_count} >= int64_t{kMinNavigationSeconds} * facts.sample_rate;
    Put(changes, {kForwardToMark, kGoToPlace, kBackOneScreen}, long_signal);
    if (facts.sample_count >= facts.signal_capacity) Put(changes, kSaveSound, false);
  }
  return changes;
}

MenuChanges TopBandMarkRule(int32_t length, int sample_rate) {
  MenuChanges changes;
  if (length < kMinTopBandRange) {
    Put(changes,
        {kPlayRange, kSynthesizePitch, kPlayReverse, kSavePitchData, kSaveFormantData, kFiveDegreePlot},
        false);
  } else {
    Put(changes, {kPlayRange, kPlayReverse}, true);
    Put(changes,
        {kSynthesizePitch, kSavePitchData, kShowPitchData, kSaveFormantData, kShowFormantData,
         kFiveDegreePlot},
        LowRate(sample_rate));
  }
  SetWith40068(changes, length, sample_rate);
  return changes;
}

MenuChanges DetailMarkRule(int32_t left_mark, int32_t right_mark, int32_t range_start, int32_t range_end,
                           int sample_rate) {
  MenuChanges changes;
  // Marks that no longer make an editing range take the editing items away again.
  Put(changes, kEditingItems, 0 <= left_mark && left_mark < right_mark);
  // A range that starts at an unset mark (−1000) is no range: it would play from before the signal.
  const int64_t length = range_start < 0 ? 0 : int64_t{range_end} - range_start;
  if (length < kMinDetailRange) {
    Put(changes, {kPlayRange, kSynthesizePitch, kPlayReverse}, false);
  } else {
    Put(changes, {kPlayRange, kPlayReverse}, true);
    Put(changes, kSynthesizePitch, LowRate(sample_rate));
  }
  return changes;
}

MenuChanges ViewMovedRule() {
  MenuChanges changes;
  Put(changes,
      {kPlayRange, kSynthesizePitch, kPlayReverse, kSavePitchData, kSaveFormantData, kFiveDegreePlot}, false);
  GrayWith40068(changes);
  return changes;
}

MenuChanges EditingRule(EditEvent event, const EditFacts& facts) {
  MenuChanges changes;
  const std::initializer_list<CommandCode> kRangeEdits = {kCut, kSaveSegment, kCopy, kAmplify, kAttenuate};
  switch (event) {
    case EditEvent::kCopy:
      Put(changes, kPaste, true);
      break;
    case EditEvent::kCut:
      Put(changes, kRangeEdits, false);
      Put(changes, kAddDuration, false);
      Put(changes, kUndoEdit, true);
      Put(changes, kPaste, true);
      Put(changes, kClearSelection, false);
      break;
    case EditEvent::kPaste:
      Put(changes, kRangeEdits, false);
      Put(changes, kAddDuration, false);
      Put(changes, kUndoEdit, true);
      Put(changes, kClearSelection, true);
      break;
    case EditEvent::kUndo:
      Put(changes, kUndoEdit, false);
      break;
    case EditEvent::kSelectAll:
      Put(changes, kRangeEdits, true);
      Put(changes, kClearSelection, true);
      break;
    case EditEvent::kClearSelection:
      Put(changes, kRangeEdits, false);
      Put(changes, kClearSelection, false);
      Put(changes, kAddDuration, false);
      break;
    case EditEvent::kRateConversion: {
      const int64_t one_screen = int64_t{facts.client_width} * facts.sample_rate / 100;
      if (facts.sample_count > one_screen) Put(changes, kSaveSound, false);
      break;
    }
  }
  return changes;
}

// ---- The recorder's and the player's own items (audio_menu.h); the rules below add the items that go with
// them.

std::vector<MenuItemState> RecordingStartMenu() {
  MenuChanges items;
  Put(items,
      {kStartAutoStop, kStartManualStop, kPlayRange, kSynthesizePitch, kPlayReverse, kSavePitchData,
       kSaveFormantData, kFiveDegreePlot, kPlayAll, kStopPlaying},
      false);
  Put(items, kStopRecording, true);
  return items;
}

std::vector<MenuItemState> RecordingBlockMenu() {
  MenuChanges items;
  Put(items,
      {kStartAutoStop, kStartManualStop, kPlayAll, kPlayRange, kSynthesizePitch, kSavePitchData,
       kSaveFormantData, kFiveDegreePlot},
      false);
  return items;
}

std::vector<MenuItemState> RecordingEndMenu() {
  MenuChanges items;
  Put(items, {kStartAutoStop, kStartManualStop}, true);
  Put(items, kStopRecording, false);
  return items;
}

std::vector<MenuItemState> PlaybackStartMenu() {
  MenuChanges items;
  Put(items, kStopPlaying, true);
  Put(items,
      {kPlayRange, kSynthesizePitch, kPlayReverse, kSavePitchData, kSaveFormantData, kFiveDegreePlot,
       kPlayAll, kStartAutoStop, kStartManualStop, kStopRecording},
      false);
  return items;
}

// The end and the stop of playback apply the same rules, including the rate limit on the pitch items and
// 40081, so that a stop never offers analyses the rate does not allow.
std::vector<MenuItemState> PlaybackDoneMenu(const PlaybackContext& c) {
  MenuChanges items;
  const bool low_rate = LowRate(c.sample_rate);
  Put(items, kStopPlaying, false);
  Put(items, {kPlayAll, kStartAutoStop, kStartManualStop}, true);
  Put(items, kStopRecording, false);
  if (RangePlayable(c.range_start, c.range_end)) {
    Put(items, {kPlayRange, kPlayReverse}, true);
    Put(items, kSynthesizePitch, low_rate);
  } else {
    Put(items, {kPlayRange, kSynthesizePitch, kPlayReverse}, false);
  }
  if (c.sel_end - c.sel_start >= kMinTopBandRange && low_rate) {
    Put(items, {kSavePitchData, kShowPitchData, kSaveFormantData, kFiveDegreePlot}, true);
  } else {
    Put(items, {kSavePitchData, kSaveFormantData, kFiveDegreePlot}, false);
  }
  return items;
}

std::vector<MenuItemState> PlaybackStopMenu(const PlaybackContext& context) { return PlaybackDoneMenu(context); }

MenuChanges RecordingStartRule() {
  MenuChanges changes = RecordingStartMenu();
  Put(changes, kStartTwoChannel, false);
  GrayWith40068(changes);
  return changes;
}

MenuChanges RecordingBlockRule() {
  MenuChanges changes = RecordingBlockMenu();
  Put(changes, kStartTwoChannel, false);
  GrayWith40068(changes);
  return changes;
}

MenuChanges TwoChannelRule(bool two_channel_loaded) {
  MenuChanges changes;
  Put(changes, kTwoChannelItems, two_channel_loaded);
  return changes;
}

MenuChanges RecordingEndRule() {
  MenuChanges changes = RecordingEndMenu();
  Put(changes, kOpenSiblings, true);
  Put(changes, kStartTwoChannel, true);
  return changes;
}

MenuChanges PlaybackStartRule() {
  MenuChanges changes = PlaybackStartMenu();
  Put(changes, kStartTwoChannel, false);
  GrayWith40068(changes);
  return changes;
}

MenuChanges PlaybackEndRule(const PlaybackContext& context) {
  MenuChanges changes = PlaybackDoneMenu(context);
  Put(changes, kOpenSiblings, true);
  Put(changes, kStartTwoChannel, true);
  SetWith40068(changes, context.sel_end - context.sel_start, context.sample_rate);
  return changes;
}

MenuChanges AreaChosenRule() { return {{kCopyArea, true}}; }

}  // namespace voxtrel
