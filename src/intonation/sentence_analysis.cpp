/*
 * Turns a selected stretch of sound into a sentence's pitch, syllables and contours, in frames of
 * one centisecond. SentencePitchOf cuts the frames out of the view's track and finds where voice
 * starts and ends; SplitSyllables builds a fresh record with a single segment from them.
 * ApplyVoicelessLead can then move the start earlier. BuildContours samples each syllable from the
 * resulting bounds, so it must come after both, and again after a new split, which discards the
 * contours.
 */
#include "intonation/sentence_analysis.h"

#include <algorithm>

#include "intonation/segments.h"

namespace voxtrel {
namespace {

constexpr int kCentisecondsPerSecond = 100;

// A value of exactly kVoicedHz is neither voiced nor unvoiced, so it takes part in no step.
bool Voiced(float hz) { return hz > kVoicedHz; }
bool Unvoiced(float hz) { return hz < kVoicedHz; }

float F0At(const SentencePitch& pitch, int i) {
  return i >= 0 && i < static_cast<int>(pitch.f0.size()) ? pitch.f0[static_cast<size_t>(i)] : 0.0f;
}

}  // namespace

SelectionCheck CheckSentenceSelection(int32_t sel_start, int32_t sel_end, int32_t sample_rate) {
  if (sample_rate <= 0) return SelectionCheck::kNothingSelected;
  // Widened to 64 bits because samples times 100 can overflow 32. At 16000 Hz, 32000 samples give
  // 200.
  const int64_t d = (int64_t{sel_end} - sel_start) * kCentisecondsPerSecond / sample_rate;
  if (d <= 0) return SelectionCheck::kNothingSelected;
  if (d < kShortestSentenceCs || d > kLongestSentenceCs) return SelectionCheck::kTooShortOrLong;
  return SelectionCheck::kOk;
}

int SentenceFirstFrame(int32_t sel_start, int32_t view_start, int32_t sample_rate) {
  // Each position is rounded down to its own frame before subtracting. At 16000 Hz, samples 250
  // and 100 lie in frames 1 and 0, a distance of 1, whereas converting the difference of 150 would
  // give 0. The rate must not be 0 here.
  return static_cast<int>(int64_t{sel_start} * kCentisecondsPerSecond / sample_rate -
                          int64_t{view_start} * kCentisecondsPerSecond / sample_rate);
}

int SentenceFrameCount(int32_t sel_start, int32_t sel_end, int32_t sample_rate) {
  return static_cast<int>((int64_t{sel_end} - sel_start) * kCentisecondsPerSecond / sample_rate);
}

SentencePitch SentencePitchOf(std::span<const float> view_track, int first_frame, int n, int32_t sample_rate) {
  SentencePitch p;
  if (n < 0 || sample_rate <= 0) return p;
  // Frames 0 ... n are both included, so a voice that stops just before frame n still shows its
  // closing step.
  p.period.assign(static_cast<size_t>(n) + 1, 0.0f);
  p.f0.assign(static_cast<size_t>(n) + 1, 0.0f);
  for (int i = 0; i <= n; ++i) {
    const int64_t t = int64_t{first_frame} + i;
    // Frames outside the view's track count as voiceless, so a selection may reach beyond it.
    const float period = t >= 0 && t < static_cast<int64_t>(view_track.size()) ? view_track[static_cast<size_t>(t)] : 0.0f;
    if (!(period > 0.0f)) continue;
    const float hz = static_cast<float>(sample_rate) / period;
    p.period[static_cast<size_t>(i)] = period;
    p.f0[static_cast<size_t>(i)] = hz;
    p.highest = std::max(p.highest, hz);
    p.lowest = std::min(p.lowest, hz);
  }
  // start becomes the voiceless frame before the first onset, end the voiceless frame after the
  // last voiced one: 0, 0, 200, 210, 0, 0 gives 1 and 4.
  for (int i = 0; i < n; ++i) {
    if (Unvoiced(p.f0[static_cast<size_t>(i)]) && Voiced(p.f0[static_cast<size_t>(i) + 1])) {
      p.start = i;
      break;
    }
  }
  for (int i = n; i >= 1; --i) {
    if (Unvoiced(p.f0[static_cast<size_t>(i)]) && Voiced(p.f0[static_cast<size_t>(i) - 1])) {
      p.end = i;
      break;
    }
  }
  return p;
}

SyllableSplitResult SplitSyllables(const SentencePitch& pitch, IntonationRecord& record) {
  SyllableSplitResult result;
  if (!pitch.HasSentence()) {
    result.status = SyllableSplit::kNoVoicedStretch;
    return result;
  }
  // The last voiced-to-unvoiced step lies at end − 1, so nothing past the sentence end is read.
  for (int i = pitch.start; i < pitch.end; ++i) {
    if (Voiced(F0At(pitch, i)) && Unvoiced(F0At(pitch, i + 1))) ++result.voiced_stretches;
  }
  if (result.voiced_stretches == 0) {
    result.status = SyllableSplit::kNoVoicedStretch;
    return result;
  }
  // The stretches are counted before anything is stored, so the second pass cannot overrun the
  // syllable arrays and a refusal leaves the record as it was.
  if (result.voiced_stretches > kMaxSyllables) {
    result.status = SyllableSplit::kTooManySyllables;
    return result;
  }
  IntonationRecord r;
  // Only the reserved fields survive a new split; ranges, contours and inner boundaries start
  // afresh.
  r.reserved_short = record.reserved_short;
  r.reserved_float = record.reserved_float;
  r.syllable_bounds[0] = static_cast<int16_t>(pitch.start);
  int b = 1;
  for (int i = pitch.start; i < pitch.end; ++i) {
    const float here = F0At(pitch, i), next = F0At(pitch, i + 1);
    // b − 1 is the syllable still open, as b grows only at a syllable's end. With start 1 and
    // voiced frames 2 and 3, the onset is 2 and the bounds are 1 and 3.
    if (Unvoiced(here) && Voiced(next)) r.voicing_onsets[static_cast<size_t>(b - 1)] = static_cast<int16_t>(i + 1);
    if (Voiced(here) && Unvoiced(next)) r.syllable_bounds[static_cast<size_t>(b++)] = static_cast<int16_t>(i);
  }
  r.bound_count = static_cast<int16_t>(b);
  r.segment_count = 1;
  r.segment_bounds[0] = static_cast<int16_t>(pitch.start);
  r.segment_bounds[1] = static_cast<int16_t>(pitch.end);
  UpdateSegmentExtremes(pitch, r);
  record = r;
  return result;
}

std::optional<int> VoicelessLeadFrames(unsigned entry_ms, int sentence_start) {
  const unsigned v = entry_ms / kMsPerFrame;
  // The upper limit is tested on the unsigned value first, so a huge entry cannot turn negative in
  // the cast.
  if (v > static_cast<unsigned>(kLongestLeadFrames) || sentence_start - static_cast<int>(v) < 0) return std::nullopt;
  return static_cast<int>(v);
}

// The start is held in three places that must agree. The first onset stays, so the lead lengthens
// only the voiceless part of syllable 0. `lead` must come from VoicelessLeadFrames, as nothing is
// checked here.
void ApplyVoicelessLead(int lead, SentencePitch& pitch, IntonationRecord& record) {
  pitch.start -= lead;
  record.syllable_bounds[0] = static_cast<int16_t>(pitch.start);
  record.segment_bounds[0] = static_cast<int16_t>(pitch.start);
}

void BuildContours(const SentencePitch& pitch, IntonationRecord& record) {
  const int syllables = std::clamp(record.SyllableCount(), 0, kMaxSyllables);
  for (int k = 0; k < syllables; ++k) {
    const int bound = record.syllable_bounds[static_cast<size_t>(k)];
    const int next_bound = record.syllable_bounds[static_cast<size_t>(k) + 1];
    const int onset = record.voicing_onsets[static_cast<size_t>(k)];
    // The first syllable starts at the sentence start itself, the others after the previous one's end.
    const int first = k == 0 ? pitch.start : bound + 1;
    // Either way point 12 falls on the syllable's last voiced frame: bounds 39 and 64 give first
    // 40 and length 24, so the points are 40, 42 ... 64.
    const int length = k == 0 ? next_bound - bound : next_bound - bound - 1;
    auto& c13 = record.contour13[static_cast<size_t>(k)];
    for (int j = 0; j < kContourPoints; ++j) {
      float hz = F0At(pitch, first + j * length / (kContourPoints - 1));
      // Sampling can step over the onset. With points at 44 and 46 and the onset at 45, the point
      // at 46 takes frame 45's pitch, so the voiced part begins with its true first value.
      if (j > 0 && Voiced(hz) && Unvoiced(c13[static_cast<size_t>(j) - 1])) hz = F0At(pitch, onset);
      c13[static_cast<size_t>(j)] = hz;
    }
    // Measured from the onset, so these points leave out the voiceless lead and run from the first
    // voiced frame to the syllable's end.
    const int voiced_length = next_bound - onset;
    auto& c9 = record.voiced_contour9[static_cast<size_t>(k)];
    for (int j = 0; j < kVoicedContourPoints; ++j) {
      c9[static_cast<size_t>(j)] = F0At(pitch, onset + j * voiced_length / (kVoicedContourPoints - 1));
    }
  }
}

}  // namespace voxtrel
