#pragma once
// The drawing objects of a fresh device context: a one-pixel black pen, a white brush, black text on an
// opaque white background, in the font the picture names.

#include "platform/canvas.h"

namespace voxtrel {

void UseDrawingDefaults(Canvas& c, int font_height, const char* font_face);

}  // namespace voxtrel
