#pragma once

// Private to platform/: the window behind an HWND. Includes Qt.

#include "platform/drawing/GdiObjects.h"
#include "platform/windows/core/objects/WindowClass.h"
#include "platform/windows/core/state/Messages.h"
#include "platform/windows/core/state/Styles.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class MessageHandler;
class QPainter;
class QEventLoop;
class QRegion;

struct WindowClassInfo {
    std::u16string name;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    HBRUSH background = 0;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR cursor = nullptr;
};

using WindowProcedure = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

class WindowObject : public QObject {
    Q_OBJECT
public:
    WindowObject();
    ~WindowObject() override;

    // Runs the message through the window's object, its procedure and the default.
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam);

    bool IsChild() const { return (style & WS_CHILD) != 0; }
    // The parent of a child, or null.
    WindowObject* Parent() const;
    // Pixels between the widget's edge and the client area.
    int BorderWidth() const;
    QSize ClientSize() const;
    // Sends WM_SIZE when the client size differs from the one last reported.
    void ReportSize();
    // A child shows only what lies inside its parent's client area: never over the parent's
    // border or scroll bars.
    void ClipToParent();
    // Marks area (client coordinates, logical pixels) for the next paint; a null area marks
    // the whole client area.
    void Invalidate(bool erase, const QRect& area = QRect());
    // What the next paint is to draw, in client coordinates: empty when nothing is invalid.
    QRect InvalidArea() const;
    // The client rectangle in logical pixels.
    QRect ClientRect() const { return {QPoint(0, 0), ClientSize()}; }
    // A backing image, once made, follows the client size in device pixels.
    void UpdateBacking();
    // Makes the backing image, filled with the colour the window shows so far.
    void EnsureBacking();
    double PixelRatio() const;
    // Fills what the erasing context may change (all of the window without one) with the class
    // background.
    void FillBackground(const DeviceContext* context);
    // Draws the border and the backing image (or the plain colour of a window that has none);
    // sends WM_PAINT first when invalidated.
    void Paint(QPainter& painter, const QRegion& region, bool sendPaint);
    // Puts what the backing image holds on the screen now.
    void Present();
    // The default painting: validates, erasing first if asked, without drawing anything itself.
    void ValidateByDefault();

    // A context over the backing image, which it makes at once.
    HDC NewContext();
    // A context whose backing image is made only when something draws through it.
    HDC NewDeferredContext();
    bool ReleaseContext(HDC context);

    // Deletes the object and its widget once no Send or paint of any window is running: a
    // handler may run a nested loop in which its window or one around it is destroyed, and the
    // frames below it still use those when the handler returns.
    void DeleteWhenIdle();

    bool SetTimer(UINT_PTR id, UINT milliseconds);
    bool KillTimer(UINT_PTR id);
    void KillAllTimers();

    // The window's name for the programs, for good: once the window has left the table, the
    // handle names nothing.
    HWND handle = nullptr;
    std::shared_ptr<WindowClassInfo> windowClass; // null for controls
    std::u16string className;
    std::u16string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT id = 0;
    LONG_PTR userData = 0;
    HWND parent = nullptr; // the parent of a child
    HWND owner = nullptr;  // the owner of a top-level window
    std::vector<HWND> children;
    MessageHandler* impl = nullptr;
    WindowProcedure procedure; // null: DefWindowProcW
    QPointer<QWidget> widget;
    // Generic windows paint a backing image; controls are drawn by their widgets.
    bool painted = true;

    // Made when something first draws into the window; until then the window shows
    // plainColour, which is what a fresh backing image starts with.
    Bitmap backing;
    bool hasBacking = false;
    std::uint32_t plainColour = 0xFFFFFF;
    bool invalid = false;
    // The invalidated part of the client area; all of it while invalidWhole is set.
    QRect invalidArea;
    bool invalidWhole = false;
    // During a paint: what it draws, in client coordinates.
    QRect paintArea;
    bool eraseRequested = false;
    bool inPaint = false;
    // From the moment DestroyWindow starts on it: a second DestroyWindow does nothing and
    // nothing more is posted to it, while its WM_DESTROY can still send and be sent to.
    bool destroying = false;
    // Out of the table: the object lingers only until the event loop deletes it.
    bool destroyed = false;
    QSize reportedSize{-1, -1};
    bool minimized = false;

    // Controls keep what they need beyond the widget here (the status bar's texts ...).
    std::map<int, std::u16string> partTexts;
    bool simpleMode = false;
    // The room that the window's own scroll bars take from its client area.
    QSize scrollBarSpace{0, 0};

    // For a top-level window: the window of ours inside it that last had the keyboard focus,
    // given it back when the window is active again (disabling the window behind a modal dialog
    // takes the focus from its controls).
    QPointer<QWidget> lastFocus;

    // Dialog state: built from a template, and for a modal one the loop that runs it.
    bool isDialog = false;
    bool dialogEnded = false;
    INT_PTR dialogResult = 0;
    QEventLoop* dialogLoop = nullptr;
    // Set by the dialog: takes the dialog keys (Tab, Enter, Esc ...) of a key message for a window
    // inside it while it runs modally; true when it took the key.
    std::function<bool(MSG&)> keyFilter;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // Counts the Send and paint frames running.
    class BusyScope {
    public:
        BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;
        ~BusyScope();
    };

    std::list<std::unique_ptr<DeviceContext>> contexts;
    // The backing image as it was last handed to Qt, opaque.
    QImage presented;
    std::map<UINT_PTR, int> timers; // window timer id -> Qt timer id
};

// Limits drawing through the context to the device pixels that the client rectangle covers,
// partly or wholly.
void ClipToArea(DeviceContext& context, const QRect& area);

// The window of an HWND that is still alive, or null.
WindowObject* LiveWindow(HWND hwnd);
// The window whose widget is this widget or holds it within the same top-level window, or null:
// a dialog or menu of the toolkit's own belongs to none of ours, whatever its parent object.
WindowObject* WindowOfWidget(const QObject* widget);

// The system colour of an index (COLOR_WINDOW ...) as 0x00RRGGBB.
std::uint32_t SystemColour(int index);
