#pragma once
// The lines of the intonation window's two number prompts: the integer prompt (form DIALOGR) and the
// range-choice prompt (form DIALOGN), each chosen by a selector.

#include <string>
#include <vector>

#include "intonation/pitch_range.h"

namespace voxtrel {

// Integer prompt selectors.
inline constexpr int kVoicelessLeadPrompt = 1;
inline constexpr int kRecordChoicePrompt = 2;

// Range-choice selectors.
inline constexpr int kOrderChoice = 5;
inline constexpr int kHighSourceChoice = 3;
inline constexpr int kLowSourceChoice = 4;
inline constexpr int kHighMarginChoice = 1;
inline constexpr int kLowMarginChoice = 0;
inline constexpr int kTrainingWidthChoice = -1;

// The two lines of an integer prompt; empty for a selector this window does not use.
std::vector<std::string> IntegerPromptLines(int prompt);
// The four lines of a range-choice prompt: the margin prompts show the segment's span (semitones), the
// training prompt the three training widths.
std::vector<std::string> RangeChoiceLines(int selector, double span_st, const TrainingRange& training);

}  // namespace voxtrel
