#pragma once
// The first steps of the intonation analysis of a selected utterance: its length check, its pitch in hertz,
// the syllables at the ends of its voiced stretches, the voiceless lead of the first syllable and the
// normalised contours of every syllable.
//
// Frame i of the analysis is frame ⌊SelStart·100/SampleRate⌋ − ⌊ViewStart·100/SampleRate⌋ + i of the view's
// pitch track; n = (SelEnd − SelStart)·100/SampleRate, and frames 0 ... n are read. The sentence starts at
// the frame before its first voicing onset and ends at the frame after its last voiced stretch.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "intonation/intonation_record.h"

namespace voxtrel {

// The selection must last 2.00 ... 9.50 s, in hundredths of a second.
inline constexpr int kShortestSentenceCs = 200;
inline constexpr int kLongestSentenceCs = 950;
// The voiceless lead asked for the first syllable: at most 200 ms, entered in ms, kept in 10-ms frames.
inline constexpr int kLongestLeadFrames = 20;
inline constexpr int kMsPerFrame = 10;

enum class SelectionCheck { kOk, kNothingSelected, kTooShortOrLong };
// d = (SelEnd − SelStart)·100/SampleRate as the 16-bit value the command computes.
SelectionCheck CheckSentenceSelection(int32_t sel_start, int32_t sel_end, int32_t sample_rate);

struct SentencePitch {
  std::vector<float> period;  // n + 1 periods in samples (0 = unvoiced)
  std::vector<float> f0;      // SampleRate / period, 0 where the period is 0
  float highest = 0.0f;
  float lowest = kNoLowestF0Hz;
  int start = -1;  // frame before the first voicing onset; −1 when the selection holds no onset
  int end = -1;    // frame after the last voiced stretch; −1 when none ends inside the selection
  bool HasSentence() const { return start >= 0 && end > start; }
  int LastFrame() const { return static_cast<int>(f0.size()) - 1; }  // n
};

// The analysed frames of the view's track: first_frame + 0 ... first_frame + n; frames the track does not
// hold count as unvoiced.
SentencePitch SentencePitchOf(std::span<const float> view_track, int first_frame, int n, int32_t sample_rate);
// first_frame and n of a selection in a view.
int SentenceFirstFrame(int32_t sel_start, int32_t view_start, int32_t sample_rate);
int SentenceFrameCount(int32_t sel_start, int32_t sel_end, int32_t sample_rate);

enum class SyllableSplit { kOk, kNoVoicedStretch, kTooManySyllables };
struct SyllableSplitResult {
  SyllableSplit status = SyllableSplit::kOk;
  int voiced_stretches = 0;  // how many there were (also when refused)
};
// Fills bound_count, syllable_bounds and voicing_onsets of `record` and resets its segments to one segment
// over the whole sentence (segment arrays cleared, ranges undetermined). Refused (record untouched) when
// the selection holds no whole voiced stretch or more than 29 of them.
SyllableSplitResult SplitSyllables(const SentencePitch& pitch, IntonationRecord& record);

// The voiceless lead entered in ms as frames, or nothing when it reaches more than 200 ms or before the
// first analysed frame ("此值太大，超出语音段头，请重输入！", asked again).
std::optional<int> VoicelessLeadFrames(unsigned entry_ms, int sentence_start);
// Moves the sentence start and the first syllable bound `lead` frames earlier (the value accepted above).
void ApplyVoicelessLead(int lead, SentencePitch& pitch, IntonationRecord& record);

// contour13 (13 points over the whole syllable, a voicing onset taking the onset's own F0) and
// voiced_contour9 (9 points over its voiced part) of every syllable.
void BuildContours(const SentencePitch& pitch, IntonationRecord& record);

}  // namespace voxtrel
