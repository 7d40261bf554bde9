#include "platform/windows/core/objects/WindowWidget.h"

#include "platform/windows/core/objects/WindowObject.h"

#include <QPaintEvent>
#include <QPainter>

WindowWidget::WindowWidget(WindowObject& window, QWidget* parent)
    : QWidget(parent), windowObject(window) {
    // The window paints every pixel itself from its backing image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void WindowWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    windowObject.Paint(painter, event->region(), !presentOnly);
}
