/*
 * Turns clicks into pitch periods along straight lines and takes them back again.
 * AddCorrectionPoint joins a click to the point waiting in the stroke, writes the columns between
 * them and records the pair; UndoCorrectionPair pops the newest pair and zeroes its columns. Both
 * write through WriteColumn, which keeps the view's track and the whole curve in step.
 */
#include "frame/pitch_correction.h"

#include <cmath>

namespace voxtrel::frame {
namespace {

constexpr int kImageTopY = 192;     // clicks on the image: y 192 … 439
constexpr int kImageBottomY = 439;

void WriteColumn(const CorrectionTarget& t, int column, float period, std::span<float> track, std::span<float> curve) {
  if (column < 0) return;
  if (static_cast<size_t>(column) < track.size()) track[static_cast<size_t>(column)] = period;
  // The two arrays have different origins and lengths, so each is tested on its own.
  const int64_t at = int64_t{t.first_column} + column;
  if (at >= 0 && static_cast<size_t>(at) < curve.size()) curve[static_cast<size_t>(at)] = period;
}

}  // namespace

double RowOfY(int y) { return kCorrectionRowZeroY - y; }
bool OnCorrectionImage(int y) { return y >= kImageTopY && y <= kImageBottomY; }

StrokeResult AddCorrectionPoint(CorrectionStroke& stroke, const CorrectionTarget& target, CorrectionPoint point,
                                std::span<float> track, std::span<float> curve) {
  if (point.column < 0 || point.column >= target.columns) {
    stroke.has_point = false;
    return StrokeResult::kIgnored;
  }
  // This test also ensures that span below is at least 1, so the interpolation never divides by
  // zero.
  if (!stroke.has_point || point.column <= stroke.last.column) {
    stroke.has_point = true;
    stroke.last = point;
    return StrokeResult::kStarted;
  }
  const CorrectionPoint from = stroke.last;
  const int span = point.column - from.column;
  for (int c = from.column; c <= point.column; ++c) {
    // From column 10, row 100 to column 14, row 120, column 11 gets row 105.
    const double row = from.row + (point.row - from.row) * (c - from.column) / span;
    const double period = RowToPeriod(target.kind, row, target.harmonic_number) * target.decimation;
    WriteColumn(target, c, static_cast<float>(period), track, curve);
  }
  stroke.segments.push_back({from, point});
  stroke.last = point;
  return StrokeResult::kDrawn;
}

// The recorded segments stay, so they can still be undone after the stroke has ended.
void EndCorrectionStroke(CorrectionStroke& stroke) { stroke.has_point = false; }

bool UndoCorrectionPair(CorrectionStroke& stroke, const CorrectionTarget& target, std::span<float> track,
                        std::span<float> curve) {
  if (stroke.segments.empty()) return false;
  const CorrectionSegment s = stroke.segments.back();
  stroke.segments.pop_back();
  // Earlier periods are not stored, so they do not come back. The target must have the same
  // first_column as when the pair was drawn, or other curve columns are cleared.
  for (int c = s.from.column; c <= s.to.column; ++c) WriteColumn(target, c, 0.0f, track, curve);
  // Both points are gone: the next click starts a new pair.
  stroke.has_point = false;
  return true;
}

}  // namespace voxtrel::frame
