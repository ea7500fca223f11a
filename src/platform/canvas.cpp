/*
 * Draws lines, shapes, text and pictures on the caller's image by GDI's coordinate rules. The
 * selecting calls only store pen, brush, font, colours and clip in the shared state; a drawing
 * call reads them and first works out the drawable area, the image cut to the clip. Lines and
 * shapes end in PutPixel or FillArea, which cut to that area, while text and stretched images go
 * through a QPainter clipped to it. MoveTo and LineTo share the current position and the dash
 * phase, so their order decides how a pattern continues.
 */
#include "platform/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

namespace voxtrel {

namespace {

// Dash patterns of GDI's cosmetic pens (on, off, … in pixels).
constexpr int kDashPattern[] = {18, 6};
constexpr int kDotPattern[] = {3, 3};

// Half-open: column r and row b are outside, so r - l is the width and rectangles that share an
// edge share no pixel.
struct Rect {
  int l = 0, t = 0, r = 0, b = 0;
  bool empty() const { return l >= r || t >= b; }
};

// Rectangles that do not meet give a result with l >= r or t >= b, which empty() reports, so
// callers need no separate overlap test.
Rect Intersect(const Rect& a, const Rect& b) {
  return {std::max(a.l, b.l), std::max(a.t, b.t), std::min(a.r, b.r), std::min(a.b, b.b)};
}

QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

// These formats hold one QRgb per pixel, which lets the fast paths write whole scan lines
// directly; other formats go through setPixel.
bool Is32Bit(const QImage& image) {
  const auto f = image.format();
  return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
         f == QImage::Format_ARGB32_Premultiplied;
}

}  // namespace

struct Canvas::State {
  PenStyle pen_style = PenStyle::kSolid;
  int pen_width = 1;
  Rgb pen_color = kBlack;
  bool null_brush = false;
  Rgb brush_color = kWhite;
  QFont font;
  Rgb text_color = kBlack;
  Rgb bk_color = kWhite;
  BkMode bk_mode = BkMode::kOpaque;
  Point position;
  // Position within the dash pattern of a styled pen; it runs on along connected lines and restarts at
  // MoveTo, as GDI's does.
  int pattern_phase = 0;
  // Unset means the whole image may be drawn on. A set but empty rectangle is different: it blocks
  // all drawing.
  std::optional<Rect> clip;
};

Canvas::Canvas(QImage* target) : image_(target), state_(new State) {
  state_->font = QFont(QStringLiteral("宋体"));
  state_->font.setPixelSize(16);
  state_->font.setStyleStrategy(QFont::NoAntialias);
}

// Frees the state only, as the image belongs to the caller. Copying is disabled in the class,
// since a copy would delete the same state again.
Canvas::~Canvas() { delete state_; }

int Canvas::width() const { return image_->width(); }
int Canvas::height() const { return image_->height(); }

// ---------------------------------------------------------------------------------------------------------
// Drawing objects

void Canvas::SelectPen(PenStyle style, int width, Rgb color) {
  state_->pen_style = style;
  // Widths of 0 and below become 1, because the line stamp and the rectangle's bands need at least
  // one pixel.
  state_->pen_width = std::max(1, width);
  state_->pen_color = color;
}

void Canvas::SelectBrush(Rgb color) {
  state_->null_brush = false;
  state_->brush_color = color;
}

void Canvas::SelectNullBrush() { state_->null_brush = true; }

void Canvas::SelectFont(int height, int width, const std::string& face, int weight, bool italic) {
  QFont font(QString::fromStdString(face));
  font.setItalic(italic);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
  font.setWeight(QFont::Weight(std::clamp(weight <= 0 ? 400 : weight, 1, 1000)));
  // GDI: a negative height is the character (em) height; a positive one the cell height, ascent plus
  // descent; 0 a default size.
  const int h = height == 0 ? 16 : std::abs(height);
  font.setPixelSize(h);
  // Qt sizes a font by its em height, so a wanted cell height is approached by scaling: for 20
  // pixels, a cell measured as 23 leads to size 17. Rounding and hinting keep the relation from
  // being exactly linear, hence up to three passes, ending early once the size no longer changes.
  if (height > 0) {
    for (int i = 0; i < 3; ++i) {
      const int cell = QFontMetrics(font).height();
      if (cell <= 0 || cell == h) break;
      const int next = std::max(1, static_cast<int>(std::lround(double(font.pixelSize()) * h / cell)));
      if (next == font.pixelSize()) break;
      font.setPixelSize(next);
    }
  }
  // Measured after the height is settled, because the natural width depends on it. A wanted width
  // of 6 against a natural 8 gives a stretch of 75 percent.
  if (width > 0) {
    const int natural = QFontMetrics(font).averageCharWidth();
    if (natural > 0) {
      font.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * width / natural)), 1, 4000));
    }
  }
  state_->font = font;
}

