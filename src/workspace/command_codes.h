#pragma once
// Codes of the menu commands that more than one unit names: the recording and playback commands, which the
// recorder's and player's menu changes, the enabling rules and the window's handlers all refer to.

#include "workspace/command_table.h"

namespace voxtrel {

inline constexpr CommandCode kPlayRange = 160;
inline constexpr CommandCode kStartAutoStop = 272;
inline constexpr CommandCode kStopRecording = 274;
inline constexpr CommandCode kStartManualStop = 40022;
inline constexpr CommandCode kPlayAll = 40023;
inline constexpr CommandCode kPlayReverse = 40024;
inline constexpr CommandCode kStopPlaying = 40025;
inline constexpr CommandCode kStartTwoChannel = 40112;

}  // namespace voxtrel
