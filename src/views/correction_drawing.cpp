/*
 * Draws the pitch-correction band in layers. CorrectionPicture turns the levels into a bitmap,
 * DrawCorrectionView lays out the band with texts, bitmap and grid, and DrawCorrectionTrack copies
 * the bitmap again to wipe the previous track before drawing the current one. The caller keeps the
 * bitmap between these calls. Column i of the image and value i of the track share x = 20 + i,
 * which keeps the line aligned with the picture.
 */
#include "views/correction_drawing.h"

#include <cstdio>

namespace voxtrel {
namespace {

constexpr Rgb kTrackPen{100, 0, 192};
constexpr int kFontHeight = 16;
constexpr int kNoTrackPenY = 388;
constexpr const char* kNarrowBandHint = "上下箭头键增减频率比例";
constexpr const char* kCepstrumTitle = "根据倒谱修改基频, 深色红线对应基频，蓝线为快速法结果";
constexpr const char* kCepstrumHint = "上下有几条成倍数的平行深红线时，以（接近底部的不算）最下一条为准";
constexpr const char* kMismatchText =
    "如果蓝线（计算所得基频）在某段与对应的参考红色曲线不一致，代表蓝线有误，需要修改：";
constexpr const char* kStrokeText = "在不一致的段用鼠标左键从左到右沿参考红色曲线连续设置至少两个修正点，右键结束此前的修改";
constexpr const char* kUndoText = "'z'键清除最近的两个修正点之间的基频";

}  // namespace

// The number is padded to two places: 5 reads "n= 5", so the text keeps its length up to 99.
std::string NarrowBandCorrectionTitle(int n) {
  char text[200];
  std::snprintf(text, sizeof text, "根据窄带语谱中第 n 次倍频来修改基频, 蓝线为快速法结果，频率比例 n=%2d", n);
  return text;
}

QImage CorrectionPicture(const frame::CorrectionImage& image) {
  // At least one column is made, since a QImage of width 0 is null and has no pixels to fill or
  // copy.
  QImage picture(std::max(1, image.width), frame::kCorrectionRows, QImage::Format_RGB32);
  picture.fill(Qt::white);
  for (int i = 0; i < image.width; ++i) {
    for (int r = 0; r < frame::kCorrectionRows; ++r) {
      // Level 0 gives pure red and 255 white. Row 0 lands on the bottom line because y runs
      // downwards.
      const int g = image.Level(i, r);
      picture.setPixel(i, frame::kCorrectionRows - 1 - r, qRgb(255, g, g));
    }
  }
  return picture;
}

void DrawCorrectionView(Canvas& c, const frame::CorrectionImage& image, const QImage& picture, frame::CorrectionKind kind,
                        int harmonic_number, int32_t rate, int32_t client_width) {
  // The fill wipes the whole band, so it has to come before the texts and the picture.
  c.FillRect(19, 142, client_width + 1, 440, kWhite);
  c.SelectFont(kFontHeight, 0, "宋体");
  c.SetBkMode(BkMode::kOpaque);
  c.SetBkColor(kWhite);
  c.SetTextColor(kBlack);
  const bool nb = kind == frame::CorrectionKind::kNarrowBand;
  c.TextOut(100, 145, nb ? NarrowBandCorrectionTitle(harmonic_number) : kCepstrumTitle);
  c.TextOut(100, 165, nb ? kNarrowBandHint : kCepstrumHint);
  c.TextOut(50, 445, kMismatchText);
  c.TextOut(50, 470, kStrokeText);
  c.TextOut(50, 495, kUndoText);
  c.BitBlt(20, frame::kCorrectionImageTop, picture.width(), picture.height(), picture, 0, 0);
  // The grid crosses the picture's area, so it is drawn after the copy, which would cover it.
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
  for (const frame::GridLine& g : frame::CorrectionGrid(kind, rate, image.decimation)) {
    c.MoveTo(20, g.y);
    c.LineTo(client_width, g.y);
    if (!g.labelled) continue;
    char label[16];
    std::snprintf(label, sizeof label, nb ? "%dK" : "%d", g.value);
    c.TextOut(1, g.label_y, label);
  }
}

void DrawCorrectionTrack(Canvas& c, const QImage& picture, std::span<const float> track, frame::CorrectionKind kind,
                         int harmonic_number, int decimation, int32_t client_width) {
  // The clip holds for the copy and the line, and is cleared at the end so that later drawing is
  // not cut.
  c.SetClip(20, 132, client_width, 440);
  c.BitBlt(20, frame::kCorrectionImageTop, picture.width(), picture.height(), picture, 0, 0);
  c.SelectPen(PenStyle::kSolid, 1, kTrackPen);
  bool previous_drawn = false;
  for (size_t i = 0; i < track.size(); ++i) {
    const int x = 20 + static_cast<int>(i);
    const int y = frame::TrackY(kind, track[i], harmonic_number, decimation);
    // A value without a position breaks the line: the next one that has a position starts with
    // MoveTo instead of joining across the gap. A value alone between two gaps therefore leaves no
    // line.
    if (y == frame::kNoTrackY) {
      c.MoveTo(x, kNoTrackPenY);
      previous_drawn = false;
      continue;
    }
    if (previous_drawn) c.LineTo(x, y);
    else c.MoveTo(x, y);
    previous_drawn = true;
  }
  c.ClearClip();
}

}  // namespace voxtrel
