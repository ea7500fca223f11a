/*
 * Keeps one list of windows in the order they were registered; a lookup drops destroyed or hidden
 * entries from its end until it meets a visible window.
 */
#include "platform/tool_windows.h"

#include <QPointer>
#include <QWidget>
#include <vector>

namespace voxtrel {

namespace {
std::vector<QPointer<QWidget>>& Windows() {
  static std::vector<QPointer<QWidget>> windows;
  return windows;
}
}  // namespace

void RegisterToolWindow(QWidget* window) { Windows().push_back(window); }

void ShowToolWindow(QWidget* window) {
  RegisterToolWindow(window);
  window->show();
  window->activateWindow();
  window->setFocus();
}

QWidget* LatestToolWindow() {
  // A hidden window dropped here must be registered again to be found.
  auto& windows = Windows();
  while (!windows.empty() && (windows.back().isNull() || !windows.back()->isVisible())) windows.pop_back();
  return windows.empty() ? nullptr : windows.back().data();
}

}  // namespace voxtrel
