/*
 * Exercises the commands that edit the loaded signal: copy, cut, paste, undo, amplify, filter,
 * rate conversion, channel swap and saving a range. The commands work on the one workspace that
 * TheWorkspace() returns, so tests reset it first, write samples, marks and cursor straight into
 * its fields, call a command and then check two things: the workspace it left and the EditResult
 * it returned. An EditResult either reports a change, asks a question or carries a message, and
 * its change part lists what the window has to redraw, enable or analyse. Refusals are checked by
 * comparing the samples with a copy taken at load time.
 */
#include "workspace/editing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <random>

#include "../dsp/test_signals.h"
#include "../sound/wav_test_files.h"
#include "sound/sound_file_messages.h"
#include "sound/wav_header.h"
#include "workspace/command_codes.h"
#include "workspace/signal_commands.h"

namespace voxtrel {
namespace {

using testing::Sine;

class Editing : public ::testing::Test {
 protected:
  // The workspace outlives a test, so marks, clip and undo state of the previous test would
  // otherwise still be there.
  void SetUp() override { ResetWorkspace(); }

  // A signal whose samples name their positions (1, 2, 3, … wrapping at 30,000), in view from ViewStart 0.
  Workspace& Load(int32_t count, int32_t rate = 11025) {
    Workspace& ws = TheWorkspace();
    // The values run from 1 to 30000, which fits int16_t and never gives 0. A zero found later was
    // therefore put there by the command and is not a loaded sample.
    for (int32_t i = 0; i < count; ++i) ws.SignalBuffer[i] = int16_t(i % 30000 + 1);
    ws.SampleCount = count;
    ws.SampleRate = rate;
    UpdateViewLength(ws);
    // A made-up pitch of 80 with the loaded flag set lets a test tell edits that discard the pitch
    // (PitchNotComputed, 0) from those that keep it.
    ws.PitchCurve.fill(80.0f);
    ws.PitchLoaded = 1;
    // Taken once, here. A test that changes samples by hand after Load can no longer use original_
    // as its expected signal.
    original_.assign(ws.SignalBuffer.begin(), ws.SignalBuffer.begin() + count);
    return ws;
  }
  // Writes the marks without sorting or checking them, so that tests can also set unset, equal or
  // reversed marks.
  static void Mark(Workspace& ws, int32_t left, int32_t right) {
    ws.LeftMark = left;
    ws.RightMark = right;
  }
  // Copies just the first SampleCount samples; comparing the result with original_ thus checks
  // length and content in one step.
  static std::vector<int16_t> Held(const Workspace& ws) {
    return {ws.SignalBuffer.begin(), ws.SignalBuffer.begin() + ws.SampleCount};
  }
  // Looks for the exact pair of code and state. False can mean that the item is listed with the
  // other state or not listed at all, so a test that wants an item disabled asks for Has(menu,
  // code, false) to be true.
  static bool Has(const MenuChanges& menu, CommandCode code, bool enabled) {
    return std::find(menu.begin(), menu.end(), MenuItemState{code, enabled}) != menu.end();
  }
  // The auxiliary buffer holds the view from its index 0 on, while the same samples start at
  // ViewStart in the signal. An edit that moves or rescales samples in view has to refresh this
  // copy too.
  static bool AuxHoldsTheView(const Workspace& ws) {
    return std::equal(ws.AuxBuffer.begin(), ws.AuxBuffer.begin() + ws.ViewLength,
                      ws.SignalBuffer.begin() + ws.ViewStart);
  }
  std::vector<int16_t> original_;
};

// The range is half-open: marks 1000 and 2000 remove samples 1000 to 1999, which leaves 10000 -
// 1000 = 9000.
TEST_F(Editing, CutAndUndoRestoreTheSignal) {
  Workspace& ws = Load(10000);
  Mark(ws, 1000, 2000);
  const EditResult cut = CutRange(ws);
  EXPECT_TRUE(cut.changed);
  EXPECT_EQ(ws.SampleCount, 9000);
  // The sample under the right mark is the first one kept; its value 2001 now stands at position
  // 1000.
  EXPECT_EQ(ws.SignalBuffer[1000], original_[2000]);
  EXPECT_EQ(ws.SignalBuffer[9000], 0);  // the freed tail is cleared
  EXPECT_EQ(ws.ClipLength, 1000);
  EXPECT_EQ(ws.ClipValid, 1);
  EXPECT_EQ(ws.LastEdit, EditKind::kCut);
  EXPECT_EQ(ws.LeftMark, MarkUnset);
  EXPECT_EQ(ws.RightMark, MarkUnset);
  EXPECT_TRUE(cut.change.analyze_view);
  EXPECT_TRUE(Has(cut.change.menu, kUndoEdit, true));
  EXPECT_TRUE(Has(cut.change.menu, kPaste, true));
  // With the marks unset there is no range left, so Cut has to be reported as disabled.
  EXPECT_TRUE(Has(cut.change.menu, kCut, false));
  EXPECT_TRUE(Has(cut.change.menu, kBackOneScreen, false));  // 9000 samples fit on one screen
  // Pitch computed before the cut no longer lines up with the shifted samples.
  EXPECT_EQ(ws.PitchCurve[0], PitchNotComputed);
  EXPECT_EQ(ws.PitchLoaded, 0);
  EXPECT_TRUE(AuxHoldsTheView(ws));

  const EditResult undo = UndoEdit(ws);
  EXPECT_EQ(Held(ws), original_);
  EXPECT_EQ(ws.LastEdit, EditKind::kNone);
  EXPECT_TRUE(Has(undo.change.menu, kUndoEdit, false));
  EXPECT_TRUE(AuxHoldsTheView(ws));
  // The first undo set LastEdit to kNone, so the second finds nothing to take back.
  EXPECT_FALSE(UndoEdit(ws).changed);  // one level only
}

// Undo puts back what was cut, not whatever the clipboard holds by then.
TEST_F(Editing, UndoOfACutIgnoresALaterCopy) {
  Workspace& ws = Load(10000);
  Mark(ws, 1000, 2000);
  CutRange(ws);
  Mark(ws, 5000, 5300);
  // The clip shrinks from 1000 to 300 samples here. An undo that read the clip would end at 9300
  // samples and not at 10000.
  CopyRange(ws);
  EXPECT_EQ(ws.ClipLength, 300);
  UndoEdit(ws);
  EXPECT_EQ(Held(ws), original_);
  EXPECT_EQ(ws.ClipLength, 300);  // the copy stays on the clipboard
}

TEST_F(Editing, PasteAtTheStartShiftsTheSignalAndUndoTakesItOut) {
  Workspace& ws = Load(10000);
  Mark(ws, 3000, 3500);
  CopyRange(ws);
  // PasteClip inserts at SelStart, not at the marks; 0 is the edge case in which no sample stays
  // in front of the clip.
  ws.SelStart = 0;
  const EditResult paste = PasteClip(ws);
  EXPECT_EQ(ws.SampleCount, 10500);
  EXPECT_TRUE(std::equal(original_.begin() + 3000, original_.begin() + 3500, ws.SignalBuffer.begin()));
  // The whole signal follows the 500 pasted samples, so old position i is now i + 500.
  EXPECT_TRUE(std::equal(original_.begin(), original_.end(), ws.SignalBuffer.begin() + 500));
  EXPECT_EQ(ws.LastEdit, EditKind::kPaste);
  EXPECT_TRUE(Has(paste.change.menu, kUndoEdit, true));
  EXPECT_FALSE(Has(paste.change.menu, kBackOneScreen, true));  // less than 6 s
  UndoEdit(ws);
  EXPECT_EQ(Held(ws), original_);
}

// Ten samples short of full: the result keeps the store's first SignalCapacity samples, nothing lands behind
// the store, and undo gives back the signal as it was, its tail included.
TEST_F(Editing, PasteIntoANearlyFullStoreAndUndoLoseNothing) {
  Workspace& ws = Load(SignalCapacity - 10);
  // The buffer is longer than SignalCapacity. Zeroing that slack first means that a nonzero value
  // found there afterwards can only come from the paste.
  std::fill(ws.SignalBuffer.begin() + SignalCapacity, ws.SignalBuffer.end(), 0);
  Mark(ws, 100, 600);
  CopyRange(ws);
  ws.SelStart = 1000;
  const EditResult paste = PasteClip(ws);
  // There is room for 10 samples and the clip has 500, so the last 490 samples of the signal are
  // pushed out and the count stops at the capacity.
  EXPECT_EQ(ws.SampleCount, SignalCapacity);
  // Records the 500 samples inserted, not the growth of 10. Undo has to remove all 500 and also
  // bring back the 490 that were pushed out.
  EXPECT_EQ(ws.LastEditLength, 500);
  EXPECT_TRUE(std::equal(original_.begin() + 100, original_.begin() + 600, ws.SignalBuffer.begin() + 1000));
  // What remains of the old tail starts at 1000 + 500 = 1500 and ends exactly at SignalCapacity,
  // hence the 490 taken off the end.
  EXPECT_TRUE(std::equal(original_.begin() + 1000, original_.end() - 490, ws.SignalBuffer.begin() + 1500));
  EXPECT_TRUE(std::all_of(ws.SignalBuffer.begin() + SignalCapacity, ws.SignalBuffer.end(),
                          [](int16_t x) { return x == 0; }));
  EXPECT_TRUE(Has(paste.change.menu, kBackOneScreen, true));  // longer than 6 s
  UndoEdit(ws);
  EXPECT_EQ(Held(ws), original_);
}

// Any sequence of edits near a full store keeps the store's invariants: the count within the capacity,
// nothing behind the count but zeros, the slack behind the store untouched; and an undo right after a cut
// or a paste gives back the signal as it was.
TEST_F(Editing, RandomEditsKeepTheStoreWholeAndUndoExact) {
  // With 3000 samples free, a long clip overflows the store while a short one still fits, so both
  // paths can come up.
  Workspace& ws = Load(SignalCapacity - 3000);
  std::fill(ws.SignalBuffer.begin() + SignalCapacity, ws.SignalBuffer.end(), 0);
  // The fixed seed repeats the same sequence on each run with a given standard library, so the
  // step number in a failure trace can be reproduced.
  std::mt19937 random(12345);
  // Draws from 0 to n - 1. The max keeps the upper bound from falling below 0, which the
  // distribution does not allow, when n is 0.
  auto next = [&](int32_t n) { return std::uniform_int_distribution<int32_t>(0, std::max(n - 1, 0))(random); };
  for (int step = 0; step < 300; ++step) {
    SCOPED_TRACE(step);
    const std::vector<int16_t> before = Held(ws);
    // The + 1 lets a mark fall on SampleCount itself, the end of a range that reaches the last
    // sample.
    const int32_t a = next(ws.SampleCount + 1), b = next(ws.SampleCount + 1);
    // About one step in five has no left mark, and a may equal b, so refused copies and cuts are
    // part of the mix.
    Mark(ws, next(5) == 0 ? MarkUnset : std::min(a, b), std::max(a, b));
    switch (next(4)) {
      case 0:
        CopyRange(ws);
        break;
      case 1: {
        const int32_t left = ws.LeftMark, right = ws.RightMark;
        // Cuts, undoes, compares, then cuts again. The second cut stays in force, so that later
        // steps start from a changed signal and a filled undo buffer.
        if (CutRange(ws).changed) {
          UndoEdit(ws);
          ASSERT_EQ(Held(ws), before);
          Mark(ws, left, right);  // the cut unset them
          ASSERT_TRUE(CutRange(ws).changed);
        }
        break;
      }
      case 2:
        ws.SelStart = next(ws.SampleCount + 1);
        // Changes nothing while no clip exists yet. Otherwise the same pattern as for the cut: one
        // paste is undone and compared, another at a new position stays.
        if (PasteClip(ws).changed) {
          UndoEdit(ws);
          ASSERT_EQ(Held(ws), before);
          ws.SelStart = next(ws.SampleCount + 1);
          PasteClip(ws);
        }
        break;
      case 3:
        // Undoes whatever an earlier step left, or nothing. That state is not the one in before,
        // so just the invariants below are checked.
        UndoEdit(ws);
        break;
    }
    ASSERT_GE(ws.SampleCount, 0);
    ASSERT_LE(ws.SampleCount, SignalCapacity);
    // Runs to the end of the buffer and so covers both the tail behind the count and the slack
    // behind the capacity.
    ASSERT_TRUE(std::all_of(ws.SignalBuffer.begin() + ws.SampleCount, ws.SignalBuffer.end(),
                            [](int16_t x) { return x == 0; }));
  }
}

TEST_F(Editing, ShiftClickPastesAtTheClick) {
  Workspace& ws = Load(5000);
  EXPECT_FALSE(PasteClipAt(ws, 10).changed);  // nothing copied yet
  Mark(ws, 0, 10);
  CopyRange(ws);
  // Position 99999 is brought down to the count of 5000, so the ten samples are appended and no
  // gap arises.
  PasteClipAt(ws, 99999);  // beyond the end: at the end
  EXPECT_EQ(ws.SampleCount, 5010);
  // After the paste the cursor stands at the start of the view, not at the click.
  EXPECT_EQ(ws.SelStart, ws.ViewStart);
  EXPECT_TRUE(std::equal(original_.begin(), original_.begin() + 10, ws.SignalBuffer.begin() + 5000));
}

// Every edit that changes the length of channel 1 alone asks first; Yes makes the data one-channel.
TEST_F(Editing, LengthChangesOfTwoChannelDataAskFirst) {
  using Edit = EditResult (*)(Workspace&, bool);
  // One signature for the four edits, with the flag as the answer to the question. PasteClipAt
  // also takes a position, so a lambda without captures fixes it at 40.
  const std::pair<const char*, Edit> edits[] = {
      {"cut", CutRange},
      {"paste", PasteClip},
      {"shift-click paste", [](Workspace& ws, bool yes) { return PasteClipAt(ws, 40, yes); }},
      {"undo", UndoEdit},
  };
  for (const auto& [name, edit] : edits) {
    SCOPED_TRACE(name);
    ResetWorkspace();
    Workspace& ws = Load(8000);
    Mark(ws, 100, 200);
    // Gives the two paste rows a clip of 100 samples; the cut row uses the marks and the undo row
    // the state set next.
    CopyRange(ws);
    // Builds an undoable cut by hand: 20 samples of value 9 removed at position 50. The undo row
    // can then run without a real cut before it.
    ws.LastEdit = EditKind::kCut;
    ws.LastEditPos = 50;
    ws.UndoBuffer.assign(20, 9);
    ws.TwoChannelLoaded = 1;
    // Without the answer the edit must stop before it touches samples or the two-channel flag; the
    // same call with true then goes through.
    const EditResult asked = edit(ws, false);
    EXPECT_EQ(asked.ask, EditQuestion::kTwoChannelSync);
    EXPECT_FALSE(asked.changed);
    EXPECT_EQ(Held(ws), original_);
    EXPECT_EQ(ws.TwoChannelLoaded, 1);
    const EditResult done = edit(ws, true);
    EXPECT_TRUE(done.changed);
    EXPECT_EQ(ws.TwoChannelLoaded, 0);
    EXPECT_TRUE(Has(done.change.menu, kSwapChannels, false));  // nothing two-channel is offered any more
    // The expected lengths differ from 8000 in each row: 7900 after the cut, 8100 after either
    // paste, 8020 after the undo.
    EXPECT_NE(ws.SampleCount, 8000);
  }
}

TEST_F(Editing, RangeCommandsNeedBothMarksInOrder) {
  // Left unset, right unset, an empty range and a reversed one. The commands refuse reversed marks
  // and do not swap them.
  const std::pair<int32_t, int32_t> marks[] = {{MarkUnset, 500}, {500, MarkUnset}, {700, 700}, {900, 300}};
  for (const auto& [left, right] : marks) {
    SCOPED_TRACE(std::to_string(left) + " " + std::to_string(right));
    ResetWorkspace();
    Workspace& ws = Load(3000);
    Mark(ws, left, right);
    EXPECT_FALSE(CopyRange(ws).change.snapshot);
    EXPECT_EQ(ws.ClipValid, 0);
    EXPECT_FALSE(CutRange(ws).changed);
    EXPECT_FALSE(AmplifyRange(ws).changed);
    EXPECT_FALSE(AttenuateRange(ws).changed);
    // With a valid range this call would ask for a file name. Here it neither asks nor reports, so
    // the refusal is silent.
    const EditResult save = SaveSegment(ws, std::nullopt);
    EXPECT_EQ(save.ask, EditQuestion::kNone);
    EXPECT_TRUE(save.change.messages.empty());
    EXPECT_EQ(Held(ws), original_);
  }
}

TEST_F(Editing, AmplifyAndAttenuateTheRangeAndRefreshTheView) {
  Workspace& ws = Load(20000);
  // Values around the limit of doubling: 16384 gives 32768, one too many, and is held at 32767;
  // -16384 gives -32768, which still fits; 16383 gives 32766.
  ws.SignalBuffer[10] = 16384;
  ws.SignalBuffer[11] = -16384;
  ws.SignalBuffer[12] = 16383;
  ws.SignalBuffer[13] = -3;
  ws.ViewStart = 8000;  // the range starts before the view
  UpdateViewLength(ws);
  Mark(ws, 10, 12);
  EditResult r = AmplifyRange(ws);
  EXPECT_EQ(ws.SignalBuffer[10], 32767);
  EXPECT_EQ(ws.SignalBuffer[11], -32768);
  EXPECT_EQ(r.change.messages,
            (std::vector<Notice>{{std::string(edit_text::kClipWarningCaption), std::string(edit_text::kClipWarning)}}));
  EXPECT_EQ(r.change.redraw, Redraw::kBandsAfresh);  // g0 follows the new amplitude
  EXPECT_TRUE(r.change.snapshot);
  EXPECT_FALSE(r.change.analyze_view);
  EXPECT_EQ(ws.PitchLoaded, 1);  // the pitch stays

  // Sample 12 was the right mark of the first range and so still holds 16383. Doubling it to 32766
  // stays in range and must not warn.
  Mark(ws, 12, 13);
  EXPECT_TRUE(AmplifyRange(ws).change.messages.empty());
  EXPECT_EQ(ws.SignalBuffer[12], 32766);
  Mark(ws, 13, 14);
  AttenuateRange(ws);
  // Halving -3 gives -1.5, cut towards zero to -1; an arithmetic shift would give -2.
  EXPECT_EQ(ws.SignalBuffer[13], -1);

  // The ranges so far lay in front of the view at 8000. This one includes it, so the copy of the
  // view has to be renewed.
  SelectAll(ws);
  AmplifyRange(ws);
  EXPECT_TRUE(AuxHoldsTheView(ws));
}

TEST_F(Editing, SelectAllAndClearSelection) {
  Workspace& ws = Load(22050);
  const EditResult all = SelectAll(ws);
  EXPECT_EQ(ws.LeftMark, 0);
  // The right mark is the count, one past the last sample, as ranges exclude their right end.
  EXPECT_EQ(ws.RightMark, 22050);
  EXPECT_TRUE(Has(all.change.menu, kCut, true));
  EXPECT_TRUE(Has(all.change.menu, kClearSelection, true));
  // 22050 samples at 11025 Hz last 2000 ms; the text is placed relative to the lower right corner
  // of the client area.
  EXPECT_EQ(all.change.texts, (std::vector<TextAt>{{ws.ClientWidth - 80, ws.ClientHeight - 20, "2000.0ms"}}));
  const EditResult none = ClearSelection(ws);
  EXPECT_EQ(ws.LeftMark, MarkUnset);
  EXPECT_EQ(ws.RightMark, MarkUnset);
  EXPECT_TRUE(Has(none.change.menu, kCut, false));
  EXPECT_EQ(none.change.redraw, Redraw::kBandsAfresh);
  EXPECT_TRUE(none.change.texts.empty());
}

TEST_F(Editing, SaveSegmentWritesTheRangeAndLeavesTheCurrentFile) {
  testing::TempDir dir;
  Workspace& ws = Load(5000, 16000);
  ws.CurrentFileName = "/rec/a1.wav";
  ws.LastFileName = "/rec/a1.wav";
  Mark(ws, 1000, 1300);
  // A missing name makes the command ask for one; the caller repeats the call with the answer.
  EXPECT_EQ(SaveSegment(ws, std::nullopt).ask, EditQuestion::kSegmentFileName);
  const std::string path = dir.File("seg7");
  EXPECT_TRUE(SaveSegment(ws, path).change.messages.empty());
  const auto header = MakeWavHeader(1, 16000, 300);
  // The file must equal the header for one channel and 300 samples followed by samples 1000 to
  // 1299, byte for byte.
  testing::Bytes expected(header.begin(), header.end());
  testing::Append(expected, testing::SampleBytes({original_.begin() + 1000, original_.begin() + 1300}));
  EXPECT_EQ(testing::TempDir::Read(path), expected);
  // The proposal for the next segment counts the number in the name up and adds the extension,
  // although the file just written is plain seg7.
  EXPECT_EQ(ws.SaveNextFileName, dir.File("seg8.wav"));
  EXPECT_EQ(ws.CurrentFileName, "/rec/a1.wav");
  EXPECT_EQ(ws.LastFileName, "/rec/a1.wav");

  // The folder does not exist, so the file cannot be created and the failure comes back as a
  // message.
  const EditResult failed = SaveSegment(ws, dir.File("no/such/folder.wav"));
  ASSERT_EQ(failed.change.messages.size(), 1u);
  EXPECT_EQ(failed.change.messages[0].text, sound_text::kSaveFailed);
}

// Checks run in this order: rate, presence of a stretch, its length, cut-off, then low or high.
// Each case passes the steps before the one it tests.
TEST_F(Editing, FilterRefusesAndAsksInTheOrderOfTheCommand) {
  struct Case {
    const char* name;
    int32_t rate;
    double seconds;
    FilterAnswers answers;
    // Empty where the command is expected to ask and not to refuse.
    std::string_view message;
    EditQuestion ask;
  };
  const Case cases[] = {
      {"rate above 16 kHz", 22050, 1.0, {}, edit_text::kFilterRateTooHigh, EditQuestion::kNone},
      {"no stretch", 11025, 0.0, {}, edit_text::kFilterNoRange, EditQuestion::kNone},
      {"0.4 s", 16000, 0.4, {}, edit_text::kFilterBadLength, EditQuestion::kNone},
      {"8.1 s", 16000, 8.1, {}, edit_text::kFilterBadLength, EditQuestion::kNone},
      {"0.5 s asks the cut-off", 16000, 0.5, {}, {}, EditQuestion::kFilterCutoff},
      {"199 Hz", 16000, 0.5, {199, std::nullopt}, edit_text::kFilterCutoffOutOfRange, EditQuestion::kNone},
      {"501 Hz", 16000, 0.5, {501, std::nullopt}, edit_text::kFilterCutoffOutOfRange, EditQuestion::kNone},
      {"200 Hz asks low or high", 16000, 0.5, {200, std::nullopt}, {}, EditQuestion::kFilterKind},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetWorkspace();
    // Long enough for the longest case: 1000 + 8.1 · 16000 = 130600 samples.
    Workspace& ws = Load(200000, c.rate);
    ws.SelStart = 1000;
    // Rounding keeps a product such as 8.1 · 16000 from landing one sample short. Zero seconds
    // gives SelEnd equal to SelStart, which is refused as no range, not as a bad length.
    ws.SelEnd = 1000 + static_cast<int32_t>(std::lround(c.seconds * c.rate));
    const EditResult r = FilterSelection(ws, c.answers);
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(r.ask, c.ask);
    // No message counts as empty text, so the cases that ask also verify that nothing is reported.
    EXPECT_EQ(r.change.messages.empty() ? std::string() : r.change.messages[0].text, c.message);
    EXPECT_EQ(Held(ws), original_);
  }
}

// A 2 kHz tone inside the stretch is low-passed away; the samples around the stretch stay as they were.
TEST_F(Editing, FilterLowPassesTheSelectionOnly) {
  // Loads no samples, just rate and pitch; original_ stays empty and the comparisons below use
  // tone.
  Workspace& ws = Load(0, 16000);
  const std::vector<int16_t> tone = Sine(32000, 2000, 16000, 8000);
  std::copy(tone.begin(), tone.end(), ws.SignalBuffer.begin());
  ws.SampleCount = 32000;
  UpdateViewLength(ws);
  // At 16000 Hz, samples 8000 and 16000 are the 0.50 s and 1.00 s named in the message.
  ws.SelStart = 8000;
  ws.SelEnd = 16000;
  const EditResult r = FilterSelection(ws, {200, true});
  EXPECT_TRUE(r.changed);
  EXPECT_TRUE(r.change.analyze_view);
  EXPECT_EQ(r.change.messages, (std::vector<Notice>{{"", "波形数据从  0.50 秒到  1.00 秒已经被滤波！"}}));
  EXPECT_TRUE(std::equal(tone.begin(), tone.begin() + 8000, ws.SignalBuffer.begin()));
  EXPECT_TRUE(std::equal(tone.begin() + 16000, tone.end(), ws.SignalBuffer.begin() + 16000));
  // Leaves out 100 samples at each edge of the stretch. The comparator orders by magnitude but the
  // element keeps its sign, hence the abs in the check.
  const int16_t peak = *std::max_element(ws.SignalBuffer.begin() + 8100, ws.SignalBuffer.begin() + 15900,
                                         [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
  EXPECT_LT(std::abs(peak), 400);  // 8000 before: more than 26 dB down at ten times the cut-off
  EXPECT_EQ(ws.PitchLoaded, 0);
}

TEST_F(Editing, ConversionRefusesARateThatIsNotHigher) {
  Workspace& ws = Load(11025, 11025);
  // The target equals the present rate of 11025 Hz, the closest case that must still be refused.
  const EditResult r = ConvertRate(ws, ConversionTarget(false));
  EXPECT_EQ(r.change.messages, (std::vector<Notice>{{"", std::string(edit_text::kConversionPointless)}}));
  EXPECT_FALSE(r.changed);
  EXPECT_EQ(ws.SampleRate, 11025);
  EXPECT_EQ(Held(ws), original_);
}

TEST_F(Editing, ConversionConvertsBothChannelsAndForgetsThePitchAndTheMarks) {
  Workspace& ws = Load(40000, 44100);
  // Mirrored channels reveal whether both went through the same conversion: their sum has to stay
  // near zero at each position.
  for (int i = 0; i < 40000; ++i) ws.Channel2Buffer[i] = int16_t(-ws.SignalBuffer[i]);
  ws.TwoChannelLoaded = 1;
  ws.ViewStart = ws.SelStart = 300;
  Mark(ws, 1000, 2000);
  ws.LastEdit = EditKind::kCut;
  const EditResult r = ConvertRate(ws, ConversionTarget(false));
  EXPECT_TRUE(r.changed);
  EXPECT_TRUE(r.change.analyze_view);
  EXPECT_EQ(ws.SampleRate, 11025);
  // One less than 40000 / 4 = 10000, the plain quotient of the rates.
  EXPECT_EQ(ws.SampleCount, 9999);
  EXPECT_EQ(ws.ViewStart, 0);
  EXPECT_EQ(ws.SelStart, 0);
  EXPECT_EQ(ws.LeftMark, MarkUnset);
  EXPECT_EQ(ws.LastEdit, EditKind::kNone);
  EXPECT_TRUE(Has(r.change.menu, kUndoEdit, false));
  EXPECT_EQ(ws.DetailStep, DetailStepFor(11025, ws.TimeScale));
  EXPECT_TRUE(std::all_of(ws.PitchCurve.begin(), ws.PitchCurve.end(), [](float p) { return p == PitchNotComputed; }));
  EXPECT_EQ(ws.PitchLoaded, 0);
  // The channels were negatives of each other and stay so, to the truncation.
  for (int j = 0; j < ws.SampleCount; ++j) ASSERT_LE(std::abs(ws.SignalBuffer[j] + ws.Channel2Buffer[j]), 1) << j;
  // The old signal was four times as long; the sample right behind the new count must not be left
  // over from it.
  EXPECT_EQ(ws.SignalBuffer[ws.SampleCount], 0);
  EXPECT_EQ(ws.Channel2Buffer[ws.SampleCount], 0);
  EXPECT_TRUE(AuxHoldsTheView(ws));
}

// The swap shows the result as the end of a recording does: the view and the marks from the start, the
// whole pitch to compute again, the title of a new recording and the view analysis.
TEST_F(Editing, SwapChannels) {
  Workspace& ws = Load(30000);
  const EditResult refused = SwapChannels(ws);
  EXPECT_FALSE(refused.changed);
  EXPECT_EQ(refused.change.messages, (std::vector<Notice>{{"", std::string(sound_text::kNoTwoChannelData)}}));
  EXPECT_FALSE(refused.change.analyze_view);

  // Channel 2 holds 0 down to -29999 and channel 1 holds 1 to 30000. They share no value, so a
  // sample shows which channel it came from.
  for (int i = 0; i < 30000; ++i) ws.Channel2Buffer[i] = int16_t(-i);
  ws.TwoChannelLoaded = 1;
  ws.ViewStart = ws.SelStart = 2000;
  Mark(ws, 5000, 6000);
  const EditResult r = SwapChannels(ws);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(ws.SignalBuffer[29999], -29999);
  EXPECT_EQ(ws.Channel2Buffer[29999], original_[29999]);
  EXPECT_EQ(ws.SignalBuffer[30000], 0);
  EXPECT_EQ(ws.Channel2Buffer[30000], 0);
  EXPECT_EQ(ws.TwoChannelLoaded, 1);
  EXPECT_EQ(ws.ViewStart, 0);
  EXPECT_EQ(ws.LeftMark, MarkUnset);
  EXPECT_EQ(ws.PitchLoaded, 0);
  EXPECT_TRUE(std::all_of(ws.PitchCurve.begin(), ws.PitchCurve.end(), [](float p) { return p == PitchNotComputed; }));
  EXPECT_TRUE(AuxHoldsTheView(ws));
  EXPECT_TRUE(r.change.analyze_view);
  EXPECT_EQ(r.change.title, SignalTitle(kNewRecordingTitle));
  EXPECT_TRUE(Has(r.change.menu, kSwapChannels, true));
  EXPECT_TRUE(Has(r.change.menu, kPlayAll, true));
}

}  // namespace
}  // namespace voxtrel

namespace voxtrel {
namespace {

// Every edit that changes the samples leaves unsaved work behind; those that change only the marks or the
// clip do not.
TEST(EditingUnsaved, EditsThatChangeTheSamplesMarkTheSignalUnsaved) {
  // Each row prepares what its command needs. The undo row clears the flag after its cut, so that
  // a set flag can only come from the undo itself.
  const struct {
    const char* name;
    std::function<EditResult(Workspace&)> edit;
    bool changes_samples;
  } cases[] = {
      {"copy", [](Workspace& ws) { return CopyRange(ws); }, false},
      {"select all", [](Workspace& ws) { return SelectAll(ws); }, false},
      {"clear selection", [](Workspace& ws) { return ClearSelection(ws); }, false},
      {"cut", [](Workspace& ws) { return CutRange(ws); }, true},
      {"paste", [](Workspace& ws) { CopyRange(ws); return PasteClip(ws); }, true},
      {"undo", [](Workspace& ws) { CutRange(ws); ws.Unsaved = false; return UndoEdit(ws); }, true},
      {"amplify", [](Workspace& ws) { return AmplifyRange(ws); }, true},
      {"attenuate", [](Workspace& ws) { return AttenuateRange(ws); }, true},
      {"convert", [](Workspace& ws) { ws.SampleRate = 22050; return ConvertRate(ws, 11025); }, true},
      {"swap", [](Workspace& ws) { ws.TwoChannelLoaded = 1; return SwapChannels(ws); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetWorkspace();
    Workspace& ws = TheWorkspace();
    // Values stay below 3000, so doubling them in the amplify row does not clip.
    for (int32_t i = 0; i < 20000; ++i) ws.SignalBuffer[i] = int16_t(i % 3000);
    ws.SampleCount = 20000;
    UpdateViewLength(ws);
    ws.LeftMark = 1000;
    ws.RightMark = 5000;
    c.edit(ws);
    // Compares in both directions: the rows marked false fail if a copy or a change of marks sets
    // the flag.
    EXPECT_EQ(ws.Unsaved, c.changes_samples);
  }
}

}  // namespace
}  // namespace voxtrel
