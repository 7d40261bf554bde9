/*
 * Gives a window Win32-style scroll bars built from QScrollBar widgets. The free functions look up
 * a helper object attached to the window object, and the setters create it and the bar on first
 * use. User actions travel the other way: a Qt signal becomes a WM_HSCROLL or WM_VSCROLL message,
 * and the window answers by calling SetScrollPos. Range changes decide which bars are visible and
 * how much of the client area they take, which is kept in the window's scrollBarSpace and used
 * again on every resize.
 */
#include "platform/editor/ScrollBar.h"

#include "platform/windows/core/objects/WindowObject.h"
#include "platform/windows/operations/WindowOperations.h"

#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <array>

namespace {

// The horizontal and vertical scroll bars of one window, kept as a child of its window object.
// The bars sit inside the window's border along its right and bottom edges and take their
// room from the client area; they move nothing themselves but tell the window what was asked.
class WindowScrollBars : public QObject {
public:
    // The class has no Q_OBJECT macro, so findChild cannot tell it from other QObject children by
    // type. This object name is what identifies it.
    static constexpr const char* Name = "WindowScrollBars";

    explicit WindowScrollBars(WindowObject& window) : QObject(&window), window(&window) {
        setObjectName(QString::fromLatin1(Name));
        if (window.widget) {
            window.widget->installEventFilter(this);
        }
    }

    // Returns the bar, creating it on first request; bar must be SB_HORZ (0) or SB_VERT (1)
    // because it indexes the array. A new bar has the range 0 to 0 and stays hidden until
    // UpdateVisibility finds a real range. The result is null when there is no bar and the window
    // has no widget.
    QScrollBar* Bar(int bar) {
        auto& slot = bars[static_cast<std::size_t>(bar)];
        if (!slot && window->widget) {
            slot = new QScrollBar(bar == SB_HORZ ? Qt::Horizontal : Qt::Vertical,
                                  window->widget.data());
            slot->setRange(0, 0);
            slot->setContextMenuPolicy(Qt::NoContextMenu);
            slot->setFocusPolicy(Qt::NoFocus);
            slot->installEventFilter(this);
            slot->hide();
            QScrollBar* created = slot;
            connect(created, &QAbstractSlider::actionTriggered, this,
                    [this, bar, created](int action) { OnAction(bar, *created, action); });
            // Sent once at the end of a drag, after the SB_THUMBTRACK messages sent during it.
            connect(created, &QAbstractSlider::sliderReleased, this, [this, bar, created] {
                Request(bar, SB_THUMBPOSITION, created->sliderPosition());
            });
        }
        return slot;
    }

