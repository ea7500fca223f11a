#pragma once
// Pitch tracks of made-up sentences for the intonation tests: voiced stretches of known F0 and length
// between unvoiced gaps, as periods at 11025 Hz.

#include <cstdint>
#include <vector>

#include "intonation/intonation_record.h"
#include "intonation/sentence_analysis.h"
#include "intonation/segments.h"

namespace voxtrel::testing {

inline constexpr int32_t kSentenceRate = 11025;

struct Stretch {
  int gap;          // unvoiced frames before it
  int frames;       // voiced frames
  double f0_start;  // Hz, moving linearly to f0_end
  double f0_end;
};

// The periods of the stretches, with `tail` unvoiced frames after the last one.
inline std::vector<float> TrackOf(const std::vector<Stretch>& stretches, int tail) {
  std::vector<float> track;
  for (const Stretch& s : stretches) {
    track.insert(track.end(), static_cast<size_t>(s.gap), 0.0f);
    for (int i = 0; i < s.frames; ++i) {
      const double f0 = s.frames > 1 ? s.f0_start + (s.f0_end - s.f0_start) * i / (s.frames - 1) : s.f0_start;
      track.push_back(static_cast<float>(kSentenceRate / f0));
    }
  }
  track.insert(track.end(), static_cast<size_t>(tail), 0.0f);
  return track;
}

inline SentencePitch PitchOfTrack(const std::vector<float>& track) {
  return SentencePitchOf(track, 0, static_cast<int>(track.size()) - 1, kSentenceRate);
}

// An analysed sentence: syllables split and contours built (no lead).
struct Analysed {
  SentencePitch pitch;
  IntonationRecord record;
};
inline Analysed Analyse(const std::vector<float>& track) {
  Analysed a;
  a.pitch = PitchOfTrack(track);
  SplitSyllables(a.pitch, a.record);
  BuildContours(a.pitch, a.record);
  return a;
}

// The pixel column of frame i.
inline int ColumnOf(int frame) { return frame + kPanelLeftPx; }

}  // namespace voxtrel::testing
