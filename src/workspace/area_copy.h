#pragma once
// The area copy of the main window (commands 40010 and 40015, modes 7 and 8). The user drags a rectangle
// with the left button; its outline is drawn in purple over the picture, and the inside of the rectangle —
// between the two corner lines, not including them — is what 40015 puts on the clipboard as an image.

#include <optional>
#include <vector>

#include "workspace/input_state.h"
#include "workspace/workspace_change.h"

namespace voxtrel {

inline constexpr const char* kAreaUndefined = "复制区域未定义";
inline constexpr const char* kSelectObjectError = "SelectObject Error";

struct AreaRect {
  int left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const AreaRect&, const AreaRect&) = default;
};

// The inside of the rectangle with these corners; nothing when the corners share a row or a column or
// leave no pixel between them.
std::optional<AreaRect> InnerArea(const AreaSelection& area);

// 40010: mode 7 with no corner pressed yet, and a snapshot (the window has put back a shown outline).
WorkspaceChange ChooseArea(Workspace& ws);

// 40015: the inside of the chosen area to copy; without one, what to show instead ("复制区域未定义" in a
// mode other than 8, nothing when the corners leave no inside).
struct AreaCopyRequest {
  std::optional<AreaRect> inside;
  WorkspaceChange refusal;
};
AreaCopyRequest CopyAreaRequest(const Workspace& ws);

// The part of `rect` inside [0, width) × [0, height); nothing when none of it is.
std::optional<AreaRect> ClipArea(const AreaRect& rect, int width, int height);

struct OutlinePixel {
  int x = 0, y = 0;
};
// The pixels of the outline from (x1, y1) to (x2, y2) that lie inside [0, width) × [0, height), each once:
// the two rows and the two columns through the corners. However far a corner lies, there are at most
// 2 × (width + height) of them.
std::vector<OutlinePixel> AreaOutline(int x1, int y1, int x2, int y2, int width, int height);

}  // namespace voxtrel