    void UpdateVisibility() {
        QSize space(0, 0);
        for (int bar : {SB_HORZ, SB_VERT}) {
            QScrollBar* scrollBar = bars[static_cast<std::size_t>(bar)];
            if (scrollBar == nullptr) {
                continue;
            }
            // Any range with equal ends hides the bar, so 5 to 5 does so as well as 0 to 0.
            const bool shown = scrollBar->maximum() > scrollBar->minimum();
            scrollBar->setVisible(shown);
            if (shown && bar == SB_HORZ) {
                space.setHeight(scrollBar->sizeHint().height());
            } else if (shown) {
                space.setWidth(scrollBar->sizeHint().width());
            }
        }
        Place(space);
        // The size is reported only when the room taken has changed. The new value is stored
        // first, so if the window sets its range again while handling the report, the nested call
        // finds nothing changed and stops here.
        if (window->scrollBarSpace != space) {
            window->scrollBarSpace = space;
            window->ReportSize();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window->widget && event->type() == QEvent::Resize) {
            Place(window->scrollBarSpace);
        }
        // The window's content does not follow the mouse wheel.
        if (watched != window->widget && event->type() == QEvent::Wheel) {
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Lays the bars inside the border and leaves the corner free when both are shown. With a
    // widget of 200 x 100, a border of 1 and bars 16 thick, the vertical bar is at x = 183, y = 1
    // and is 82 high. That length is also its page step, at least 1.
    void Place(QSize space) {
        if (!window->widget) {
            return;
        }
        const int border = window->BorderWidth();
        const QSize outer = window->widget->size();
        if (QScrollBar* vertical = bars[SB_VERT]; vertical != nullptr) {
            vertical->setGeometry(outer.width() - border - space.width(), border, space.width(),
                                  outer.height() - 2 * border - space.height());
            vertical->setPageStep(std::max(1, outer.height() - 2 * border - space.height()));
            vertical->raise();
        }
        if (QScrollBar* horizontal = bars[SB_HORZ]; horizontal != nullptr) {
            horizontal->setGeometry(border, outer.height() - border - space.height(),
                                    outer.width() - 2 * border - space.width(), space.height());
            horizontal->setPageStep(std::max(1, outer.width() - 2 * border - space.width()));
            horizontal->raise();
        }
    }

    // Qt emits actionTriggered after moving the slider position but before updating the value, so
    // the step can still be cancelled here. With a value of 10, a line down has already set the
    // slider to 11; it goes back to 10, and the bar moves only if the window calls SetScrollPos.
    void OnAction(int bar, QScrollBar& scrollBar, int action) {
        int request = -1;
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            request = SB_LINEUP;
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            request = SB_LINEDOWN;
            break;
        case QAbstractSlider::SliderPageStepSub:
            request = SB_PAGEUP;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            request = SB_PAGEDOWN;
            break;
        case QAbstractSlider::SliderToMinimum:
            request = SB_TOP;
            break;
        case QAbstractSlider::SliderToMaximum:
            request = SB_BOTTOM;
            break;
        // A drag is not cancelled: the thumb follows the mouse while the window is told each
        // position.
        case QAbstractSlider::SliderMove:
            Request(bar, SB_THUMBTRACK, scrollBar.sliderPosition());
            return;
        default:
            return;
        }
        // The bar itself stays where it is: the window answers with SetScrollPos.
        scrollBar.setSliderPosition(scrollBar.value());
        Request(bar, request, scrollBar.value());
    }

    // Packs the request into the low word and the position into the high word: SB_THUMBTRACK (5)
    // at 300 gives 0x012C0005. The position has 16 bits here; GetScrollPos returns the full value.
    void Request(int bar, int request, int position) {
        const UINT message = bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
        SendMessageW(window->handle, message,
                     MAKEWPARAM(static_cast<WORD>(request), static_cast<WORD>(position)), 0);
    }

    WindowObject* window;
    // The bars are children of the widget and are deleted with it; QPointer then turns null
    // instead of dangling.
    std::array<QPointer<QScrollBar>, 2> bars;
};

WindowScrollBars* ScrollBarsOf(HWND hwnd, bool create) {
    WindowObject* window = LiveWindow(hwnd);
    if (window == nullptr) {
        return nullptr;
    }
    auto* bars = window->findChild<WindowScrollBars*>(QString::fromLatin1(WindowScrollBars::Name),
                                                      Qt::FindDirectChildrenOnly);
    if (bars == nullptr && create && window->widget) {
        // The window object owns it as its QObject child.
        bars = new WindowScrollBars(*window);
    }
    return bars;
}

// Rejects SB_BOTH (3) and other values before they can index the array of two.
QScrollBar* BarOf(HWND hwnd, int bar, bool create) {
    if (bar != SB_HORZ && bar != SB_VERT) {
        return nullptr;
    }
    WindowScrollBars* bars = ScrollBarsOf(hwnd, create);
    return bars != nullptr ? bars->Bar(bar) : nullptr;
}

} // namespace

BOOL SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL) {
    QScrollBar* scrollBar = BarOf(hwnd, bar, true);
    if (scrollBar == nullptr) {
        return FALSE;
    }
    // A maximum below the minimum is raised to it, so 10 to 3 becomes 10 to 10 and the bar is
    // hidden.
    scrollBar->setRange(minimum, std::max(minimum, maximum));
    ScrollBarsOf(hwnd, false)->UpdateVisibility();
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int position, BOOL) {
    QScrollBar* scrollBar = BarOf(hwnd, bar, true);
    if (scrollBar == nullptr) {
        return 0;
    }
    const int previous = scrollBar->value();
    // setValue clamps to the range and does not emit actionTriggered, so setting the position from
    // code sends no scroll message back to the window.
    scrollBar->setValue(position);
    scrollBar->setSliderPosition(scrollBar->value());
    return previous;
}

int GetScrollPos(HWND hwnd, int bar) {
    QScrollBar* scrollBar = BarOf(hwnd, bar, false);
    return scrollBar != nullptr ? scrollBar->value() : 0;
}

// Does not create a bar. Without one, both outputs are set to 0 and the result is FALSE; either
// pointer may be null.
BOOL GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum) {
    QScrollBar* scrollBar = BarOf(hwnd, bar, false);
    if (minimum != nullptr) {
        *minimum = scrollBar != nullptr ? scrollBar->minimum() : 0;
    }
    if (maximum != nullptr) {
        *maximum = scrollBar != nullptr ? scrollBar->maximum() : 0;
    }
    return scrollBar != nullptr ? TRUE : FALSE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
    const bool enable = arrows != ESB_DISABLE_BOTH;
    bool any = false;
    for (int which : {SB_HORZ, SB_VERT}) {
        if (bar == static_cast<UINT>(which) || bar == static_cast<UINT>(SB_BOTH)) {
            // A bar that does not exist yet is created, so its enabled state is already set when a
            // range later shows it.
            if (QScrollBar* scrollBar = BarOf(hwnd, which, true); scrollBar != nullptr) {
                scrollBar->setEnabled(enable);
                any = true;
            }
        }
    }
    return any ? TRUE : FALSE;
}

int ScrollWindow(HWND hwnd, int dx, int dy, const RECT*, const RECT*) {
    WindowObject* window = LiveWindow(hwnd);
    if (window == nullptr) {
        return 0;
    }
    // Moves only children that have a window handle and a widget; the scroll bars are plain Qt
    // widgets and keep their place at the edges.
    for (HWND child : window->children) {
        if (WindowObject* control = LiveWindow(child); control != nullptr && control->widget) {
            control->widget->move(control->widget->pos() + QPoint(dx, dy));
        }
    }
    window->Invalidate(true);
    return 1;
}
