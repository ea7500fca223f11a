/*
 * Works out one segment's high and low pitch from the answers to the range prompts.
 * DetermineSegmentRange converts the segment's extremes to semitones, takes each of the two values
 * from a margin or a training width, and converts both back to Hz; the first unacceptable answer
 * ends the work with a refusal. Determining leaves the record alone: StoreSegmentRange writes the
 * result, and contour offsets computed before that are stale until UpdateContourOffsets runs
 * again, because PlotTop reads high_hz.
 */
#include "intonation/pitch_range.h"

#include <algorithm>
#include <cstdio>

#include "dsp/semitones.h"
#include "intonation/intonation_messages.h"

namespace voxtrel {
namespace {

constexpr double kPercent = 100.0;

// Leaves `range` empty, which is what marks a refusal. The message may be empty too, so callers
// must test `range`, not the text.
RangeOutcome Refused(const char* message, const char* caption = "") {
  RangeOutcome o;
  o.message = message;
  o.caption = caption;
  return o;
}

}  // namespace

bool MarginAcceptable(int percent) { return percent >= 0 && percent <= kMaxMarginPercent; }

double SegmentSpanSemitones(const IntonationRecord& record, int g) {
  if (g < 0 || g >= kSegmentBoundCapacity) return 0.0;
  return HzToSemitone(record.max_f0[static_cast<size_t>(g)]) - HzToSemitone(record.min_f0[static_cast<size_t>(g)]);
}

// With extremes 12 and 20 the span is 8, so a margin of 25 percent moves each end by 2: high 22,
// low 10.
double HighFromMargin(double smax, double span, int percent) { return smax + span * percent / kPercent; }
double LowFromMargin(double smin, double span, int percent) { return smin - span * percent / kPercent; }

// With extremes 12 and 20, a width of 10 gives min(10, 12) = 10; a width of 5 gives min(15, 12) =
// 12, so a narrow training range does not cut into the segment's own pitch.
double LowFromTraining(double smax, double smin, double width) {
  return std::max(std::min(smax - width, smin), kLowestLowSemitone);
}

double HighFromTraining(double smax, double smin, double width) { return std::max(smin + width, smax); }

std::optional<double> TrainingWidth(const TrainingRange& training, int choice) {
  switch (choice) {
    case kTrainingLargest: return training.largest;
    case kTrainingMean: return training.mean;
    case kTrainingSmallest: return training.smallest;
    default: return std::nullopt;
  }
}

RangeOutcome DetermineSegmentRange(const IntonationRecord& record, int g, const RangeAnswers& a,
                                   const TrainingRange& training) {
  using namespace intonation_text;
  if (g < 0 || g >= std::min<int>(record.segment_count, kMaxSegments)) return Refused("");
  // UpdateSegmentExtremes leaves 0 and kNoLowestF0Hz in a segment without voiced frames; the
  // negated comparison refuses that pair and a NaN as well.
  const double max_f0 = record.max_f0[static_cast<size_t>(g)], min_f0 = record.min_f0[static_cast<size_t>(g)];
  // A segment without voice (only neutral-tone syllables, say) has no range to determine.
  if (!(max_f0 > kVoicedHz) || min_f0 > max_f0) return Refused("");
  const double smax = HzToSemitone(max_f0), smin = HzToSemitone(min_f0), span = smax - smin;
  if (a.order != kHighFirst && a.order != kLowFirst) return Refused(kOnlyOneOrTwo, kErrorCaption);

  // Returns the refusal, or nothing once `value` is set. The width is laid off from the bare
  // extreme, not from the value already widened by a margin.
  auto from_training = [&](bool high, double& value) -> std::optional<RangeOutcome> {
    if (!training.Loaded()) return Refused(kNoTrainingRange);
    const std::optional<double> width = TrainingWidth(training, a.training_choice);
    if (!width) return Refused(kBadEntry, kErrorCaption);
    value = high ? HighFromTraining(smax, smin, *width) : LowFromTraining(smax, smin, *width);
    return std::nullopt;
  };

  // Only answers on the chosen path are checked: in order 1 high_source is not read, and
  // low_margin counts only when the low value comes from the extreme.
  SegmentRange r;
  if (a.order == kHighFirst) {
    if (!MarginAcceptable(a.high_margin)) return Refused(kOutOfBounds, kErrorCaption);
    r.high_st = HighFromMargin(smax, span, a.high_margin);
    if (a.low_source == kFromExtreme) {
      if (!MarginAcceptable(a.low_margin)) return Refused(kOutOfBounds, kErrorCaption);
      r.low_st = LowFromMargin(smin, span, a.low_margin);
    } else if (a.low_source == kFromTraining) {
      if (auto refusal = from_training(false, r.low_st)) return *refusal;
    } else {
      return Refused(kOnlyOneOrTwo, kErrorCaption);
    }
  } else {
    if (!MarginAcceptable(a.low_margin)) return Refused(kOutOfBounds, kErrorCaption);
    r.low_st = LowFromMargin(smin, span, a.low_margin);
    if (a.high_source == kFromExtreme) {
      if (!MarginAcceptable(a.high_margin)) return Refused(kOutOfBounds, kErrorCaption);
      r.high_st = HighFromMargin(smax, span, a.high_margin);
    } else if (a.high_source == kFromTraining) {
      if (auto refusal = from_training(true, r.high_st)) return *refusal;
    } else {
      return Refused(kOnlyOneOrTwo, kErrorCaption);
    }
  }
  r.high_hz = SemitoneToHz(r.high_st);
  r.low_hz = SemitoneToHz(r.low_st);
  RangeOutcome o;
  o.range = r;
  return o;
}

// Does not check g, so it must be an index that DetermineSegmentRange accepted.
void StoreSegmentRange(IntonationRecord& record, int g, const SegmentRange& range) {
  const size_t i = static_cast<size_t>(g);
  record.high_st[i] = StoredFloat(range.high_st);
  record.low_st[i] = StoredFloat(range.low_st);
  record.high_hz[i] = StoredFloat(range.high_hz);
  record.low_hz[i] = StoredFloat(range.low_hz);
}

std::string SegmentRangeMessage(int g, const SegmentRange& range) {
  char text[256];
  std::snprintf(text, sizeof text, "本段为第%d段，调域高值=%.2fHz(%.2f)，低值==%.2fHz(%.2f)", g + 1, range.high_hz,
                range.high_st, range.low_hz, range.low_st);
  return text;
}

}  // namespace voxtrel
