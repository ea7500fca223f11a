#pragma once
// Hand correction of the pitch track on a correction view: the strokes of the left and right buttons and
// the Z key as functions of the track.
//
// Left clicks from left to right set correction points on the reference. Between two successive points
// the period of every view column is read from the image row on the straight line between them
// (RowToPeriod × D) and written into the view's PitchTrack and into PitchCurve at the view's columns, so
// that it is drawn in the pitch band, counted by the statistics and saved in the file's pitch trailer. The
// right button ends the stroke. A click left of (or on) the previous point, or right of the analysed
// columns, does not draw backwards or outside the view: the left one starts a new pair there, the right one
// only ends the stroke. Z clears the pitch of the last drawn pair (0, unvoiced) and removes its two points.

#include <cstdint>
#include <span>
#include <vector>

#include "frame/correction_view.h"

namespace voxtrel::frame {

struct CorrectionPoint {
  int column = 0;  // view column (x − 20)
  double row = 0;  // image row (438 − y)
};

struct CorrectionSegment {
  CorrectionPoint from, to;
};

struct CorrectionStroke {
  bool has_point = false;  // a point waits for the next one
  CorrectionPoint last;
  std::vector<CorrectionSegment> segments;  // every pair drawn, oldest first (what Z takes back)
};

// What the view maps clicks with.
struct CorrectionTarget {
  CorrectionKind kind = CorrectionKind::kNarrowBand;
  int harmonic_number = kHarmonicNumberStart;
  int decimation = 1;
  int columns = 0;          // analysed columns of the view
  int32_t first_column = 0;  // PitchCurve index of view column 0 (ViewStart·TimeScale/SampleRate)
};

// The row of a click at y, and whether the y lies on the image.
double RowOfY(int y);
bool OnCorrectionImage(int y);

enum class StrokeResult { kStarted, kDrawn, kIgnored };

// A left click. Writes the columns of the new pair into track (the view's PitchTrack) and curve (PitchCurve;
// columns past either are not written).
StrokeResult AddCorrectionPoint(CorrectionStroke& stroke, const CorrectionTarget& target, CorrectionPoint point,
                                std::span<float> track, std::span<float> curve);
// The right button.
void EndCorrectionStroke(CorrectionStroke& stroke);
// The Z key. False when there is no pair to take back.
bool UndoCorrectionPair(CorrectionStroke& stroke, const CorrectionTarget& target, std::span<float> track,
                        std::span<float> curve);

}  // namespace voxtrel::frame
