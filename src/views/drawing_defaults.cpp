/*
 * Puts pen, brush, font and text colours into a known state, replacing whatever earlier drawing
 * left selected.
 */
#include "views/drawing_defaults.h"

namespace voxtrel {

void UseDrawingDefaults(Canvas& c, int font_height, const char* font_face) {
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
  c.SelectBrush(kWhite);
  c.SelectFont(font_height, 0, font_face);
  c.SetTextColor(kBlack);
  c.SetBkColor(kWhite);
  c.SetBkMode(BkMode::kOpaque);
}

}  // namespace voxtrel
