#include "workspace/menu_rules.h"

#include <initializer_list>

#include "workspace/command_codes.h"
#include "workspace/workspace.h"

namespace voxtrel {
namespace {

constexpr CommandCode kAreaCopy = 40015;

// Items that follow the one they are listed with.
constexpr std::initializer_list<CommandCode> kOpenSiblings = {40060, 40110, 40116};  // with 110
constexpr std::initializer_list<CommandCode> kTwoChannelItems = {40111, 40113, 40114};
constexpr std::initializer_list<CommandCode> kVowelRangeItems = {40056, 40067};      // with 40068
constexpr CommandCode kRangeFilter = 40115;                              // top-band length at any rate

constexpr std::initializer_list<CommandCode> kEditingItems = {40001, 40040, 40002, 40004, 40006, 40007, 40074};

void Put(MenuChanges& changes, std::initializer_list<CommandCode> codes, bool enabled) {
  for (CommandCode code : codes) changes.push_back({code, enabled});
}
void Put(MenuChanges& changes, CommandCode code, bool enabled) { changes.push_back({code, enabled}); }

bool LowRate(int sample_rate) { return sample_rate < kHighRateLimit; }

// The items that go with 40068 whenever it is grayed.
void GrayWith40068(MenuChanges& changes) {
  Put(changes, kVowelRangeItems, false);
  Put(changes, kRangeFilter, false);
}

// The same after a change that sets 40068 by the top-band range: length and rate.
void SetWith40068(MenuChanges& changes, int32_t length, int sample_rate) {
  const bool long_enough = length >= kMinTopBandRange;
  Put(changes, kVowelRangeItems, long_enough && LowRate(sample_rate));
  Put(changes, kRangeFilter, long_enough);
}

}  // namespace

CommandFilter FilterCommand(int16_t analysis_mode, CommandCode code) {
  if (analysis_mode == mode::Recording) return code == kStopRecording ? CommandFilter::kCarryOut : CommandFilter::kIgnore;
  if (analysis_mode == mode::PlayAll) {
    return code == kStopPlaying ? CommandFilter::kIgnore : CommandFilter::kRefreshPlayback;
  }
  return CommandFilter::kCarryOut;
}

MenuState StartMenuState(const CommandTable& table) {
  MenuState state(table);
  ApplyCreateHandlerState(table, state);
  state.Enable(kOpenSiblings);
  state.Enable(kStartTwoChannel);
  state.Enable({40083, 40084});  // the palatogram database texts ship with the program
  return state;
}

MenuChanges LoadedSignalRule(const LoadedSignalFacts& facts) {
  MenuChanges changes;
  Put(changes, {220, 170, 180, 190, 200, 205, 210, 40066, 120, 130, 40093, 40023, 40077, 40042, 40108, 40005,
                40109, 40102, 40053, 40055, 40054, 215, 40104, 40041, 40021, 40010, 40076, 40026, 40105, 40117,
                40106, 40090},
      true);
  Put(changes, 40103, true);  // recomputing the pitch goes with computing it (220)
  Put(changes, {160, 40081, 40024, 40050, 40068, 274, 40001, 40040, 40002, 40006, 40007, 40036, 40074, 40004,
                40061, 40049, 40087, 40088},
      false);
  GrayWith40068(changes);
  const bool low_rate = LowRate(facts.sample_rate);
  Put(changes, {212, 40089, 40057, 40051, 40069, 40073, 40082, 40070, 40058, 40033}, low_rate);
  if (low_rate) Put(changes, {40095, 40096, 40062, 40063}, true);
  Put(changes, 40029, low_rate && !facts.pitch_statistics_running);
  Put(changes, kTwoChannelItems, facts.two_channel_loaded && facts.sample_count > 0);
  if (facts.after_file_open) {
    Put(changes, 40003, facts.clip_valid);
    const bool long_signal = int64_t{facts.sample_count} >= int64_t{kMinNavigationSeconds} * facts.sample_rate;
    Put(changes, {40013, 40027, 40014}, long_signal);
    if (facts.sample_count >= facts.signal_capacity) Put(changes, 120, false);
  }
  return changes;
}

MenuChanges TopBandMarkRule(int32_t length, int sample_rate) {
  MenuChanges changes;
  if (length < kMinTopBandRange) {
    Put(changes, {160, 40081, 40024, 40050, 40068, 40052}, false);
  } else {
    Put(changes, {160, 40024}, true);
    Put(changes, {40081, 40050, 40051, 40068, 40069, 40052}, LowRate(sample_rate));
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
    Put(changes, {160, 40081, 40024}, false);
  } else {
    Put(changes, {160, 40024}, true);
    Put(changes, 40081, LowRate(sample_rate));
  }
  return changes;
}

MenuChanges ViewMovedRule() {
  MenuChanges changes;
  Put(changes, {160, 40081, 40024, 40050, 40068, 40052}, false);
  GrayWith40068(changes);
  return changes;
}

MenuChanges EditingRule(EditEvent event, const EditFacts& facts) {
  MenuChanges changes;
  const std::initializer_list<CommandCode> kRangeEdits = {40001, 40040, 40002, 40006, 40007};
  switch (event) {
    case EditEvent::kCopy:
      Put(changes, 40003, true);
      break;
    case EditEvent::kCut:
      Put(changes, kRangeEdits, false);
      Put(changes, 40074, false);
      Put(changes, 40036, true);
      Put(changes, 40003, true);
      Put(changes, 40004, false);
      break;
    case EditEvent::kPaste:
      Put(changes, kRangeEdits, false);
      Put(changes, 40074, false);
      Put(changes, 40036, true);
      Put(changes, 40004, true);
      break;
    case EditEvent::kUndo:
      Put(changes, 40036, false);
      break;
    case EditEvent::kSelectAll:
      Put(changes, kRangeEdits, true);
      Put(changes, 40004, true);
      break;
    case EditEvent::kClearSelection:
      Put(changes, kRangeEdits, false);
      Put(changes, 40004, false);
      Put(changes, 40074, false);
      break;
    case EditEvent::kRateConversion: {
      const int64_t one_screen = int64_t{facts.client_width} * facts.sample_rate / 100;
      if (facts.sample_count > one_screen) Put(changes, 120, false);
      break;
    }
  }
  return changes;
}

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

MenuChanges AreaChosenRule() { return {{kAreaCopy, true}}; }

}  // namespace voxtrel
