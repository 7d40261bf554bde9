#pragma once

// Private to platform/: the widget under a window of a registered class.

#include <QWidget>

class WindowObject;

class WindowWidget : public QWidget {
    Q_OBJECT
public:
    WindowWidget(WindowObject& window, QWidget* parent);

    // While set, a paint puts the backing image on the screen without sending WM_PAINT.
    bool presentOnly = false;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WindowObject& windowObject;
};
