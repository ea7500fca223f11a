#include "workspace/mouse_input.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "input_fixture.h"
#include "workspace/area_copy.h"
#include "workspace/command_codes.h"
#include "workspace/workspace.h"

namespace voxtrel {
namespace {

bool Changes(const MenuChanges& menu, int code, bool enabled) {
  // The last change of an item is the one that holds.
  for (auto it = menu.rbegin(); it != menu.rend(); ++it) {
    if (it->command == code) return it->enabled == enabled;
  }
  return false;
}

TEST(MouseInput, TopBandLeftClickSetsSelStartAndRange) {
  InputState s = LoadedInput(300000);
  s.view_start = 1000;
  s.sel_end = 12025 + 1000 + 501;
  const InputResult r = OnLeftDown(s, 120, 50, false);
  EXPECT_EQ(r.next.sel_start, 100 * 11025 / 100 + 1000);
  EXPECT_EQ(r.next.range_start, r.next.sel_start);
  EXPECT_EQ(r.next.range_end, s.sel_end);
  EXPECT_TRUE(r.repaint);
  EXPECT_TRUE(r.snapshot);
  EXPECT_TRUE(Changes(r.menu, 160, true));  // SelEnd − the new SelStart = 501 + 1000

  InputState s9 = s;
  s9.mode = mode::ConsonantParameters;
  EXPECT_EQ(OnLeftDown(s9, 120, 50, false).next.mode, mode::Waveform);
  // Right of ClientWidth − 2 the click is ignored; on the start screen nothing happens.
  EXPECT_EQ(OnLeftDown(s, 1259, 50, false).next.sel_start, 0);
  s.mode = mode::StartScreen;
  EXPECT_FALSE(OnLeftDown(s, 120, 50, false).snapshot);
}

TEST(MouseInput, ClicksOnShortSignalsStayInsideTheSignal) {
  struct Case {
    int16_t mode;
    int32_t count;
    int x;
    int32_t sel_start;
  } cases[] = {
      {mode::Waveform, 30, 1000, 0},   // shorter than the 60-sample tail
      {mode::Waveform, 0, 500, 0},     // empty
      {mode::Waveform, 5000, 1000, 4940},
      {mode::FrequencyDomainPitch, 400, 800, 0},
      {mode::FrequencyDomainPitch, 50000, 1200, 49400},
  };
  for (const Case& c : cases) {
    InputState s = LoadedInput(c.count);
    s.mode = c.mode;
    const InputResult r = OnLeftDown(s, c.x, 50, false);
    EXPECT_EQ(r.next.sel_start, c.sel_start) << c.mode << " " << c.count;
  }
}

TEST(MouseInput, TopBandClickInAnalysisModeMovesTheRedLine) {
  InputState s = LoadedInput(300000);
  s.mode = mode::FrequencyDomainPitch;
  s.sel_start = 11025;
  const InputResult r = OnLeftDown(s, 220, 50, false);
  EXPECT_EQ(r.next.sel_start, 200 * 11025 / 100);
  ASSERT_TRUE(r.sel_start_line);
  EXPECT_EQ(r.sel_start_line->old_x, 120);
  EXPECT_EQ(r.sel_start_line->new_x, 220);
  EXPECT_EQ(r.next.mode, mode::FrequencyDomainPitch);
  EXPECT_FALSE(r.repaint);
}

TEST(MouseInput, RightClickInTopBandSetsSelEnd) {
  InputState s = LoadedInput(50000);
  s.sel_start = 1000;
  InputResult r = OnRightDown(s, 1000, 60);  // beyond the signal's end
  EXPECT_EQ(r.next.sel_end, 50000);
  EXPECT_EQ(r.next.range_start, 1000);
  EXPECT_EQ(r.next.range_end, 50000);
  EXPECT_TRUE(r.repaint);
  EXPECT_TRUE(Changes(r.menu, 160, true));
  ASSERT_TRUE(r.sel_end_line);
  EXPECT_EQ(r.sel_end_line->new_x, 20 + 50000 * 100 / 11025);

  for (int16_t m : {mode::Recording, mode::StartScreen}) {
    s.mode = m;
    r = OnRightDown(s, 1000, 60);
    EXPECT_EQ(r.next.sel_end, 0) << m;
    EXPECT_TRUE(r.menu.empty());
  }
}

TEST(MouseInput, DetailBandMarksSetTheEditingRange) {
  InputState s = LoadedInput(300000);
  s.sel_start = 5000;
  s.detail_step = 11;
  InputResult r = OnLeftDown(s, 120, 600, false);
  EXPECT_EQ(r.next.left_mark, 100 * 11 + 5000);
  EXPECT_EQ(r.next.range_start, 6100);
  EXPECT_EQ(r.next.range_end, -1000);
  EXPECT_TRUE(r.redraw_bands);
  EXPECT_TRUE(r.range_readout);
  EXPECT_TRUE(Changes(r.menu, kCut, false));

  r = OnRightDown(r.next, 220, 600);
  EXPECT_EQ(r.next.right_mark, 200 * 11 + 5000);
  EXPECT_EQ(r.next.range_end, 7200);
  EXPECT_TRUE(Changes(r.menu, kCut, true));
  EXPECT_TRUE(Changes(r.menu, 160, true));
  EXPECT_TRUE(r.repaint);

  // A left mark moved past the right one takes the editing items away.
  r = OnLeftDown(r.next, 400, 600, false);
  EXPECT_TRUE(Changes(r.menu, kCut, false));

  InputState tail = LoadedInput(6000);
  tail.sel_start = 5900;
  EXPECT_EQ(OnRightDown(tail, 1200, 600).next.right_mark, 6000);  // at most SampleCount

  s.clip_valid = true;
  r = OnLeftDown(s, 120, 600, true);
  EXPECT_EQ(r.handoff, Handoff::kPaste);
  EXPECT_EQ(r.handoff_sample, 6100);
  EXPECT_EQ(r.next.left_mark, -1000);
}

TEST(MouseInput, ScrollStripPagesTheView) {
  // A 1024-pixel screen at 11,025 Hz: one screen is 980 · 11,025 / 100 = 108,045 samples.
  InputState s = LoadedInput(500000, 11025, 1000);
  s.thumb = ThumbFor(1000, 11025, 500000, 0);
  InputResult r = OnLeftDown(s, 990 - 20, 115, false);
  EXPECT_EQ(r.next.view_start, 108045);
  EXPECT_EQ(r.next.sel_start, 108045);
  EXPECT_EQ(r.next.view_length, 108045);
  EXPECT_TRUE(r.analyze_view);
  EXPECT_TRUE(Changes(r.menu, 160, false));

  InputState later = r.next;
  later.view_start = 450000;
  later.thumb = ThumbFor(1000, 11025, 500000, 450000);
  EXPECT_EQ(OnLeftDown(later, 985, 115, false).next.view_start, 450000);  // end button: nothing
  r = OnLeftDown(later, 40, 115, false);
  EXPECT_EQ(r.next.view_start, 450000 - 108045);
  EXPECT_EQ(r.next.sel_start, 450000 - 108045);

  // In the frequency-domain pitch mode only the top band is redrawn, and ViewLength follows the new start.
  later.mode = mode::FrequencyDomainPitch;
  later.view_start = 0;
  later.thumb = ThumbFor(1000, 11025, 500000, 0);
  r = OnLeftDown(later, 970, 115, false);
  EXPECT_EQ(r.next.view_start, 108045);
  EXPECT_EQ(r.next.view_length, 108045);
  EXPECT_TRUE(r.redraw_top_band);
  EXPECT_FALSE(r.analyze_view);
}

TEST(MouseInput, ThumbDragMovesTheView) {
  InputState s = LoadedInput(4 * 136710);
  s.thumb = ThumbFor(1260, 11025, 4 * 136710, 0);  // {0, 305}: x 30 … 335
  InputResult r = OnLeftDown(s, 100, 115, false);
  EXPECT_EQ(r.next.mode, mode::ThumbDrag);
  EXPECT_EQ(r.next.saved_mode, mode::Waveform);
  r = OnMouseMove(r.next, 400, 118);
  EXPECT_EQ(r.next.thumb.x, 300);
  EXPECT_TRUE(r.redraw_thumb);
  r = OnLeftUp(r.next, 410, 118);
  EXPECT_EQ(r.next.mode, mode::Waveform);
  EXPECT_EQ(r.next.thumb.x, 310);
  EXPECT_EQ(r.next.view_start, 311 * (4 * 136710) / 1221);
  EXPECT_EQ(r.next.sel_start, r.next.view_start);
  EXPECT_EQ(r.next.view_length, 136710);
  EXPECT_TRUE(r.analyze_view);
  EXPECT_TRUE(r.snapshot);
}

TEST(MouseInput, ThumbDragEndsWhereverTheButtonIsReleased) {
  InputState s = LoadedInput(4 * 136710);
  s.mode = mode::ThumbDrag;
  s.saved_mode = mode::FrequencyDomainPitch;
  s.thumb = {914, 305};
  s.drag_origin_x = 1100;
  s.view_start = 0;
  s.view_length = 5;  // stale: the release must set it before the top band reads it
  // Released past the thumb: the drag still ends, the mode comes back and ViewLength follows the new start.
  InputResult r = OnLeftUp(s, 1255, 300);
  EXPECT_EQ(r.next.mode, mode::FrequencyDomainPitch);
  EXPECT_EQ(r.next.thumb.x, 914);
  EXPECT_EQ(r.next.view_start, 915 * (4 * 136710) / 1221);
  EXPECT_EQ(r.next.view_length, 136710);
  EXPECT_TRUE(r.redraw_top_band);
  // Leaving the strip vertically ends the drag as a release does.
  s.saved_mode = mode::Waveform;
  r = OnMouseMove(s, 1100, 200);
  EXPECT_EQ(r.next.mode, mode::Waveform);
  EXPECT_TRUE(r.analyze_view);
}

TEST(MouseInput, DoubleClickMovesTheViewToSelStart) {
  InputState s = LoadedInput(400000);
  s = OnLeftDown(s, 520, 50, false).next;
  InputResult r = OnDoubleClick(s, 520, 50, false);
  EXPECT_EQ(r.next.view_start, 500 * 11025 / 100);
  EXPECT_TRUE(r.analyze_view);
  // Elsewhere a double click is a click.
  r = OnDoubleClick(s, 120, 600, false);
  EXPECT_EQ(r.next.left_mark, 100 * 11 + s.sel_start);
}

TEST(MouseInput, PitchReadoutFollowsThePointerOverTheView) {
  InputState s = LoadedInput(50000);  // 453 columns
  InputResult r = OnMouseMove(s, 300, 200);
  ASSERT_TRUE(r.pitch_readout_sample);
  EXPECT_EQ(*r.pitch_readout_sample, 280 * 11025 / 100);
  EXPECT_EQ(r.cursor_x, 300);
  EXPECT_FALSE(OnMouseMove(s, 20 + 453, 200).pitch_readout_sample);
  EXPECT_FALSE(OnMouseMove(s, 300, 390).pitch_readout_sample);  // below MiddleHeight + 129
}

TEST(AreaCopy, DragChoosesTheInnerRectangle) {
  InputState s = LoadedInput(50000);
  s.mode = mode::ChooseArea;
  InputResult r = OnLeftDown(s, 100, 200, false);
  EXPECT_TRUE(OnMouseMove(r.next, 250, 300).area_outline);
  r = OnLeftUp(r.next, 300, 400);
  EXPECT_EQ(r.next.mode, mode::AreaChosen);
  EXPECT_EQ(r.menu, AreaChosenRule());
  EXPECT_EQ(r.cursor, CursorShape::kArrow);
  EXPECT_EQ(InnerArea(r.next.area), (AreaRect{101, 201, 199, 199}));
  EXPECT_EQ(InnerArea({300, 400, 100, 200, false}), (AreaRect{101, 201, 199, 199}));
  EXPECT_FALSE(InnerArea({100, 200, 100, 400, false}));  // a shared column
  EXPECT_FALSE(InnerArea({100, 200, 101, 400, false}));  // nothing between the lines
  EXPECT_TRUE(InnerArea({100, 200, 102, 202, false}));

  const std::vector<OutlinePixel> outline = AreaOutline(10, 10, 13, 12, 1280, 800);
  EXPECT_EQ(outline.size(), 10u);  // 4 + 4 pixels of the rows, 1 + 1 of the columns between

  // A corner far outside: only the edges inside the drawing area, whose rows and columns it clips.
  const std::vector<OutlinePixel> far = AreaOutline(100, 10, 2147483647, 2147483647, 1280, 800);
  EXPECT_EQ(far.size(), (1280u - 100u) + (800u - 11u));  // the top row and the left column
  for (const OutlinePixel& p : far) {
    EXPECT_TRUE(p.x >= 0 && p.x < 1280 && p.y >= 0 && p.y < 800);
  }
  EXPECT_TRUE(AreaOutline(-2147483647 - 1, -2147483647 - 1, -5, -5, 1280, 800).empty());
  EXPECT_EQ(ClipArea({-10, 5, 100, 2000}, 1280, 800), (AreaRect{0, 5, 90, 795}));
  EXPECT_FALSE(ClipArea({2000, 5, 100, 100}, 1280, 800));
}

}  // namespace
}  // namespace voxtrel
