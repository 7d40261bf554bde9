#include "platform/windows/core/objects/WindowObject.h"

#include "platform/drawing/OpaqueImage.h"
#include "platform/windows/core/loop/IdleSteps.h"
#include "platform/windows/core/objects/WindowWidget.h"
#include "platform/windows/core/state/MessageHandler.h"
#include "platform/windows/core/state/WindowSystem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <QTimerEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace {

class PostedMessage : public QEvent {
public:
    static QEvent::Type Kind() {
        static const auto kind = static_cast<QEvent::Type>(QEvent::registerEventType());
        return kind;
    }
    PostedMessage(UINT message, WPARAM wParam, LPARAM lParam)
        : QEvent(Kind()), message(message), wParam(wParam), lParam(lParam) {}
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

constexpr UINT MinimumTimerPeriod = 10;

// A ring one logical pixel wide, its top and left sides in one colour, then its bottom and right
// in the other. Filled, not stroked, so that it covers every device pixel at any scale.
void FillRing(QPainter& painter, const QRect& ring, const QColor& topLeft,
              const QColor& bottomRight) {
    painter.fillRect(QRect(ring.left(), ring.top(), ring.width(), 1), topLeft);
    painter.fillRect(QRect(ring.left(), ring.top(), 1, ring.height()), topLeft);
    painter.fillRect(QRect(ring.left(), ring.bottom(), ring.width(), 1), bottomRight);
    painter.fillRect(QRect(ring.right(), ring.top(), 1, ring.height()), bottomRight);
}

} // namespace

WindowObject::WindowObject() = default;

WindowObject::~WindowObject() = default;

WindowObject::BusyScope::BusyScope() {
    ++WindowSystem::Instance().windowFrames;
}

WindowObject::BusyScope::~BusyScope() {
    auto& system = WindowSystem::Instance();
    if (--system.windowFrames > 0) {
        return;
    }
    std::vector<WindowObject*> waiting;
    waiting.swap(system.awaitingDeletion);
    for (WindowObject* window : waiting) {
        window->DeleteWhenIdle();
    }
}

void WindowObject::DeleteWhenIdle() {
    auto& system = WindowSystem::Instance();
    if (system.windowFrames > 0) {
        system.awaitingDeletion.push_back(this);
        return;
    }
    if (widget != nullptr) {
        widget->deleteLater();
    }
    deleteLater();
}

LRESULT WindowObject::Send(UINT message, WPARAM wParam, LPARAM lParam) {
    const BusyScope busy;
    if (impl != nullptr) {
        bool handled = true;
        const LRESULT result = impl->ProcessMessage(message, wParam, lParam, handled);
        // A window destroyed by its own handler has no procedure left to pass the message to.
        if (handled || destroyed) {
            return result;
        }
    }
    if (procedure) {
        return procedure(handle, message, wParam, lParam);
    }
    if (windowClass && windowClass->procedure != nullptr) {
        return windowClass->procedure(handle, message, wParam, lParam);
    }
    const WNDPROC fallback = WindowSystem::Instance().defaultProcedure;
    return fallback != nullptr ? fallback(handle, message, wParam, lParam) : 0;
}

WindowObject* WindowObject::Parent() const {
    return LiveWindow(parent);
}

int WindowObject::BorderWidth() const {
    if (!IsChild() || !painted) {
        return 0;
    }
    return ((style & WS_BORDER) != 0 ? 1 : 0) + ((exStyle & WS_EX_CLIENTEDGE) != 0 ? 2 : 0);
}

QSize WindowObject::ClientSize() const {
    if (widget == nullptr) {
        return {0, 0};
    }
    const int border = BorderWidth();
    return {std::max(0, widget->width() - 2 * border - scrollBarSpace.width()),
            std::max(0, widget->height() - 2 * border - scrollBarSpace.height())};
}

