#pragma once
// The scroll bar of the view, drawn by the main window in the strip (19, 104)–(ClientWidth + 1, 125): a left
// end button from x = 19 to 30, a right end button from ClientWidth − 11 to ClientWidth + 1 and the thumb
// from 30 + ScrollThumbX to 30 + ScrollThumbX + ScrollThumbWidth, all raised boxes 21 pixels high.
//
// Thumb geometry, recomputed whenever the top band is drawn: with r = (ClientWidth − 20) · SampleRate /
// (SampleCount · 100), the part of the signal one screen shows,
//   r ≤ 1:  ScrollThumbWidth = trunc((ClientWidth − 40) · r),
//           ScrollThumbX = trunc(ViewStart · (ClientWidth − 40) / SampleCount), pulled back to
//           ClientWidth − ScrollThumbWidth − 41 when the thumb would pass ClientWidth − 11;
//   r > 1 (or nothing loaded): ScrollThumbX = 0, ScrollThumbWidth = ClientWidth − 41.
// Dragging the thumb moves it with the pointer within 0 … ClientWidth − 41 − ScrollThumbWidth; releasing it
// starts the view at (ScrollThumbX + 1) · SampleCount / (ClientWidth − 39). The end buttons do not react.

#include <cstdint>

namespace voxtrel {

inline constexpr int kScrollStripTop = 104;     // drawn from here …
inline constexpr int kScrollStripBottom = 125;  // … to here
inline constexpr int kScrollHitTop = 106;       // clicks count from here …
inline constexpr int kScrollHitBottom = 124;    // … to here (inclusive)
inline constexpr int kScrollButtonHeight = 21;
inline constexpr int kScrollStripLeft = 19;
inline constexpr int kScrollTrackLeft = 30;     // ScrollThumbX counts from here
inline constexpr int kScrollEndButtonWidth = 11;

struct ScrollThumb {
  int x = 0;      // ScrollThumbX, from x = 30
  int width = 0;  // ScrollThumbWidth
  friend bool operator==(const ScrollThumb&, const ScrollThumb&) = default;
};

ScrollThumb ThumbFor(int client_width, int32_t sample_rate, int32_t sample_count, int32_t view_start);

enum class StripPart { kOutside, kEndButton, kBeforeThumb, kThumb, kAfterThumb };
// Which part of the strip a click at x hits (the y range is checked by the caller).
StripPart HitScrollStrip(const ScrollThumb& thumb, int client_width, int x);

// The thumb position as it follows the pointer from drag_origin_x to x.
int FollowThumb(const ScrollThumb& thumb, int client_width, int drag_origin_x, int x);

// The pointer lies within the thumb's horizontal extent.
bool OnThumb(const ScrollThumb& thumb, int x);

// The first sample of the view for a released thumb.
int32_t ViewStartForThumb(int thumb_x, int32_t sample_count, int client_width);

}  // namespace voxtrel
