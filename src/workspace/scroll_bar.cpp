/*
 * Converts between the view's place in the signal and the thumb's place in the strip. ThumbFor
 * goes from samples to pixels, HitScrollStrip and FollowThumb read the pointer against that thumb,
 * and ViewStartForThumb goes back to samples.
 */
#include "workspace/scroll_bar.h"

#include <algorithm>

namespace voxtrel {

ScrollThumb ThumbFor(int client_width, int32_t sample_rate, int32_t sample_count, int32_t view_start) {
  const int track = client_width - 40;
  ScrollThumb thumb{0, client_width - 41};
  if (sample_count <= 0) return thumb;
  const double r = static_cast<double>(client_width - 20) * sample_rate / (static_cast<double>(sample_count) * 100.0);
  if (r > 1.0) return thumb;
  thumb.width = static_cast<int>(track * r);
  thumb.x = static_cast<int>(int64_t{view_start} * track / sample_count);
  // Width 1020, rate 8000, 160000 samples, view at 80000: r = 0.5 gives width 490 and x 490,
  // ending at 1010, past 1009, so x becomes 489.
  const int last = client_width - thumb.width - 41;
  if (kScrollTrackLeft + thumb.x + thumb.width > client_width - kScrollEndButtonWidth) thumb.x = last;
  thumb.x = std::max(thumb.x, 0);
  return thumb;
}

bool OnThumb(const ScrollThumb& thumb, int x) {
  return x >= kScrollTrackLeft + thumb.x && x <= kScrollTrackLeft + thumb.x + thumb.width;
}

StripPart HitScrollStrip(const ScrollThumb& thumb, int client_width, int x) {
  if (x < kScrollStripLeft || x > client_width + 1) return StripPart::kOutside;
  // Tested before the thumb, so x = 30 counts as end button even when the thumb starts there.
  if (x <= kScrollTrackLeft || x >= client_width - kScrollEndButtonWidth) return StripPart::kEndButton;
  if (x < kScrollTrackLeft + thumb.x) return StripPart::kBeforeThumb;
  if (OnThumb(thumb, x)) return StripPart::kThumb;
  return StripPart::kAfterThumb;
}

int FollowThumb(const ScrollThumb& thumb, int client_width, int drag_origin_x, int x) {
  // The max keeps the upper bound from falling below 0, which std::clamp does not allow.
  const int last = std::max(0, client_width - 41 - thumb.width);
  return std::clamp(thumb.x + x - drag_origin_x, 0, last);
}

int32_t ViewStartForThumb(int thumb_x, int32_t sample_count, int client_width) {
  const int64_t divisor = client_width - 39;
  if (divisor <= 0 || sample_count <= 0) return 0;
  const int64_t start = (int64_t{thumb_x} + 1) * sample_count / divisor;
  return static_cast<int32_t>(std::clamp<int64_t>(start, 0, sample_count));
}

}  // namespace voxtrel
