/*
 * Decides what a button press leads to from a snapshot of the window state, which it leaves
 * unchanged. Each rule returns either a refusal text with the current mode, or an empty refusal
 * with the mode to enter, so the caller tells the two apart by the refusal string. The rules
 * compare mode numbers with < and >=, so the order of those constants matters.
 */
#include "intonation/intonation_buttons.h"

#include "intonation/intonation_messages.h"
#include "intonation/intonation_modes.h"

namespace voxtrel {
namespace {

ButtonOutcome Refused(const char* text, const IntonationWindowState& s) {
  ButtonOutcome o;
  o.refusal = text;
  o.mode = s.mode;
  return o;
}

ButtonOutcome Enter(int16_t mode) {
  ButtonOutcome o;
  o.mode = mode;
  return o;
}

// Modes 3, 4 and 5 count as fixed; a new mode numbered above them would block both boundary
// buttons too.
bool BoundariesFixed(const IntonationWindowState& s) { return s.mode >= intonation_mode::DetermineRanges; }

}  // namespace

ButtonOutcome PressSetBoundaries(const IntonationWindowState& s) {
  if (BoundariesFixed(s)) return Refused(intonation_text::kSegmentsFixed, s);
  return Enter(intonation_mode::SetBoundaries);
}

ButtonOutcome PressDeleteBoundaries(const IntonationWindowState& s) {
  if (BoundariesFixed(s)) return Refused(intonation_text::kSegmentsFixed, s);
  return Enter(intonation_mode::DeleteBoundaries);
}

ButtonOutcome PressDetermineRanges(const IntonationWindowState& s) {
  if (s.record_count >= 1) return Refused(intonation_text::kLoadedData, s);
  if (s.segment_count < 2) return Refused(intonation_text::kSegmentFirst, s);
  ButtonOutcome o = Enter(intonation_mode::DetermineRanges);
  // Coming from modes 0 to 2 asks for clearing, while going back from the plot (4 to 3) keeps the
  // ranges already determined.
  o.clear_ranges = s.mode < intonation_mode::DetermineRanges;
  return o;
}

ButtonOutcome PressDrawRangePlot(const IntonationWindowState& s) {
  if (s.mode < intonation_mode::DetermineRanges) return Refused(intonation_text::kNoRangeYet, s);
  ButtonOutcome o = Enter(intonation_mode::RangePlot);
  o.choose_record = s.record_count > 1;
  return o;
}

ButtonOutcome PressSaveRecord(const IntonationWindowState& s) {
  // With no records the mode decides; a count above zero is refused whatever the mode.
  if (s.record_count == 0 && s.mode < intonation_mode::RangePlot) return Refused(intonation_text::kSaveBeforePlot, s);
  if (s.record_count > 0) return Refused(intonation_text::kLoadedNotSaved, s);
  return Enter(s.mode);
}

ButtonOutcome PressShowLoaded(const IntonationWindowState& s) {
  if (s.range_state != range_state::Loaded) return Refused(intonation_text::kNoLoadedData, s);
  return Enter(s.mode);
}

ButtonOutcome PressMakeTraining(const IntonationWindowState& s) {
  if (s.segment_count <= 1) return Refused(intonation_text::kSegmentFirst, s);
  return Enter(s.mode);
}

}  // namespace voxtrel
