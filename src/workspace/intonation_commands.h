#pragma once
// "选定语音段的语调分析" (40106), the part that reads the workspace: the checks of the selection and the
// screen, and the sentence of the selection (its pitch from the view's track and its syllables). The window
// asks the questions between them (corrected pitch? voiceless lead? training range?) and opens the tool
// window with what these return.

#include <optional>

#include "intonation/intonation_record.h"
#include "intonation/sentence_analysis.h"
#include "workspace/workspace_change.h"

namespace voxtrel {

struct Workspace;

// The middle band the window's pitch scale is made for (a main client area of at least 600 pixels).
inline constexpr int kIntonationMiddleHeight = 260;

// A selection of 2.00 ... 9.50 s in the top band, or the message that refuses it.
std::optional<Notice> CheckIntonationSelection(const Workspace& ws);
// "屏幕分辨率太低！" unless MiddleHeight is 260.
std::optional<Notice> CheckIntonationScreen(const Workspace& ws);

struct IntonationSentence {
  std::optional<Notice> refusal;  // no whole voiced stretch, or more than 29
  SentencePitch pitch;
  IntonationRecord record;        // syllables split, one segment over the sentence
};
// The selection's frames of the view's pitch track (PitchTrack) and their syllables.
IntonationSentence SentenceOfSelection(const Workspace& ws);

}  // namespace voxtrel