void WindowObject::ReportSize() {
    const QSize size = ClientSize();
    if (size == reportedSize || destroyed) {
        return;
    }
    const bool grew = size.width() > reportedSize.width() || size.height() > reportedSize.height();
    const bool first = reportedSize.width() < 0;
    reportedSize = size;
    UpdateBacking();
    for (HWND child : children) {
        if (WindowObject* control = LiveWindow(child)) {
            control->ClipToParent();
        }
    }
    if (!first && windowClass) {
        const UINT redraw = CS_HREDRAW | CS_VREDRAW;
        if ((windowClass->style & redraw) != 0 || grew) {
            Invalidate(true);
        }
    }
    const bool maximized = widget != nullptr && !IsChild() && widget->isMaximized();
    Send(WM_SIZE, maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
         MAKELPARAM(static_cast<WORD>(size.width()), static_cast<WORD>(size.height())));
}

void WindowObject::ClipToParent() {
    const WindowObject* container = LiveWindow(parent);
    if (!IsChild() || container == nullptr || widget == nullptr || destroyed) {
        return;
    }
    const int border = container->BorderWidth();
    const QRect client(QPoint(border, border), container->ClientSize());
    const QRect placed = widget->geometry();
    if (client.contains(placed)) {
        if (!widget->mask().isEmpty()) {
            widget->clearMask();
        }
        return;
    }
    const QRect shown = placed.intersected(client).translated(-placed.topLeft());
    // An empty mask would show the whole child: one outside it shows none of it.
    widget->setMask(shown.isEmpty() ? QRegion(-1, -1, 1, 1) : QRegion(shown));
}

void ClipToArea(DeviceContext& context, const QRect& area) {
    const double ratio = context.scale;
    context.clipLeft = static_cast<std::int32_t>(std::floor(area.left() * ratio));
    context.clipTop = static_cast<std::int32_t>(std::floor(area.top() * ratio));
    context.clipRight = static_cast<std::int32_t>(std::ceil((area.right() + 1) * ratio));
    context.clipBottom = static_cast<std::int32_t>(std::ceil((area.bottom() + 1) * ratio));
}

void WindowObject::Invalidate(bool erase, const QRect& area) {
    if (!painted || widget == nullptr) {
        return;
    }
    const QRect part = area.isNull() ? ClientRect() : area.intersected(ClientRect());
    if (!area.isNull() && part.isEmpty()) {
        return;
    }
    invalid = true;
    eraseRequested = eraseRequested || erase;
    invalidWhole = invalidWhole || area.isNull();
    invalidArea = invalidArea.united(part);
    if (area.isNull()) {
        widget->update();
    } else {
        const int border = BorderWidth();
        widget->update(part.translated(border, border));
    }
}

QRect WindowObject::InvalidArea() const {
    if (!invalid) {
        return {};
    }
    return invalidWhole ? ClientRect() : invalidArea.intersected(ClientRect());
}

double WindowObject::PixelRatio() const {
    return widget != nullptr ? widget->devicePixelRatioF() : 1.0;
}

