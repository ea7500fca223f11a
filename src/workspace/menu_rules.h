#pragma once
// The rules by which the main window grays and enables its menu items as the workspace changes. Each rule
// is a function of the facts it depends on and returns the items it changes, in order; items it does not
// name keep their state. MenuState::Apply puts the changes into the menu state; an item that is not built
// (built_commands.h) still shows grayed.
//
//   1  program start            StartMenuState
//   2  a signal is loaded       LoadedSignalRule (file open, open next, end of recording)
//   3  a mark in the top band   TopBandMarkRule
//   4  a mark in the detail band DetailMarkRule
//   5  the view moves           ViewMovedRule
//   6  editing                  EditingRule
//   7  recording                RecordingStartRule, RecordingBlockRule, RecordingEndRule
//   8  playback                 PlaybackStartRule, PlaybackEndRule
//   9  area copy                AreaChosenRule
//   10 the hint toggle          HintCheckRule (the check mark of 40021)
//
// Besides the items the rules have always named, the commands no event used to reach follow their
// siblings: the palatogram file, two-channel open and two-channel recording items go with "open" and
// "record" (40060, 40110, 40116, and 40112 with 272); the two palatogram texts are on from the start; the
// pitch recomputation 40103 goes with 220; the two-channel items 40111, 40113, 40114 are on while
// two-channel data are loaded; the vowel F1–F2 chart 40056 and the glottal wave 40067 follow 40068 (a
// top-band range of at least 501 samples below 22,100 Hz), the filter 40115 the same length at any rate.
// Of our own items, the Praat pitch export and import come with a loaded signal; the recent-file items
// follow the recent list (the window enables the slots that show a file).

#include <cstdint>
#include <vector>

#include "workspace/command_table.h"
#include "workspace/menu_state.h"
#include "workspace/audio_menu.h"

namespace voxtrel {

using MenuChanges = std::vector<MenuItemState>;

// A top-band range shorter than this (samples) offers no range commands.
inline constexpr int32_t kMinTopBandRange = 501;
// A detail-band range shorter than this (samples) cannot be played.
inline constexpr int32_t kMinDetailRange = 51;
// Commands that move the view need a signal of at least this many seconds.
inline constexpr int kMinNavigationSeconds = 6;

// What AnalysisMode does to a menu command before its handler runs.
enum class CommandFilter {
  kCarryOut,
  kIgnore,            // recording: only 274 is taken
  kRefreshPlayback,   // whole-signal playback: the command only refreshes the moving playback display (the
                      // stop, 40025, is carried out)
};
CommandFilter FilterCommand(int16_t analysis_mode, CommandCode code);

// Rule 1: the states of the menu table, the items the create handler enables, and the items that go with
// them from the start.
MenuState StartMenuState(const CommandTable& table);

// Rule 2 (LoadedSignalFacts in menu_state.h).
MenuChanges LoadedSignalRule(const LoadedSignalFacts& facts);

// Rule 3: a mark set with either button in the top band; length = SelEnd − SelStart.
MenuChanges TopBandMarkRule(int32_t length, int sample_rate);

// Rule 4: a mark set in the detail band. The editing items are on exactly while 0 ≤ LeftMark < RightMark.
MenuChanges DetailMarkRule(int32_t left_mark, int32_t right_mark, int32_t range_start, int32_t range_end,
                           int sample_rate);

// Rule 5: the old range no longer lies in view.
MenuChanges ViewMovedRule();

// Rule 6.
enum class EditEvent { kCopy, kCut, kPaste, kUndo, kSelectAll, kClearSelection, kRateConversion };
struct EditFacts {
  int32_t sample_count = 0;  // after the edit
  int sample_rate = 0;
  int client_width = 0;
};
MenuChanges EditingRule(EditEvent event, const EditFacts& facts);

// The two-channel items follow TwoChannelLoaded (an edit that makes the data one-channel grays them).
MenuChanges TwoChannelRule(bool two_channel_loaded);

// Rule 7.
MenuChanges RecordingStartRule();
MenuChanges RecordingBlockRule();
MenuChanges RecordingEndRule();

// Rule 8: start of any playback; its completion or stop.
MenuChanges PlaybackStartRule();
MenuChanges PlaybackEndRule(const PlaybackContext& context);

// Rule 9: the button was released in mode 7.
MenuChanges AreaChosenRule();

// Rule 10: the check mark of 40021 shows whether the hints are on.
inline bool HintCheckRule(int16_t hints_on) { return hints_on != 0; }

}  // namespace voxtrel
