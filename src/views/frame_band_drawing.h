#pragma once
// The frame analyses drawn in the main window's lower band: the glottal-wave curve and the consonant
// parameters (one frame with its band bars, or a segment's gravity–dispersion points).

#include <span>

#include "frame/consonant.h"
#include "platform/canvas.h"

namespace voxtrel {

// v[s … s + n − 1] around the band's middle, scaled so that its largest value (over the same values)
// reaches 0.6 of the half height.
void DrawGlottalWave(Canvas& canvas, std::span<const double> v, int n, int s, int32_t client_width, int client_height);

void DrawConsonantFrame(Canvas& canvas, const frame::ConsonantFrame& f, int detail_top, int32_t client_width,
                        int client_height);
void DrawConsonantSegment(Canvas& canvas, std::span<const frame::ConsonantPoint> points, int detail_top,
                          int32_t client_width, int client_height);

}  // namespace voxtrel