void WindowObject::UpdateBacking() {
    if (!painted || !hasBacking) {
        return;
    }
    const QSize size = ClientSize();
    const double ratio = PixelRatio();
    const int width = static_cast<int>(std::lround(size.width() * ratio));
    const int height = static_cast<int>(std::lround(size.height() * ratio));
    if (width == backing.width && height == backing.height) {
        return;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0xFFFFFF);
    const int keepWidth = std::min(width, backing.width);
    const int keepHeight = std::min(height, backing.height);
    for (int y = 0; y < keepHeight; ++y) {
        std::copy_n(backing.pixels.begin() + static_cast<std::ptrdiff_t>(y) * backing.width,
                    keepWidth, pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    backing.width = width;
    backing.height = height;
    backing.pixels = std::move(pixels);
}

void WindowObject::EnsureBacking() {
    if (!painted) {
        return;
    }
    if (hasBacking) {
        UpdateBacking();
        return;
    }
    const QSize size = ClientSize();
    const double ratio = PixelRatio();
    backing.width = static_cast<int>(std::lround(size.width() * ratio));
    backing.height = static_cast<int>(std::lround(size.height() * ratio));
    backing.pixels.assign(static_cast<std::size_t>(backing.width) * backing.height, plainColour);
    hasBacking = true;
}

void WindowObject::FillBackground(const DeviceContext* context) {
    if (!windowClass || windowClass->background == 0) {
        return;
    }
    const auto colour = SystemColour(static_cast<int>(windowClass->background) - 1);
    if (!hasBacking) {
        plainColour = colour;
        return;
    }
    UpdateBacking();
    if (context == nullptr || context->clipRight <= context->clipLeft) {
        std::fill(backing.pixels.begin(), backing.pixels.end(), colour);
        return;
    }
    const int left = std::clamp(context->clipLeft, 0, backing.width);
    const int right = std::clamp(context->clipRight, left, backing.width);
    const int top = std::clamp(context->clipTop, 0, backing.height);
    const int bottom = std::clamp(context->clipBottom, top, backing.height);
    for (int y = top; y < bottom; ++y) {
        const auto row = backing.pixels.begin() + static_cast<std::ptrdiff_t>(y) * backing.width;
        std::fill(row + left, row + right, colour);
    }
}

void WindowObject::Paint(QPainter& painter, const QRegion& region, bool sendPaint) {
    const BusyScope busy;
    if (sendPaint && invalid && !inPaint && !destroyed) {
        inPaint = true;
        const int edge = BorderWidth();
        paintArea = region.boundingRect()
                        .translated(-edge, -edge)
                        .united(InvalidArea())
                        .intersected(ClientRect());
        if (eraseRequested) {
            // The background is erased before the paint message, through a context of its own.
            eraseRequested = false;
            HDC context = NewDeferredContext();
            ClipToArea(*context, paintArea);
            Send(WM_ERASEBKGND, reinterpret_cast<WPARAM>(context), 0);
            ReleaseContext(context);
        }
        Send(WM_PAINT, 0, 0);
        inPaint = false;
        if (destroyed) {
            return;
        }
        // A window that does not validate is not asked again until it is invalidated again.
        invalid = false;
        invalidWhole = false;
        invalidArea = QRect();
        eraseRequested = false;
    }
    if (widget == nullptr) {
        return;
    }
    UpdateBacking();
    const int border = BorderWidth();
    if (border > 0) {
        const QRect outer = widget->rect();
        if ((style & WS_BORDER) != 0) {
            FillRing(painter, outer, QColor(0, 0, 0), QColor(0, 0, 0));
        }
        if ((exStyle & WS_EX_CLIENTEDGE) != 0) {
            const int inset = (style & WS_BORDER) != 0 ? 1 : 0;
            const QRect edge = outer.adjusted(inset, inset, -inset, -inset);
            const QPalette& palette = widget->palette();
            FillRing(painter, edge, palette.color(QPalette::Mid), palette.color(QPalette::Light));
            FillRing(painter, edge.adjusted(1, 1, -1, -1), palette.color(QPalette::Dark),
                     palette.color(QPalette::Midlight));
        }
    }
    if (scrollBarSpace.width() > 0 && scrollBarSpace.height() > 0) {
        // The corner between the two scroll bars takes the dialog colour.
        const QRect corner(widget->width() - border - scrollBarSpace.width(),
                           widget->height() - border - scrollBarSpace.height(),
                           scrollBarSpace.width(), scrollBarSpace.height());
        painter.fillRect(corner, QColor::fromRgb(SystemColour(COLOR_BTNFACE)));
    }
    if (!hasBacking) {
        // Rectangle by rectangle, each inside the clip, so that every one is a plain fill.
        const QColor colour = QColor::fromRgb(plainColour);
        const QRect clientRect(QPoint(border, border), ClientSize());
        for (const QRect& part : region) {
            painter.fillRect(part.intersected(clientRect), colour);
        }
    } else if (backing.width > 0 && backing.height > 0) {
        // Only the device pixels under the painted region are brought up to date.
        const double ratio = PixelRatio();
        const QRect logical = region.boundingRect().translated(-border, -border);
        const QRect device(QPoint(static_cast<int>(std::floor(logical.left() * ratio)),
                                  static_cast<int>(std::floor(logical.top() * ratio))),
                           QPoint(static_cast<int>(std::ceil((logical.right() + 1) * ratio)) - 1,
                                  static_cast<int>(std::ceil((logical.bottom() + 1) * ratio)) - 1));
        UpdateOpaqueImage(backing, device, presented);
        presented.setDevicePixelRatio(ratio);
        painter.drawImage(QPointF(border, border), presented);
    }
}

void WindowObject::Present() {
    auto* surface = qobject_cast<WindowWidget*>(widget.data());
    if (surface == nullptr || !surface->isVisible() || inPaint) {
        return;
    }
    surface->presentOnly = true;
    surface->repaint();
    surface->presentOnly = false;
}

HDC WindowObject::NewContext() {
    EnsureBacking();
    return NewDeferredContext();
}

HDC WindowObject::NewDeferredContext() {
    auto context = std::make_unique<DeviceContext>();
    context->selected = &backing;
    context->scale = PixelRatio();
    context->window = handle;
    if (!hasBacking) {
        context->prepare = [](DeviceContext& prepared) {
            if (WindowObject* window = LiveWindow(prepared.window)) {
                window->EnsureBacking();
            }
        };
    }
    contexts.push_back(std::move(context));
    return contexts.back().get();
}

void WindowObject::ValidateByDefault() {
    const bool erase = eraseRequested;
    invalid = false;
    invalidWhole = false;
    invalidArea = QRect();
    eraseRequested = false;
    if (erase) {
        HDC context = NewDeferredContext();
        Send(WM_ERASEBKGND, reinterpret_cast<WPARAM>(context), 0);
        ReleaseContext(context);
    }
    if (!inPaint && widget != nullptr) {
        Present();
    }
}

bool WindowObject::ReleaseContext(HDC context) {
    const auto found = std::find_if(contexts.begin(), contexts.end(), [context](const auto& owned) {
        return owned.get() == context;
    });
    if (found == contexts.end()) {
        return false;
    }
    contexts.erase(found);
    return true;
}

bool WindowObject::SetTimer(UINT_PTR timerId, UINT milliseconds) {
    KillTimer(timerId);
    const int period =
        static_cast<int>(std::clamp<UINT>(milliseconds, MinimumTimerPeriod, 0x7FFFFFFF));
    const int qtId = startTimer(period, Qt::PreciseTimer);
    if (qtId == 0) {
        return false;
    }
    timers[timerId] = qtId;
    return true;
}

bool WindowObject::KillTimer(UINT_PTR timerId) {
    const auto found = timers.find(timerId);
    if (found == timers.end()) {
        return false;
    }
    killTimer(found->second);
    timers.erase(found);
    return true;
}

void WindowObject::KillAllTimers() {
    for (const auto& [timerId, qtId] : timers) {
        killTimer(qtId);
    }
    timers.clear();
}

bool WindowObject::event(QEvent* event) {
    if (event->type() == PostedMessage::Kind()) {
        const auto& posted = static_cast<const PostedMessage&>(*event);
        if (!destroying) {
            if (posted.message != WM_PAINT) {
                NoteActivity();
            }
            Send(posted.message, posted.wParam, posted.lParam);
        }
        return true;
    }
    return QObject::event(event);
}

void WindowObject::timerEvent(QTimerEvent* event) {
    for (const auto& [timerId, qtId] : timers) {
        if (qtId == event->timerId()) {
            const UINT_PTR firing = timerId;
            NoteActivity();
            Send(WM_TIMER, firing, 0);
            return;
        }
    }
}

bool WindowObject::eventFilter(QObject* watched, QEvent* event) {
    if (destroyed || watched != widget) {
        return false;
    }
    switch (event->type()) {
    case QEvent::Resize:
        ReportSize();
        ClipToParent();
        break;
    case QEvent::Move:
        ClipToParent();
        break;
    case QEvent::FocusIn: {
        if (WindowObject* top = WindowOfWidget(widget->window()); top != nullptr) {
            top->lastFocus = widget;
        }
        // wParam names the window that lost the keyboard to this one, if one of ours did.
        auto& system = WindowSystem::Instance();
        const HWND previous = system.focusLeaving != handle ? system.focusLeaving : nullptr;
        system.focusLeaving = nullptr;
        Send(WM_SETFOCUS,
             reinterpret_cast<WPARAM>(LiveWindow(previous) != nullptr ? previous : nullptr), 0);
        break;
    }
    case QEvent::FocusOut: {
        // The toolkit names the new focus before it tells the old one: wParam is that window.
        const WindowObject* next = WindowOfWidget(QApplication::focusWidget());
        WindowSystem::Instance().focusLeaving = handle;
        Send(WM_KILLFOCUS, reinterpret_cast<WPARAM>(next != nullptr ? next->handle : nullptr), 0);
        break;
    }
    case QEvent::Close:
        event->ignore();
        NoteActivity();
        Send(WM_CLOSE, 0, 0);
        return true;
    case QEvent::Show:
        if (!IsChild() && widget->windowHandle() != nullptr) {
            const QMargins margins = widget->windowHandle()->frameMargins();
            if (!margins.isNull()) {
                WindowSystem::Instance().frameMargins = margins;
            }
        }
        break;
    case QEvent::WindowActivate:
        // The control that had the keyboard when the window was last active gets it back, with
        // its caret and selection as they were; the window itself takes the keyboard when there
        // is no such control.
        if (!IsChild() && widget->focusWidget() == nullptr) {
            QWidget* restore = lastFocus.data();
            if (restore == nullptr || restore->window() != widget || !restore->isVisible() ||
                !restore->isEnabled() || WindowOfWidget(restore) == nullptr) {
                restore = widget;
            }
            restore->setFocus(Qt::ActiveWindowFocusReason);
        }
        break;
    case QEvent::WindowStateChange:
        if (!IsChild()) {
            const bool nowMinimized = widget->isMinimized();
            if (nowMinimized && !minimized) {
                minimized = true;
                Send(WM_SIZE, SIZE_MINIMIZED, 0);
            } else if (!nowMinimized && minimized) {
                minimized = false;
                reportedSize = QSize(-1, -1);
                ReportSize();
            }
        }
        break;
    default:
        break;
    }
    return false;
}

WindowObject* LiveWindow(HWND hwnd) {
    return WindowSystem::Instance().windows.Find(hwnd);
}

WindowObject* WindowOfWidget(const QObject* widget) {
    const auto& widgets = WindowSystem::Instance().widgets;
    for (const QObject* object = widget; object != nullptr; object = object->parent()) {
        const auto found = widgets.find(object);
        if (found != widgets.end() && !found->second->destroyed) {
            return found->second;
        }
        // A window of its own that the layer did not make (a file dialog, a message box, a
        // menu) belongs to no window of ours, even as a child object of one.
        if (object->isWidgetType() && static_cast<const QWidget*>(object)->isWindow()) {
            return nullptr;
        }
    }
    return nullptr;
}

std::uint32_t SystemColour(int index) {
    const QPalette palette = QApplication::palette();
    QColor colour;
    switch (index) {
    case COLOR_WINDOW:
        colour = palette.color(QPalette::Base);
        break;
    case COLOR_WINDOWTEXT:
        colour = palette.color(QPalette::Text);
        break;
    case COLOR_BTNFACE:
        colour = palette.color(QPalette::Button);
        break;
    default:
        colour = palette.color(QPalette::Window);
        break;
    }
    return colour.rgb() & 0xFFFFFFu;
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A window being destroyed takes no more messages from the queue.
    WindowObject* window = LiveWindow(hwnd);
    if (window == nullptr || window->destroying) {
        return FALSE;
    }
    QCoreApplication::postEvent(window, new PostedMessage(message, wParam, lParam));
    return TRUE;
}
