#pragma once
// The drawing area of the main window. Its paint event only blits the main window's surface; mouse and
// key events are handed to the main window in client coordinates.

#include <QWidget>

namespace voxtrel {

class MainWindow;

class ClientWidget : public QWidget {
 public:
  explicit ClientWidget(MainWindow* window);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  MainWindow* window_;
};

}  // namespace voxtrel
