#pragma once
// A segment's pitch range on the semitone scale: its high and low value, each either a margin of the
// segment's own span (R = Smax − Smin) beyond its extremes, or taken from the speaker's training range.
//
// Order 1 (high first): high = Smax + R·p/100; low = Smin − R·p/100, or from a training width T:
// min(Smax − T, Smin) but at least 0.01. Order 2 (low first): low = Smin − R·p/100; high = Smax + R·p/100,
// or max(Smin + T, Smax).

#include <optional>
#include <string>

#include "intonation/intonation_record.h"

namespace voxtrel {

// The answers of the range prompts.
inline constexpr int kHighFirst = 1;
inline constexpr int kLowFirst = 2;
inline constexpr int kFromExtreme = 1;   // the value from the segment's own extreme and a margin
inline constexpr int kFromTraining = 2;  // the value from the training range
inline constexpr int kTrainingLargest = 1, kTrainingMean = 2, kTrainingSmallest = 3;
inline constexpr int kMaxMarginPercent = 50;
inline constexpr double kLowestLowSemitone = 0.01;
// A training range whose largest width is below this is no training range.
inline constexpr double kLeastTrainingWidthSt = 1.0;

// Largest, mean and smallest width of a speaker's training segments, in semitones; −1 when none is loaded.
struct TrainingRange {
  float largest = -1.0f;
  float mean = -1.0f;
  float smallest = -1.0f;
  bool Loaded() const { return largest >= kLeastTrainingWidthSt; }
};

struct RangeAnswers {
  int order = kHighFirst;
  int high_margin = 0;             // percent of R above Smax
  int low_source = kFromExtreme;   // order 1: where the low value comes from
  int low_margin = 0;              // percent of R below Smin
  int high_source = kFromExtreme;  // order 2: where the high value comes from
  int training_choice = kTrainingMean;
};

struct SegmentRange {
  double high_st = 0.0, low_st = 0.0;
  double high_hz = 0.0, low_hz = 0.0;
};

struct RangeOutcome {
  std::optional<SegmentRange> range;
  // The refusal: message and caption, as shown.
  std::string message;
  std::string caption;
};

// A margin answer of 0 ... 50 percent ("输入值超界！" otherwise).
bool MarginAcceptable(int percent);
// Smax − Smin of segment g in semitones, which the margin prompts show ("%5.2f").
double SegmentSpanSemitones(const IntonationRecord& record, int g);

double HighFromMargin(double smax, double span, int percent);
double LowFromMargin(double smin, double span, int percent);
double LowFromTraining(double smax, double smin, double width);
double HighFromTraining(double smax, double smin, double width);
// The width a training choice names; nothing for a choice outside 1 ... 3.
std::optional<double> TrainingWidth(const TrainingRange& training, int choice);

// The range of segment g (from its max_f0 and min_f0) for the given answers, checked in the order the
// prompts ask them; a refusal names the first answer that was not acceptable.
RangeOutcome DetermineSegmentRange(const IntonationRecord& record, int g, const RangeAnswers& answers,
                                   const TrainingRange& training);
// Stores a determined range in segment g.
void StoreSegmentRange(IntonationRecord& record, int g, const SegmentRange& range);
// "本段为第%d段，调域高值=%.2fHz(%.2f)，低值==%.2fHz(%.2f)".
std::string SegmentRangeMessage(int g, const SegmentRange& range);

}  // namespace voxtrel
