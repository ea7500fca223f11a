/*
 * Builds the lists of menu items to gray or enable as recording and playback start, go on and end.
 * Each function fills a fresh vector through Set and returns it; nothing is applied to a menu here
 * and no state is kept between calls. The recording functions and the start of playback give fixed
 * lists, while the end of playback and the stop command share AfterPlayback, which decides from
 * the ranges and the sample rate in the PlaybackContext.
 */
#include "workspace/audio_menu.h"

#include "workspace/command_codes.h"
#include "workspace/menu_state.h"
#include "audio/wave_player.h"

namespace voxtrel {
namespace {

// Menu commands that recording and playback gray and enable.
constexpr int32_t kMinPitchSelection = 501;

// Appends one entry per command and leaves earlier entries alone, so the returned order is the
// order of the calls.
void Set(std::vector<MenuItemState>& items, std::initializer_list<CommandCode> commands, bool enabled) {
  for (const CommandCode c : commands) items.push_back({c, enabled});
}

std::vector<MenuItemState> AfterPlayback(const PlaybackContext& c) {
  std::vector<MenuItemState> items;
  const bool low_rate = c.sample_rate < kHighRateLimit;
  Set(items, {kStopPlaying}, false);
  Set(items, {kPlayAll, kStartAutoStop, kStartManualStop}, true);
  Set(items, {kStopRecording}, false);
  if (RangePlayable(c.range_start, c.range_end)) {
    Set(items, {kPlayRange, kPlayReverse}, true);
    Set(items, {kSynthesizePitch}, low_rate);
  } else {
    Set(items, {kPlayRange, kSynthesizePitch, kPlayReverse}, false);
  }
  // The length is the plain difference of the two ends, so with a low rate a selection from 0 to
  // 501 passes and one from 0 to 500 does not.
  if (c.sel_end - c.sel_start >= kMinPitchSelection && low_rate) {
    Set(items, {kSavePitchData, kShowPitchData, kSaveFormantData, kFiveDegreePlot}, true);
  } else {
    Set(items, {kSavePitchData, kSaveFormantData, kFiveDegreePlot}, false);
  }
  return items;
}

}  // namespace

std::vector<MenuItemState> RecordingStartMenu() {
  std::vector<MenuItemState> items;
  Set(items,
      {kStartAutoStop, kStartManualStop, kPlayRange, kSynthesizePitch, kPlayReverse, kSavePitchData,
       kSaveFormantData, kFiveDegreePlot, kPlayAll, kStopPlaying},
      false);
  Set(items, {kStopRecording}, true);
  return items;
}

// Repeats most of the start list; kPlayReverse, kStopPlaying and kStopRecording are not named, so
// they keep what RecordingStartMenu gave them.
std::vector<MenuItemState> RecordingBlockMenu() {
  std::vector<MenuItemState> items;
  Set(items,
      {kStartAutoStop, kStartManualStop, kPlayAll, kPlayRange, kSynthesizePitch, kSavePitchData,
       kSaveFormantData, kFiveDegreePlot},
      false);
  return items;
}

std::vector<MenuItemState> RecordingEndMenu() {
  std::vector<MenuItemState> items;
  Set(items, {kStartAutoStop, kStartManualStop}, true);
  Set(items, {kStopRecording}, false);
  return items;
}

std::vector<MenuItemState> PlaybackStartMenu() {
  std::vector<MenuItemState> items;
  Set(items, {kStopPlaying}, true);
  Set(items,
      {kPlayRange, kSynthesizePitch, kPlayReverse, kSavePitchData, kSaveFormantData, kFiveDegreePlot,
       kPlayAll, kStartAutoStop, kStartManualStop, kStopRecording},
      false);
  return items;
}

std::vector<MenuItemState> PlaybackDoneMenu(const PlaybackContext& context) { return AfterPlayback(context); }

// The stop command applies the same rules as the end of playback, including the rate limit on the pitch
// items and 40081, so that a stop never offers analyses the rate does not allow.
std::vector<MenuItemState> PlaybackStopMenu(const PlaybackContext& context) { return AfterPlayback(context); }

}  // namespace voxtrel