void Canvas::SetTextColor(Rgb color) { state_->text_color = color; }
void Canvas::SetBkColor(Rgb color) { state_->bk_color = color; }
void Canvas::SetBkMode(BkMode mode) { state_->bk_mode = mode; }

// ---------------------------------------------------------------------------------------------------------
// Pixels

namespace {

// The area a drawing operation may touch: the image, cut to the clip rectangle.
Rect Drawable(const QImage& image, const std::optional<Rect>& clip) {
  Rect area{0, 0, image.width(), image.height()};
  return clip ? Intersect(area, *clip) : area;
}

// The area has to lie within the image, as Drawable guarantees, because the direct write into the
// scan line has no bounds check of its own.
void PutPixel(QImage& image, const Rect& area, int x, int y, Rgb c) {
  if (x < area.l || x >= area.r || y < area.t || y >= area.b) return;
  if (Is32Bit(image)) {
    reinterpret_cast<QRgb*>(image.scanLine(y))[x] = qRgb(c.r, c.g, c.b);
  } else {
    image.setPixel(x, y, qRgb(c.r, c.g, c.b));
  }
}

// An empty or inverted rectangle fills nothing, so callers may pass one that shrank below zero
// size.
void FillArea(QImage& image, const Rect& area, Rect r, Rgb c) {
  r = Intersect(r, area);
  if (r.empty()) return;
  if (Is32Bit(image)) {
    const QRgb v = qRgb(c.r, c.g, c.b);
    for (int y = r.t; y < r.b; ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      std::fill(row + r.l, row + r.r, v);
    }
  } else {
    for (int y = r.t; y < r.b; ++y)
      for (int x = r.l; x < r.r; ++x) image.setPixel(x, y, qRgb(c.r, c.g, c.b));
  }
}

}  // namespace

void Canvas::SetPixel(int x, int y, Rgb color) {
  PutPixel(*image_, Drawable(*image_, state_->clip), x, y, color);
}

// Reading ignores the clip; a position outside the image reads as black.
Rgb Canvas::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= image_->width() || y >= image_->height()) return kBlack;
  const QRgb v = image_->pixel(x, y);
  return Rgb{static_cast<uint8_t>(qRed(v)), static_cast<uint8_t>(qGreen(v)), static_cast<uint8_t>(qBlue(v))};
}

void Canvas::FillRect(int l, int t, int r, int b, Rgb color) {
  FillArea(*image_, Drawable(*image_, state_->clip), {l, t, r, b}, color);
}

// ---------------------------------------------------------------------------------------------------------
// Lines

namespace {

// Whether the pixel at this position of a styled pen's pattern is "on".
bool PatternOn(PenStyle style, int phase) {
  // For a dash, phases 0 to 17 are on and 18 to 23 off, and 24 starts over.
  const int* pattern = style == PenStyle::kDash ? kDashPattern : kDotPattern;
  const int period = pattern[0] + pattern[1];
  return phase % period < pattern[0];
}

}  // namespace

