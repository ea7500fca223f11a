#pragma once
// What the tone-statistics run draws over the main window: the item just picked, over the pitch view in
// purple (each syllable rises from the panel's bottom line to its first pitch point, follows its pitch and
// drops back at its last voiced column), the picking prompt over the middle band, and the notes of the
// run's modes in the lower band.

#include <cstdint>

#include "platform/canvas.h"
#include "stats/tone_stats.h"

namespace voxtrel {

inline constexpr Rgb kPickedItemPurple{100, 0, 150};

struct OverlayLayout {
  int32_t sample_rate = 11025;  // SampleRate: the pitch view's scale
  int client_width = 1260;      // ClientWidth
  int client_height = 800;      // ClientHeight
  int middle_height = 260;      // MiddleHeight
  int detail_top = 395;         // DetailTop: the pitch panel's bottom line
};

// The item over the pitch view; column c of the view is at x = 20 + c.
void DrawPickedItem(Canvas& canvas, const stats::PickedItem& item, const OverlayLayout& layout);
// "在本窗口中用鼠标单击欲选语料的首音节处（单位: %d音节）" at (100, 138) (command 40030).
void DrawPickingPrompt(Canvas& canvas, int unit);
// The notes of AnalysisMode 31 (creating a group file), 30 (run started) or 3 (picking) in the lower band,
// on its white rectangle; nothing for other modes (the caller repaints).
void DrawStatisticsNotes(Canvas& canvas, int analysis_mode, const OverlayLayout& layout);

}  // namespace voxtrel
