#pragma once
// The modeless windows beside the main window (report and help viewers, later the analysis tools).
// Each registers itself when it opens so that scripts can save a picture of the one opened last.

class QWidget;

namespace voxtrel {

void RegisterToolWindow(QWidget* window);
// Registers a newly opened tool window, shows it and gives it the keyboard.
void ShowToolWindow(QWidget* window);
// The most recently registered window that is still open, or null.
QWidget* LatestToolWindow();

}  // namespace voxtrel
