#include "dsp/pitch_repair.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace voxtrel {
namespace {

constexpr double kJumpChange = 0.15;            // relative change that may start a new segment
constexpr double kStepRatioLow = 0.75;          // ... unless the step continues the previous one
constexpr double kStepRatioHigh = 1.33;
constexpr int kJumpsBeforeRestart = 30;
constexpr int kMarkedSegment = 5;               // segments longer than this are not repaired
constexpr int kReferenceMinimum = 4;            // shortest usable reference segment
constexpr int kRunEdge = 4;                     // frames at a run end that are cleared rather than drawn
constexpr double kFillNeighbourFloor = 10.0;    // step 5: a neighbour must exceed this to be copied
constexpr float kValidPeriod = 1.0f;            // smoothing: neighbours above this count
constexpr float kSmoothedFloor = 2.0f;          // smoothing: frames from this value on are smoothed
// Octave repair, as ratios to the reference period r: below kOctaveLow·r a period is doubled, above
// kOctaveHighBack·r (going back) or kOctaveHighForward·r (going on) halved.
constexpr double kOctaveLow = 0.65;
constexpr double kOctaveHighBack = 1.54;
constexpr double kOctaveHighForward = 1.5;
// A repaired period still this far off r (relative) is an outlier: cleared at a run end, else drawn to
// within kOutlierPull of its distance from r (plus kOutlierSlack samples going on).
constexpr double kOutlierBack = 0.12;
constexpr double kOutlierForward = 0.15;
constexpr double kBendForward = 0.12;           // going on, only where the track also bends this much
constexpr double kOutlierPull = 0.15;
constexpr double kOutlierSlack = 0.5;
constexpr double kDrawnFloor = 5.0;             // periods below this are not drawn
// Smoothing: a step of one frame is split when it is off u by this much and w is off u by this much.
constexpr double kStepOff = 0.2;
constexpr double kStepNeighbourOff = 0.15;

class OctaveRepair {
 public:
  OctaveRepair(std::span<float> v, int n, std::span<float> step)
      : v_(v), step_(step), marks_(static_cast<size_t>(n) + 2, 0) {}

  void RepairRun(int run_start, int run_end) {
    std::vector<std::pair<int, int>> segments;
    int start = run_start;
    int seg_start = start;
    int jumps = 0;
    for (int k = start + 1; k <= run_end; ++k) {
      if (!IsJump(k)) continue;
      if (++jumps == kJumpsBeforeRestart) {
        for (int i = start; i < k; ++i) v_[i] = 0.0f;
        start = k;
        seg_start = k;
        segments.clear();
        jumps = 0;
        continue;
      }
      segments.emplace_back(seg_start, k - 1);
      seg_start = k;
    }
    segments.emplace_back(seg_start, run_end);

    std::pair<int, int> longest = segments.front();
    for (const auto& s : segments) {
      const int len = s.second - s.first + 1;
      if (len > kMarkedSegment) std::fill(marks_.begin() + s.first, marks_.begin() + s.second + 1, 1);
      if (len > longest.second - longest.first + 1) longest = s;
    }
    if (longest.second - longest.first + 1 < kReferenceMinimum) {
      for (int i = start; i <= run_end; ++i) v_[i] = kUndecidedPeriod;
      return;
    }
    RepairBackward(start, longest.first);
    RepairForward(longest.second, run_end);
  }

 private:
  bool IsJump(int k) const {
    const double prev = v_[k - 1];
    if (prev <= 0.0) return false;
    const double change = std::fabs(v_[k] - prev) / prev;
    const double ratio = step_[k] == 0.0f ? 2.0 : static_cast<double>(step_[k - 1]) / step_[k];
    return change >= kJumpChange && !(ratio > kStepRatioLow && ratio < kStepRatioHigh);
  }

  void RepairBackward(int run_start, int seg_start) {
    for (int k = seg_start - 1; k >= run_start; --k) {
      // An undecided frame has no period to double or halve, nor to serve as a reference: it is left to
      // the neighbour fill that follows.
      if (marks_[k] || v_[k] == kUndecidedPeriod || v_[k + 1] == kUndecidedPeriod) continue;
      const double r = v_[k + 1];
      double x = v_[k];
      if (x < kOctaveLow * r) {
        x *= 2.0;
      } else if (x > kOctaveHighBack * r) {
        x /= 2.0;
      }
      const double off = std::fabs(x - r);
      if (r > 0.0 && off / r >= kOutlierBack) {
        if (k - run_start < kRunEdge) {
          for (int i = run_start; i <= k; ++i) v_[i] = 0.0f;
          return;
        }
        if (x >= kDrawnFloor) x = (x > r) ? r + kOutlierPull * off : r - kOutlierPull * off;
      }
      v_[k] = static_cast<float>(x);
    }
  }

  void RepairForward(int seg_end, int run_end) {
    for (int k = seg_end + 1; k <= run_end; ++k) {
      if (marks_[k] || v_[k] == kUndecidedPeriod || v_[k - 1] == kUndecidedPeriod) continue;
      const double r = v_[k - 1];
      double x = v_[k];
      if (x < kOctaveLow * r) {
        x *= 2.0;
      } else if (x > kOctaveHighForward * r) {
        x /= 2.0;
      }
      const double off = std::fabs(x - r);
      if (r > 0.0 && off / r >= kOutlierForward && std::fabs(2.0 * r - v_[k - 2] - x) >= kBendForward * r) {
        if (run_end - k < kRunEdge) {
          for (int i = k; i <= run_end; ++i) v_[i] = 0.0f;
          return;
        }
        if (x >= kDrawnFloor) {
          x = (x > r) ? r + kOutlierPull * off + kOutlierSlack : r - kOutlierPull * off - kOutlierSlack;
        }
      }
      v_[k] = static_cast<float>(x);
    }
  }

