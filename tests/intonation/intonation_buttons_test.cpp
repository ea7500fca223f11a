/*
 * Runs each toolbar press function on a hand-made window state and compares the refusal text and
 * the mode that come back. The press functions take the state as a const reference and answer with
 * a ButtonOutcome, so the rows are independent and can stand in any order. After the table, four
 * direct calls look at the outcome's two extra flags, which the rows do not cover.
 */
#include "intonation/intonation_buttons.h"

#include <gtest/gtest.h>

#include "intonation/intonation_messages.h"
#include "intonation/intonation_modes.h"

namespace voxtrel {
namespace {

using namespace intonation_mode;
using namespace intonation_text;

TEST(IntonationButtons, RefusalsAndModes) {
  using Press = ButtonOutcome (*)(const IntonationWindowState&);
  struct Case {
    const char* what;
    Press press;
    // Filled in the order of the remark: {DetermineRanges, 1, 0, 2} is that mode, range state 1,
    // no record and two segments.
    IntonationWindowState state;  // mode, range state, record count, G
    std::string refusal;
    // In the refused rows this equals the mode of the input state: a refusal must not move the
    // window to another mode.
    int16_t mode;
  } cases[] = {
      {"set in mode 2", PressSetBoundaries, {DeleteBoundaries, 0, 0, 1}, "", SetBoundaries},
      {"set after ranges", PressSetBoundaries, {DetermineRanges, 0, 0, 3}, kSegmentsFixed, DetermineRanges},
      {"delete in mode 1", PressDeleteBoundaries, {SetBoundaries, 0, 0, 2}, "", DeleteBoundaries},
      {"delete in the plot", PressDeleteBoundaries, {RangePlot, 1, 0, 2}, kSegmentsFixed, RangePlot},
      {"ranges with one segment", PressDetermineRanges, {SetBoundaries, 0, 0, 1}, kSegmentFirst, SetBoundaries},
      {"ranges of loaded data", PressDetermineRanges, {RangePlot, 2, 1, 3}, kLoadedData, RangePlot},
      {"ranges", PressDetermineRanges, {SetBoundaries, 0, 0, 2}, "", DetermineRanges},
      {"plot before ranges", PressDrawRangePlot, {DeleteBoundaries, 0, 0, 2}, kNoRangeYet, DeleteBoundaries},
      {"plot", PressDrawRangePlot, {DetermineRanges, 1, 0, 2}, "", RangePlot},
      {"save before the plot", PressSaveRecord, {DetermineRanges, 1, 0, 2}, kSaveBeforePlot, DetermineRanges},
      {"save loaded data", PressSaveRecord, {RangePlot, 2, 3, 2}, kLoadedNotSaved, RangePlot},
      {"save a second time", PressSaveRecord, {DetermineRanges, 1, 1, 2}, kLoadedNotSaved, DetermineRanges},
      {"save", PressSaveRecord, {RangePlot, 1, 0, 2}, "", RangePlot},
      {"report without a file", PressShowLoaded, {RangePlot, 1, 0, 2}, kNoLoadedData, RangePlot},
      {"report", PressShowLoaded, {RangePlot, 2, 2, 2}, "", RangePlot},
      {"training of one segment", PressMakeTraining, {SetBoundaries, 0, 0, 1}, kSegmentFirst, SetBoundaries},
      {"training", PressMakeTraining, {RangePlot, 1, 0, 4}, "", RangePlot},
  };
  for (const Case& c : cases) {
    const ButtonOutcome o = c.press(c.state);
    // A record count of 1 decides before the mode does: saving from DetermineRanges gives
    // kSaveBeforePlot with no record but kLoadedNotSaved with one.
    EXPECT_EQ(o.refusal, c.refusal) << c.what;
    EXPECT_EQ(o.mode, c.mode) << c.what;
  }
  // Entering the ranges from a boundary mode asks for old ranges to be cleared; pressing again
  // from the plot with range state 1 keeps them.
  EXPECT_TRUE(PressDetermineRanges({DeleteBoundaries, 0, 0, 2}).clear_ranges);
  EXPECT_FALSE(PressDetermineRanges({RangePlot, 1, 0, 2}).clear_ranges);
  // With three records the user has to pick one; a single record leaves nothing to choose.
  EXPECT_TRUE(PressDrawRangePlot({RangePlot, 2, 3, 2}).choose_record);
  EXPECT_FALSE(PressDrawRangePlot({RangePlot, 2, 1, 2}).choose_record);
}

}  // namespace
}  // namespace voxtrel
