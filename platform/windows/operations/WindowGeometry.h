#pragma once

// Private to platform/: outer rectangles of windows and their widgets' geometry.

#include "platform/windows/core/objects/WindowObject.h"

#include <QMargins>
#include <QRect>

// The parent's border, inside which a child's position counts; 0 without a parent.
int ParentBorderWidth(const WindowObject& child);
// The frame around a top-level window's client area; none for children.
QMargins FrameMargins(const WindowObject& window);
// Outer rectangle in the parent's client coordinates (screen coordinates for top-level).
void SetOuterGeometry(WindowObject& window, const QRect& outer);
QRect OuterGeometry(const WindowObject& window);