  std::span<float> v_;
  std::span<float> step_;
  std::vector<unsigned char> marks_;
};

}  // namespace

int CorrectOctaves(std::span<float> v, int n, std::span<const int16_t> level, int min_period, int max_period,
                   std::span<float> period_step) {
  if (n < 1 || v.size() < static_cast<size_t>(n) + 2 || level.size() < static_cast<size_t>(n) ||
      period_step.size() < static_cast<size_t>(n)) {
    return 0;
  }
  v[0] = 0.0f;
  v[n] = 0.0f;
  v[n + 1] = 0.0f;
  for (int k = 1; k < n; ++k) {
    if (level[k] == 0) {
      v[k] = 0.0f;
    } else if (v[k] < min_period || v[k] > max_period) {
      v[k] = kUndecidedPeriod;
    }
  }

  // Fill pass: each frame sees its predecessor's new value.
  bool waited = false;
  bool changed = false;
  do {
    waited = false;
    changed = false;
    for (int k = 1; k < n; ++k) {
      if (v[k] != kUndecidedPeriod) continue;
      const float prev = v[k - 1];
      const float next = v[k + 1];
      if (prev > min_period && next > min_period) {
        v[k] = (prev + next) / 2.0f;
      } else if (next > min_period) {
        v[k] = next;
      } else if (prev > min_period) {
        v[k] = prev;
      } else if (prev == 0.0f || next == 0.0f) {
        v[k] = 0.0f;
      } else {
        waited = true;
        continue;
      }
      changed = true;
    }
  } while (waited && changed);

  period_step[0] = 0.0f;
  for (int j = 1; j < n; ++j) {
    period_step[j] = (v[j] > kUndecidedPeriod && v[j - 1] > kUndecidedPeriod) ? v[j] - v[j - 1] : 0.0f;
  }

  OctaveRepair repair(v, n, period_step);
  for (int k = 1; k < n;) {
    if (v[k] == 0.0f) {
      ++k;
      continue;
    }
    int end = k;
    while (end + 1 < n && v[end + 1] != 0.0f) ++end;
    repair.RepairRun(k, end);
    k = end + 1;
  }

  for (int k = 2; k < n; ++k) {
    if (v[k] != kUndecidedPeriod) continue;
    const bool prev_ok = v[k - 1] > kFillNeighbourFloor;
    const bool next_ok = v[k + 1] > kFillNeighbourFloor;
    if (prev_ok && next_ok) {
      v[k] = (v[k - 1] + v[k + 1]) / 2.0f;
    } else if (prev_ok) {
      v[k] = v[k - 1];
    } else if (next_ok) {
      v[k] = v[k + 1];
    }
  }

  SmoothPeriods(v, n);
  v[n - 1] = 0.0f;
  return 0;
}

void ScalePeriods(std::span<float> track, int n, int decimation) {
  n = std::min<int>(n, static_cast<int>(track.size()));
  for (int j = 0; j < n; ++j) {
    track[j] = track[j] > kUndecidedPeriod ? track[j] * static_cast<float>(decimation) : 0.0f;
  }
}

void SmoothPeriods(std::span<float> v, int n) {
  n = std::min<int>(n, static_cast<int>(v.size()));
  if (n < 1) return;
  auto at = [&](int i) -> double { return (i < 0 || i >= n) ? 0.0 : v[i]; };

  for (int k = 1; k < n; ++k) {
    const double u = at(k - 1);
    const double w = at(k + 1);
    if (u > kValidPeriod && w > kValidPeriod && std::fabs(u - v[k]) > kStepOff * u &&
        std::fabs(u - w) > kStepNeighbourOff * u) {
      v[k] = static_cast<float>((u + w) / 2.0);
    }
  }

  for (int k = 1; k < n; ++k) {
    const double x = v[k];
    if (x < kSmoothedFloor) continue;
    const double a2 = at(k - 2), a1 = at(k - 1), b1 = at(k + 1), b2 = at(k + 2);
    const bool va2 = a2 > kValidPeriod, va1 = a1 > kValidPeriod;
    const bool vb1 = b1 > kValidPeriod, vb2 = b2 > kValidPeriod;
    double y = x;
    if (va2 && va1 && vb1 && vb2) {
      y = (2.0 * x + a2 + a1 + b1 + b2) / 6.0;
    } else if (va2 && va1 && vb1) {
      y = (2.0 * x + a2 + a1 + b1) / 5.0;
    } else if (va1 && vb1 && vb2) {
      y = (2.0 * x + a1 + b1 + b2) / 5.0;
    } else if (a1 < kSmoothedFloor && vb1 && vb2) {
      y = (2.0 * b1 - b2 + x) / 2.0;
    } else if (b1 < kSmoothedFloor && va1 && va2) {
      y = (3.0 * a1 - a2) / 2.0;
    }
    v[k] = static_cast<float>(y);
  }
  v[n - 1] = 0.0f;
}

}  // namespace voxtrel
