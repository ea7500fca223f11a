#include "window/client_widget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>

#include "window/main_window.h"

namespace voxtrel {

ClientWidget::ClientWidget(MainWindow* window) : QWidget(window), window_(window) {
  // The drawing area keeps its size while the maximised window is larger: what lies around it is painted
  // white like the area itself, as the window's white background was. The menu bar keeps the usual look.
  QPalette white = window->palette();
  white.setColor(QPalette::Window, Qt::white);
  window->setPalette(white);
  window->setAutoFillBackground(true);
  window->menuBar()->setPalette(QApplication::palette(window->menuBar()));
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), Qt::white);
  painter.drawImage(event->rect().topLeft(), window_->surface(), event->rect());
}

void ClientWidget::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton) window_->OnMouse(MouseAction::kLeftDown, p.x(), p.y(), event->modifiers());
  if (event->button() == Qt::RightButton) window_->OnMouse(MouseAction::kRightDown, p.x(), p.y(), event->modifiers());
}

void ClientWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton) window_->OnMouse(MouseAction::kLeftUp, p.x(), p.y(), event->modifiers());
}

void ClientWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    window_->OnMouse(MouseAction::kLeftDouble, p.x(), p.y(), event->modifiers());
  }
}

void ClientWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  window_->OnMouse(MouseAction::kMove, p.x(), p.y(), event->modifiers());
}

void ClientWidget::keyPressEvent(QKeyEvent* event) { window_->OnKeyDown(event->key(), event->text()); }

}  // namespace voxtrel
