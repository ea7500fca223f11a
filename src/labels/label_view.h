#pragma once
// The label editor's view: zoom, the first sample shown, the scroll bar's clicks, which tier a click is in,
// and what each button of the window asks and sets. W is the client width; the visible width is W − 40
// pixels from x = 20.
//
// Zoom: base samples per pixel = SampleCount / (W − 40), set when the window opens; spp = base / zoom.
// Expanding doubles the zoom and keeps the first sample, refused once spp < SampleRate/300 (integer
// quotient: 73 at 22,050 Hz); shrinking halves it and shows the start, refused at zoom 1.
// The first sample is clamped so that the view ends at the signal's end, but never before sample 0: a
// recording shorter than the window's width at this spp is shown from its start.

#include <cstdint>

#include "labels/label_set.h"

namespace voxtrel::labels {

// LabelMode: what a click in the tiers does.
namespace label_mode {
inline constexpr int16_t kNotPainted = 0;
inline constexpr int16_t kPainted = 1;
inline constexpr int16_t kAddMarker = 2;
inline constexpr int16_t kDeleteMarker = 4;
inline constexpr int16_t kAddLabel = 5;
inline constexpr int16_t kDeleteLabel = 6;
inline constexpr int16_t kPlaySegment = 7;
inline constexpr int16_t kSaveSegment = 8;
}  // namespace label_mode

// Control ids of the window's buttons.
namespace label_button {
inline constexpr int kExpand = 1048;
inline constexpr int kShrink = 1049;
inline constexpr int kAddMarker = 1050;
inline constexpr int kDeleteMarker = 1051;
inline constexpr int kAddLabel = 1052;
inline constexpr int kDeleteLabel = 1053;
inline constexpr int kPlaySegment = 1054;
inline constexpr int kSaveSegment = 1055;
inline constexpr int kSaveLabels = 1;
}  // namespace label_button

inline constexpr int kViewMargin = 20;           // left edge of the bands; they end 20 before W
inline constexpr int kVisibleInset = 40;         // visible width = W − 40
inline constexpr int kExpandLimitDivisor = 300;  // expanding stops below SampleRate/300 spp
inline constexpr int kScrollTop = 177, kScrollBottom = 197;  // a click counts for the bar inside (exclusive)
inline constexpr int kScrollBoxWidth = 20;
inline constexpr int kScrollStepSeconds = 2;     // the end boxes move by 2 s
inline constexpr int kTierTop = 220, kTierPitch = 40, kTierAreaBottom = 380;

struct LabelView {
  int client_width = 0;
  int16_t zoom = 1;
  double base_samples_per_pixel = 1.0;
  int32_t first_sample = 0;
  int16_t mode = label_mode::kNotPainted;
  int16_t current_tier = -1;
  const char* status = "";
  double SamplesPerPixel() const { return base_samples_per_pixel / zoom; }
};

// The view of a freshly opened window (zoom 1, start 0, the zoom status line).
LabelView OpenLabelView(int client_width, int32_t sample_count);

inline int VisibleWidth(int client_width) { return client_width - kVisibleInset; }

// first, moved back so that the n = W − 40 columns at spp end at sample_count, and never below 0.
int32_t ClampFirstSample(int32_t first, int client_width, double samples_per_pixel, int32_t sample_count);

// The mapping of the bands as drawn: spp of the view and the clamped first sample.
PixelMap ViewPixelMap(const LabelView& view, int32_t sample_count);

// Tier 0 … 3 of a click, or -1 outside the tier area (20 < x < W − 20, 220 < y < 380).
int TierAtClick(int x, int y, int client_width);

// The scroll bar's geometry from the last paint.
struct ScrollThumb {
  int left = 0;
  int width = 0;
};
ScrollThumb ThumbOf(const LabelView& view, int32_t sample_count);

// The first sample after a click on the scroll bar, or -1 when the click is not on it (zoom 1, outside
// 177 < y < 197, on the thumb).
int32_t ScrollClick(const LabelView& view, int x, int y, int32_t sample_count, int32_t sample_rate);

// A button of the window: the refusal to show (empty when accepted), or the view after it.
struct ButtonResult {
  const char* refusal = "";
  LabelView view;
  bool Accepted() const { return refusal[0] == '\0'; }
};
// Every button but "保存标志" (see label_file.h), by control id.
ButtonResult PressButton(const LabelView& view, int button, const LabelSet& set, int32_t sample_rate);

}  // namespace voxtrel::labels
