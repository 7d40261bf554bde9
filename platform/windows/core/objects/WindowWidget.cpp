#include "platform/windows/core/objects/WindowWidget.h"

#include "platform/windows/core/objects/WindowObject.h"

#include <QPaintEvent>
#include <QPainter>

WindowWidget::WindowWidget(WindowObject& window, QWidget* parent)
    : QWidget(parent), window_(window) {
    // The window paints every pixel itself from its backing image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void WindowWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    window_.Paint(painter, event->region(), !presentOnly);
}
