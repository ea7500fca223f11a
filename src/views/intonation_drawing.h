#pragma once
// The pictures of the intonation window, drawn on its surface from the analysis it holds: the pitch panel
// of the sentence with its segment and syllable marks, the status line, the ranges being determined, and
// the range plot (each syllable's 13 points on the semitone scale with the segments' ranges as boxes).

#include <cstdint>
#include <string>

#include "intonation/intonation_record.h"
#include "intonation/sentence_analysis.h"
#include "platform/canvas.h"

namespace voxtrel {

inline constexpr int kIntonationTopHeight = 270;  // the area the panel and the plot clear
inline constexpr Rgb kIntonationCurve{200, 0, 0};
inline constexpr Rgb kIntonationGrid{128, 0, 0};
inline constexpr Rgb kIntonationGreen{0, 200, 0};
inline constexpr Rgb kIntonationStatusRed{255, 0, 0};

struct IntonationPicture {
  int width = 1000;  // client width W of the window
  int16_t mode = 1;  // intonation_mode::
  int16_t range_state = 0;
  int32_t sample_rate = 11025;
  const SentencePitch* pitch = nullptr;
  const IntonationRecord* record = nullptr;  // segment_syllables and contour_offsets up to date for mode 4
  std::string data_file_name;                // for the status line of mode 5
};

// The paint of the window: panel, status box, marks, status text, the ranges of mode 3, and in mode 4 (with
// a range determined or loaded) the range plot in place of the panel.
void DrawIntonationWindow(Canvas& canvas, const IntonationPicture& picture);

// y of F Hz in the pitch panel: 218 − ⌊52·log2(F/64)⌋ (grid lines at 512, 256, 128, 64 Hz: y 62 ... 218).
int IntonationPanelY(double hz);
void DrawIntonationPitchPanel(Canvas& canvas, int width, const SentencePitch& pitch, int32_t sample_rate);
// Segment boundaries as solid green lines; with one segment, the syllables' voiced parts as dotted lines.
void DrawIntonationMarks(Canvas& canvas, const SentencePitch& pitch, const IntonationRecord& record, int32_t sample_rate);
// Each determined range as two green lines over its segment's frames.
void DrawIntonationRangeLines(Canvas& canvas, const IntonationRecord& record);
void DrawIntonationStatus(Canvas& canvas, int width, const std::string& text);
void DrawIntonationRangePlot(Canvas& canvas, int width, const IntonationRecord& record);

}  // namespace voxtrel
