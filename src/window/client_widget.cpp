#include "window/client_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "window/main_window.h"

namespace voxtrel {

ClientWidget::ClientWidget(MainWindow* window) : QWidget(window), window_(window) {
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