// Draws (x0, y0) to (x1, y1) without the end point (Bresenham), in the selected pen.
void Canvas::DrawSegment(int x0, int y0, int x1, int y1) {
  State& s = *state_;
  if (s.pen_style == PenStyle::kNull) return;
  const Rect area = Drawable(*image_, s.clip);
  // GDI draws styled patterns only with one-pixel pens; wider pens are solid.
  const bool styled = s.pen_style != PenStyle::kSolid && s.pen_width == 1;
  const int w = s.pen_width;
  // A width of 3 covers offsets -1 to 1, a width of 4 covers -1 to 2: even widths reach one pixel
  // further right and down.
  const int lo = -(w - 1) / 2, hi = w / 2;  // a w-pixel square stamp around the point
  // 64-bit error terms: coordinates far off the image must not overflow.
  const int64_t dx = std::llabs(int64_t{x1} - x0), dy = -std::llabs(int64_t{y1} - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int64_t err = dx + dy;
  int x = x0, y = y0;
  // Equal end points draw nothing. The walk also steps through positions outside the area, where
  // only the writes are dropped, so a clipped line keeps the same pixels and the same pattern
  // phase as an unclipped one.
  while (x != x1 || y != y1) {
    if (styled) {
      if (PatternOn(s.pen_style, s.pattern_phase)) {
        PutPixel(*image_, area, x, y, s.pen_color);
      } else if (s.bk_mode == BkMode::kOpaque) {
        PutPixel(*image_, area, x, y, s.bk_color);
      }
      ++s.pattern_phase;
    } else if (w == 1) {
      PutPixel(*image_, area, x, y, s.pen_color);
    } else {
      FillArea(*image_, area, {x + lo, y + lo, x + hi + 1, y + hi + 1}, s.pen_color);
    }
    // Both tests use the error from before either step, which is what allows a diagonal move. From
    // (0, 0) to (4, 2) the error starts at 2 and the pixels are (0, 0), (1, 1), (2, 1) and (3, 2).
    const int64_t e2 = 2 * err;
    if (e2 >= dy) { err += dy; x += sx; }
    if (e2 <= dx) { err += dx; y += sy; }
  }
}

void Canvas::MoveTo(int x, int y) {
  state_->position = {x, y};
  state_->pattern_phase = 0;
}

// The end point is left for the next connected line to paint as its start, so a joint is drawn
// once and uses up one pattern position.
void Canvas::LineTo(int x, int y) {
  DrawSegment(state_->position.x, state_->position.y, x, y);
  state_->position = {x, y};
}

Point Canvas::CurrentPosition() const { return state_->position; }

void Canvas::Polyline(const std::vector<Point>& points) {
  // GDI's Polyline neither uses nor moves the current position.
  const int saved_phase = state_->pattern_phase;
  state_->pattern_phase = 0;
  // The phase was reset once before the loop, so the pattern runs on across the joints. Fewer than
  // two points draw nothing, and the last point stays unpainted.
  for (size_t i = 1; i < points.size(); ++i) {
    DrawSegment(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
  }
  state_->pattern_phase = saved_phase;
}

// ---------------------------------------------------------------------------------------------------------
// Shapes

void Canvas::Rectangle(int l, int t, int r, int b) {
  State& s = *state_;
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  const Rect area = Drawable(*image_, s.clip);
  if (s.pen_style == PenStyle::kNull) {
    // Without a pen GDI fills one pixel less to the right and below.
    if (!s.null_brush) FillArea(*image_, area, {l, t, r - 1, b - 1}, s.brush_color);
    return;
  }
  // The pen is limited to half the shorter side, rounded up, so opposite bands cannot leave the
  // rectangle. A pen of 5 on a 6 × 4 area becomes 2, and two bands of 2 fill the height.
  const int w = std::min({s.pen_width, (r - l + 1) / 2, (b - t + 1) / 2});
  // The fill stops short of the outline, so in transparent mode the gaps of a patterned outline
  // show the earlier picture and not the brush.
  if (!s.null_brush) FillArea(*image_, area, {l + w, t + w, r - w, b - w}, s.brush_color);
  if (r - l <= 0 || b - t <= 0) return;
  if (s.pen_style != PenStyle::kSolid && s.pen_width == 1) {
    const Point saved = s.position;
    const int saved_phase = s.pattern_phase;
    s.pattern_phase = 0;
    // The four sides follow each other round the rectangle, each leaving its end to the next, so
    // the corners of an ordinary rectangle are painted once and the pattern runs on. The last
    // column and row inside are r - 1 and b - 1.
    DrawSegment(l, t, r - 1, t);
    DrawSegment(r - 1, t, r - 1, b - 1);
    DrawSegment(r - 1, b - 1, l, b - 1);
    DrawSegment(l, b - 1, l, t);
    // In a 1 × 1 rectangle all four sides have zero length, and its single pixel would be missed
    // without this.
    if (r - l == 1 || b - t == 1) PutPixel(*image_, area, r - 1, b - 1, s.pen_color);
    s.position = saved;
    s.pattern_phase = saved_phase;
    return;
  }
  // The bands overlap in the corners, which does no harm because they have one solid colour.
  FillArea(*image_, area, {l, t, r, t + w}, s.pen_color);
  FillArea(*image_, area, {l, b - w, r, b}, s.pen_color);
  FillArea(*image_, area, {l, t, l + w, b}, s.pen_color);
  FillArea(*image_, area, {r - w, t, r, b}, s.pen_color);
}

void Canvas::Ellipse(int l, int t, int r, int b) {
  State& s = *state_;
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  if (r - l <= 0 || b - t <= 0) return;
  const Rect area = Drawable(*image_, s.clip);
  const double cx = (l + r) / 2.0, cy = (t + b) / 2.0;
  const double ax = (r - l) / 2.0, ay = (b - t) / 2.0;
  const int w = s.pen_style == PenStyle::kNull ? 0 : s.pen_width;
  // Half axes of the inner ellipse: pixels inside the outer one but not inside this one form the
  // outline.
  const double ix = ax - w, iy = ay - w;
  auto inside = [](double px, double py, double a, double c) {
    // A pen at least as wide as a half axis leaves no inner ellipse, so the whole shape takes the
    // pen colour. This also keeps the divisions below away from zero.
    if (a <= 0 || c <= 0) return false;
    return (px * px) / (a * a) + (py * py) / (c * c) <= 1.0;
  };
  for (int y = t; y < b; ++y) {
    for (int x = l; x < r; ++x) {
      // Pixels are judged by their centres, hence the 0.5. In a width of 5 starting at 0 the
      // centre is 2.5, and column 2 lies exactly on it.
      const double px = x + 0.5 - cx, py = y + 0.5 - cy;
      if (!inside(px, py, ax, ay)) continue;
      if (w > 0 && !inside(px, py, ix, iy)) {
        PutPixel(*image_, area, x, y, s.pen_color);
      } else if (!s.null_brush) {
        PutPixel(*image_, area, x, y, s.brush_color);
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------------------
// Text

void Canvas::TextOut(int x, int y, const std::string& text) {
  if (text.empty()) return;
  const State& s = *state_;
  const QString q = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFontMetrics metrics(s.font);
  const Rect area = Drawable(*image_, s.clip);
  if (area.empty()) return;
  // The background box goes down first so that the glyphs are drawn over it. It covers the full
  // advance width and line height, the same values TextWidth and TextHeight return.
  if (s.bk_mode == BkMode::kOpaque) {
    FillArea(*image_, area, {x, y, x + metrics.horizontalAdvance(q), y + metrics.height()}, s.bk_color);
  }
  QPainter painter(image_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setClipRect(QRect(area.l, area.t, area.r - area.l, area.b - area.t));
  painter.setFont(s.font);
  painter.setPen(ToQColor(s.text_color));
  // drawText expects the baseline, so the ascent is added to turn the top-left reference point
  // into one.
  painter.drawText(QPoint(x, y + metrics.ascent()), q);
}

int Canvas::TextWidth(const std::string& text) const {
  return QFontMetrics(state_->font).horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

int Canvas::TextHeight() const { return QFontMetrics(state_->font).height(); }

// ---------------------------------------------------------------------------------------------------------
// Clipping and pictures

void Canvas::SetClip(int l, int t, int r, int b) { state_->clip = Rect{l, t, r, b}; }
// Opens the whole image again. SetClip replaces the previous rectangle and does not nest inside
// it, so a single call is enough.
void Canvas::ClearClip() { state_->clip.reset(); }

void Canvas::BitBlt(int dx, int dy, int w, int h, const QImage& src, int sx, int sy) {
  const Rect area = Drawable(*image_, state_->clip);
  // Cut the destination to what is drawable and to what the source holds.
  Rect dst = Intersect(area, {dx, dy, dx + w, dy + h});
  // Source pixel (0, 0) would land at (dx - sx, dy - sy), which places the whole source in canvas
  // coordinates. With dx 10, sx 5 and a source 20 wide it spans 5 to 25. After this cut each
  // remaining pixel has a source pixel, so the loops below index without checks.
  dst = Intersect(dst, {dx - sx, dy - sy, dx - sx + src.width(), dy - sy + src.height()});
  if (dst.empty()) return;
  if (Is32Bit(*image_) && Is32Bit(src)) {
    for (int y = dst.t; y < dst.b; ++y) {
      const QRgb* from = reinterpret_cast<const QRgb*>(src.constScanLine(y - dy + sy)) + (dst.l - dx + sx);
      QRgb* to = reinterpret_cast<QRgb*>(image_->scanLine(y)) + dst.l;
      // Alpha is forced to opaque, matching the pixels PutPixel writes; the source's own alpha is
      // not blended.
      for (int i = 0; i < dst.r - dst.l; ++i) to[i] = from[i] | 0xff000000u;
    }
    return;
  }
  // When either image has another format, pixels are read as colours and written one by one, which
  // converts between formats.
  for (int y = dst.t; y < dst.b; ++y) {
    for (int x = dst.l; x < dst.r; ++x) {
      const QRgb v = src.pixel(x - dx + sx, y - dy + sy);
      PutPixel(*image_, area, x, y,
               Rgb{static_cast<uint8_t>(qRed(v)), static_cast<uint8_t>(qGreen(v)), static_cast<uint8_t>(qBlue(v))});
    }
  }
}

void Canvas::StretchImage(int l, int t, int r, int b, const QImage& src) {
  if (src.isNull() || r == l || b == t) return;
  const Rect area = Drawable(*image_, state_->clip);
  if (area.empty()) return;
  QPainter painter(image_);
  // Without smoothing, enlarged pixels keep their hard edges and no blended colours appear.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // The clip cuts the result after scaling. Cutting the target rectangle instead would squeeze the
  // whole source into the smaller area.
  painter.setClipRect(QRect(area.l, area.t, area.r - area.l, area.b - area.t));
  painter.drawImage(QRect(l, t, r - l, b - t), src);
}

}  // namespace voxtrel
