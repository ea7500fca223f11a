/*
 * Decides whether the selection can be analysed and turns it into pitch frames and syllables. Both
 * checks return nullopt to let the caller go on, or the notice that refuses. SentenceOfSelection
 * does not repeat them, so they belong before it.
 */
#include "workspace/intonation_commands.h"

#include "intonation/intonation_messages.h"
#include "workspace/workspace.h"

namespace voxtrel {

std::optional<Notice> CheckIntonationSelection(const Workspace& ws) {
  switch (CheckSentenceSelection(ws.SelStart, ws.SelEnd, ws.SampleRate)) {
    case SelectionCheck::kOk: return std::nullopt;
    case SelectionCheck::kNothingSelected: return Notice{"", intonation_text::kNoSelection, false};
    case SelectionCheck::kTooShortOrLong: return Notice{"", intonation_text::kBadLength, false};
  }
  return std::nullopt;
}

std::optional<Notice> CheckIntonationScreen(const Workspace& ws) {
  if (ws.MiddleHeight != kIntonationMiddleHeight) return Notice{"", intonation_text::kLowResolution, false};
  return std::nullopt;
}

IntonationSentence SentenceOfSelection(const Workspace& ws) {
  IntonationSentence s;
  // The first frame is counted from ViewStart, since PitchTrack covers the view and not the whole
  // signal.
  s.pitch = SentencePitchOf(ws.PitchTrack, SentenceFirstFrame(ws.SelStart, ws.ViewStart, ws.SampleRate),
                            SentenceFrameCount(ws.SelStart, ws.SelEnd, ws.SampleRate), ws.SampleRate);
  // A refused split still returns the pitch, so callers look at refusal before using the record.
  switch (SplitSyllables(s.pitch, s.record).status) {
    case SyllableSplit::kOk: break;
    case SyllableSplit::kNoVoicedStretch: s.refusal = Notice{"", intonation_text::kNoVoicedStretch, false}; break;
    case SyllableSplit::kTooManySyllables: s.refusal = Notice{"", intonation_text::kTooManySyllables, false}; break;
  }
  return s;
}

}  // namespace voxtrel
