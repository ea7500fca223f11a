#include "workspace/area_copy.h"

#include <algorithm>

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
  request.inside = InnerArea(ws.Area);
  return request;
}

std::optional<AreaRect> InnerArea(const AreaSelection& area) {
  const int left = std::min(area.x1, area.x2), right = std::max(area.x1, area.x2);
  const int top = std::min(area.y1, area.y2), bottom = std::max(area.y1, area.y2);
  const int width = right - left - 1, height = bottom - top - 1;
  if (width < 1 || height < 1) return std::nullopt;
  return AreaRect{left + 1, top + 1, width, height};
}

std::vector<OutlinePixel> AreaOutline(int x1, int y1, int x2, int y2) {
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  std::vector<OutlinePixel> pixels;
  for (int x = left; x <= right; ++x) {
    pixels.push_back({x, top});
    if (bottom != top) pixels.push_back({x, bottom});
  }
  for (int y = top + 1; y < bottom; ++y) {
    pixels.push_back({left, y});
    if (right != left) pixels.push_back({right, y});
  }
  return pixels;
}

}  // namespace voxtrel
