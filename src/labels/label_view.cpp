/*
 * Works out the label editor's zoom, scroll position and click mode as plain values. No function
 * changes the view it is given: PressButton returns an altered copy and ScrollClick a new first
 * sample, which the caller has to store. ViewPixelMap clamps the start for drawing without writing
 * it back, while the scroll functions read the stored start as it is.
 */
#include "labels/label_view.h"

#include <algorithm>
#include <cmath>

#include "labels/label_messages.h"

namespace voxtrel::labels {

LabelView OpenLabelView(int client_width, int32_t sample_count) {
  LabelView v;
  v.client_width = client_width;
  // A window of 40 pixels or less counts as one column, which keeps the divisor above zero. An
  // empty recording then gives 0 samples per pixel, replaced by 1 because pixel positions are
  // found by dividing by this value.
  const int n = std::max(1, VisibleWidth(client_width));
  v.base_samples_per_pixel = static_cast<double>(sample_count) / n;
  if (v.base_samples_per_pixel <= 0.0) v.base_samples_per_pixel = 1.0;
  v.status = kStatusZoom;
  return v;
}

int32_t ClampFirstSample(int32_t first, int client_width, double samples_per_pixel, int32_t sample_count) {
  const double span = std::max(0, VisibleWidth(client_width)) * samples_per_pixel;
  // With 800 visible columns at 10 samples each and 10000 samples, a start of 9000 moves back to
  // 2000. With 5000 samples the subtraction gives -3000, which the last line raises to 0.
  if (first + span > sample_count) first = sample_count - static_cast<int32_t>(std::trunc(span));
  return std::max<int32_t>(first, 0);
}

PixelMap ViewPixelMap(const LabelView& view, int32_t sample_count) {
  const double spp = view.SamplesPerPixel();
  return {spp, ClampFirstSample(view.first_sample, view.client_width, spp, sample_count)};
}

int TierAtClick(int x, int y, int client_width) {
  if (!(x > kViewMargin && x < client_width - kViewMargin && y > kTierTop && y < kTierAreaBottom)) return -1;
  // Rows 221 to 260 give tier 0, 261 to 300 tier 1, 301 to 340 tier 2 and 341 to 379 tier 3.
  if (y < 261) return 0;
  if (y <= 300) return 1;
  if (y <= 340) return 2;
  return 3;
}

ScrollThumb ThumbOf(const LabelView& view, int32_t sample_count) {
  const int track = view.client_width - 2 * kVisibleInset;
  ScrollThumb t;
  // The product is taken in 64 bits: a track of 800 pixels times a start of 3000000 already
  // exceeds 32 bits.
  t.left = kVisibleInset +
           (sample_count > 0 ? static_cast<int>(int64_t{track} * view.first_sample / sample_count) : 0);
  t.width = track / std::max<int16_t>(view.zoom, 1);
  return t;
}

int32_t ScrollClick(const LabelView& view, int x, int y, int32_t sample_count, int32_t sample_rate) {
  if (view.zoom <= 1 || !(y > kScrollTop && y < kScrollBottom)) return -1;
  const int w = view.client_width;
  const int32_t v = sample_count / view.zoom;
  const int32_t step = kScrollStepSeconds * sample_rate;
  const int32_t first = view.first_sample;
  const ScrollThumb thumb = ThumbOf(view, sample_count);
  const int thumb_right = thumb.left + thumb.width;
  int32_t next = -1;
  // Steps that would pass the end land on the last full page instead. With 100000 samples, zoom 4
  // and a step of 20000, a page is 25000: a start of 50000 moves to 70000, but 60000 goes to
  // 75000. The strict comparisons leave the border pixels between the zones, like the thumb
  // itself, at -1.
  if (x > w - kVisibleInset && x < w - kViewMargin) {
    next = first < sample_count - step - v ? first + step : sample_count - v;
  } else if (x >= kViewMargin + 1 && x <= kVisibleInset - 1) {
    next = first > step ? first - step : 0;
  } else if (x > thumb_right && x < w - kVisibleInset) {
    next = first < sample_count - 2 * v ? first + v : sample_count - v;
  } else if (x >= kVisibleInset + 1 && x < thumb.left) {
    next = first > v ? first - v : 0;
  }
  return next;
}

ButtonResult PressButton(const LabelView& view, int button, const LabelSet& set, int32_t sample_rate) {
  ButtonResult r{"", view};
  LabelView& v = r.view;
  auto refuse = [&](const char* text) {
    r.refusal = text;
    r.view = view;
    return r;
  };
  switch (button) {
    case label_button::kExpand:
      // The test looks at the scale before doubling, so the accepted step may land below the
      // limit: at 22050 Hz a scale of 80 passes against 73 and becomes 40, and the next press is
      // refused.
      if (view.SamplesPerPixel() < sample_rate / kExpandLimitDivisor) return refuse(kCannotExpand);
      v.zoom = static_cast<int16_t>(view.zoom * 2);
      v.status = kStatusScroll;
      break;
    case label_button::kShrink:
      if (view.zoom < 2) return refuse(kCannotShrink);
      v.zoom = static_cast<int16_t>(view.zoom / 2);
      v.first_sample = 0;
      v.status = v.zoom >= 2 ? kStatusScroll : kStatusZoom;
      break;
    case label_button::kAddMarker:
      v.mode = label_mode::kAddMarker;
      v.status = kStatusAddMarker;
      break;
    case label_button::kDeleteMarker:
      v.mode = label_mode::kDeleteMarker;
      v.status = kStatusDeleteMarker;
      break;
    case label_button::kAddLabel:
      if (!set.AnyMarker()) return refuse(kNoMarkerNoLabel);
      v.mode = label_mode::kAddLabel;
      v.status = kStatusAddLabel;
      break;
    case label_button::kDeleteLabel:
      if (!set.AnyLabel()) return refuse(kNoLabelToDelete);
      v.mode = label_mode::kDeleteLabel;
      v.status = kStatusDeleteLabel;
      break;
    case label_button::kPlaySegment:
      if (!set.AnyMarker()) return refuse(kNoMarkerNoPlay);
      v.mode = label_mode::kPlaySegment;
      v.status = kStatusPlay;
      break;
    case label_button::kSaveSegment:
      if (!set.AnyMarker()) return refuse(kNoMarkerNoSave);
      v.mode = label_mode::kSaveSegment;
      v.status = kStatusSaveSegment;
      break;
    default:
      return r;
  }
  // Reached only when a button was accepted; refusals and unknown ids return earlier and keep the
  // current tier.
  v.current_tier = -1;
  return r;
}

}  // namespace voxtrel::labels
