#pragma once
// Canvas: GDI-style drawing on a QImage, so that drawing code keeps the coordinate rules it was designed
// with:
//   - a rectangle (l, t)–(r, b) covers x in [l, r) and y in [t, b): its outline is drawn with the current
//     pen inside that area and its inside is filled with the current brush;
//   - a line from the current position to (x, y) excludes its end point, and the end becomes the current
//     position;
//   - text is placed with its top-left corner at the reference point (TextOut), in the current font, text
//     colour and background mode;
//   - a clip rectangle limits every drawing operation until it is cleared.
// Further GDI rules kept here:
//   - pens of width w > 1 are solid and stamp a w × w square on each pixel of the line; a rectangle's
//     outline of width w lies wholly inside the rectangle;
//   - the gaps of a dashed (18 on, 6 off) or dotted (3 on, 3 off) pen are painted in the background
//     colour when the background mode is opaque; the pattern runs on along LineTo calls and restarts
//     at MoveTo;
//   - with the null pen, Rectangle fills [l, r - 1) × [t, b - 1), one pixel less, as GDI does;
//   - the defaults are those of a fresh device context: black solid pen of width 1, white brush, black
//     text on an opaque white background, current position (0, 0), no clip.
// All drawing is aliased, pixel for pixel. Text needs a QGuiApplication to exist.
// The canvas draws into an image it does not own; the image must outlive it.

#include <cstdint>
#include <string>
#include <vector>

#include <QImage>

namespace voxtrel {

// A GDI colour reference: red, green, blue.
struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};

enum class PenStyle { kSolid, kDash, kDot, kNull };
enum class BkMode { kTransparent, kOpaque };

struct Point {
  int x = 0, y = 0;
};

class Canvas {
 public:
  explicit Canvas(QImage* target);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  QImage& image() { return *image_; }
  int width() const;
  int height() const;

  // Drawing objects (the "selected" pen, brush and font of a device context).
  void SelectPen(PenStyle style, int width, Rgb color);
  void SelectBrush(Rgb color);
  void SelectNullBrush();
  // height and width in pixels as GDI's CreateFont takes them (width 0: the font's own proportion);
  // weight 400 normal, 700 bold. face is a family name ("宋体", "Arial"); substitutions map it to an
  // installed font.
  void SelectFont(int height, int width, const std::string& face, int weight = 400, bool italic = false);
  void SetTextColor(Rgb color);
  void SetBkColor(Rgb color);
  void SetBkMode(BkMode mode);

  // Lines and shapes.
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  Point CurrentPosition() const;
  // The connected segments, each without its end point; neither uses nor moves the current position.
  void Polyline(const std::vector<Point>& points);
  void Rectangle(int l, int t, int r, int b);
  void FillRect(int l, int t, int r, int b, Rgb color);
  void Ellipse(int l, int t, int r, int b);
  void SetPixel(int x, int y, Rgb color);
  Rgb GetPixel(int x, int y) const;

  // Text with its top-left corner at (x, y); UTF-8.
  void TextOut(int x, int y, const std::string& text);
  int TextWidth(const std::string& text) const;
  int TextHeight() const;

  // Clipping.
  void SetClip(int l, int t, int r, int b);
  void ClearClip();

  // Copies w × h pixels from (sx, sy) of src to (dx, dy) of this canvas.
  void BitBlt(int dx, int dy, int w, int h, const QImage& src, int sx, int sy);
  // Draws the whole of src stretched into the rectangle (l, t)–(r, b).
  void StretchImage(int l, int t, int r, int b, const QImage& src);

 private:
  void DrawSegment(int x0, int y0, int x1, int y1);

  struct State;
  QImage* image_;
  State* state_;
};

}  // namespace voxtrel
