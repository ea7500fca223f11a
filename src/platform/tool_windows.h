#pragma once
// The modeless windows beside the main window (report and help viewers, later the analysis tools).
// Each registers itself when it opens so that scripts can save a picture of the one opened last.

class QWidget;

namespace voxtrel {

void RegisterToolWindow(QWidget* window);
// The most recently registered window that is still open, or null.
QWidget* LatestToolWindow();

}  // namespace voxtrel
