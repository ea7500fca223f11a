#include "workspace/area_copy.h"

#include <algorithm>
#include <cstdint>

namespace voxtrel {

WorkspaceChange ChooseArea(Workspace& ws) {
  ws.AnalysisMode = mode::ChooseArea;
  ws.Area.first_pressed = false;
  WorkspaceChange change;
  change.snapshot = true;
  return change;
}

AreaCopyRequest CopyAreaRequest(const Workspace& ws) {
  AreaCopyRequest request;
  if (ws.AnalysisMode != mode::AreaChosen) {
    request.refusal = Told("", kAreaUndefined, true);
    return request;
  }
  const std::optional<AreaRect> inside = InnerArea(ws.Area);
  // What lies outside the drawing area is not part of the picture.
  if (inside) request.inside = ClipArea(*inside, ws.ClientWidth + LeftMargin, ws.ClientHeight);
  return request;
}

std::optional<AreaRect> InnerArea(const AreaSelection& area) {
  // Corners may lie anywhere the pointer went: the sums are taken wide so that none overflows.
  const int64_t left = std::min(area.x1, area.x2), right = std::max(area.x1, area.x2);
  const int64_t top = std::min(area.y1, area.y2), bottom = std::max(area.y1, area.y2);
  const int64_t width = right - left - 1, height = bottom - top - 1;
  if (width < 1 || height < 1) return std::nullopt;
  return AreaRect{static_cast<int>(left + 1), static_cast<int>(top + 1), static_cast<int>(width),
                  static_cast<int>(height)};
}

std::optional<AreaRect> ClipArea(const AreaRect& rect, int width, int height) {
  const int64_t left = std::max<int64_t>(rect.left, 0), top = std::max<int64_t>(rect.top, 0);
  const int64_t right = std::min<int64_t>(int64_t{rect.left} + rect.width, width);
  const int64_t bottom = std::min<int64_t>(int64_t{rect.top} + rect.height, height);
  if (right <= left || bottom <= top) return std::nullopt;
  return AreaRect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                  static_cast<int>(bottom - top)};
}

std::vector<OutlinePixel> AreaOutline(int x1, int y1, int x2, int y2, int width, int height) {
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  std::vector<OutlinePixel> pixels;
  if (width <= 0 || height <= 0) return pixels;
  // Only the part of the outline inside the drawing area is drawn: a far pointer gives a far corner, and
  // the outline up to it is never more than the area's edges.
  const int row_from = std::max(left, 0), row_to = std::min(right, width - 1);
  const int column_from = std::max(top + 1, 0), column_to = std::min(bottom - 1, height - 1);
  const auto inside_rows = [&](int y) { return y >= 0 && y < height; };
  const auto inside_columns = [&](int x) { return x >= 0 && x < width; };
  for (int x = row_from; x <= row_to; ++x) {
    if (inside_rows(top)) pixels.push_back({x, top});
    if (bottom != top && inside_rows(bottom)) pixels.push_back({x, bottom});
  }
  for (int y = column_from; y <= column_to; ++y) {
    if (inside_columns(left)) pixels.push_back({left, y});
    if (right != left && inside_columns(right)) pixels.push_back({right, y});
  }
  return pixels;
}

}  // namespace voxtrel
