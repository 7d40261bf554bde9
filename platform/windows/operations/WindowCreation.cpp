/*
 * Creates windows, destroys them and answers the messages a window leaves unhandled. The creation
 * calls here end in CreateWindowFromRequest, which enters a WindowObject in the system's window
 * table, gives it a Qt widget, places it, sends WM_CREATE and only then shows it. DestroyWindow
 * hands over to DestroyTree, which takes down the window, the windows it owns and its children. A
 * message handler may destroy the window it runs for, so creation looks the handle up again after
 * sending messages.
 */
#include "platform/windows/operations/WindowCreation.h"

#include "platform/windows/core/objects/WindowWidget.h"
#include "platform/windows/core/routing/KeyRouting.h"
#include "platform/windows/core/state/WindowSystem.h"
#include "platform/windows/operations/Accessibility.h"
#include "platform/windows/operations/ControlClass.h"
#include "platform/windows/operations/IconImages.h"
#include "platform/windows/operations/WindowGeometry.h"
#include "platform/windows/operations/WindowImpl.h"
#include "platform/windows/operations/WindowOperations.h"

#include <QEventLoop>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QWindow>
#include <algorithm>

namespace {

constexpr int DefaultTopLevelWidth = 640;
constexpr int DefaultTopLevelHeight = 480;

// The marker in x stands for both coordinates, and the one in width for both sizes. A top-level
// request with x = CW_USEDEFAULT, y = 50, width 300 and height -5 gives 100, 100, 300, 0: y is
// replaced along with x, and a negative size ends at 0.
QRect InitialGeometry(const CreateRequest& request, bool child) {
    int x = request.x;
    int y = request.y;
    int width = request.width;
    int height = request.height;
    if (x == CW_USEDEFAULT) {
        x = child ? 0 : 100;
        y = child ? 0 : 100;
    }
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : DefaultTopLevelWidth;
        height = child ? 0 : DefaultTopLevelHeight;
    }
    return {x, y, std::max(0, width), std::max(0, height)};
}

// The frame's buttons follow the style: a dialog's modal frame has neither a minimise nor a
// maximise button, and the desktop offers neither action for it.
Qt::WindowFlags TopLevelFlags(DWORD style, bool owned) {
    // CustomizeWindowHint turns off Qt's default decorations, so the frame shows just what the
    // style bits below add.
    Qt::WindowFlags flags = (owned ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
    // WS_CAPTION is made of more than one bit, so the whole mask is compared: WS_BORDER alone must
    // not bring a title bar.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        flags |= Qt::WindowTitleHint;
    }
    if ((style & WS_SYSMENU) != 0) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if ((style & WS_MINIMIZEBOX) != 0) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if ((style & WS_MAXIMIZEBOX) != 0) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

// Ends the modal loop that runs the dialog: a dialog destroyed rather than ended leaves its loop
// as one ended with no result.
void EndModalLoop(WindowObject& window) {
    auto& system = WindowSystem::Instance();
    auto& modal = system.modalDialogs;
    // Runs for every window being destroyed; for one that is not a modal dialog nothing matches
    // and the list stays as it is.
    modal.erase(std::remove(modal.begin(), modal.end(), window.handle), modal.end());
    if (window.dialogLoop != nullptr) {
        window.dialogEnded = true;
        // exit only asks the loop to return once control is back in it, so the rest of the
        // destruction still runs first.
        window.dialogLoop->exit(0);
        window.dialogLoop = nullptr;
    }
}

// Destroys depth first, in a fixed order: owned windows, then this window's WM_DESTROY, then its
// children. For a window P with child C and owned dialog D, D is gone before P hears WM_DESTROY,
// and C still exists while P handles it.
void DestroyTree(WindowObject& window) {
    auto& system = WindowSystem::Instance();
    // Set before anything else runs, so a DestroyWindow call from a handler returns FALSE and the
    // recursion does not enter this window twice.
    window.destroying = true;
    if (window.widget != nullptr && !window.IsChild()) {
        window.widget->hide();
    }
    // Owned top-level windows go before their owner.
    std::vector<HWND> owned;
    // Handles are gathered first because each destruction removes entries from the table being
    // walked. They are looked up again below, since destroying one owned window may take another
    // with it.
    for (const WindowObject* other : system.windows.Windows()) {
        if (other->owner == window.handle && !other->destroying) {
            owned.push_back(other->handle);
        }
    }
    for (HWND other : owned) {
        if (WindowObject* ownedWindow = LiveWindow(other);
            ownedWindow != nullptr && !ownedWindow->destroying) {
            DestroyTree(*ownedWindow);
        }
    }
    EndModalLoop(window);
    window.Send(WM_DESTROY, 0, 0);
    // A copy, because each child erases itself from window.children as it goes.
    const std::vector<HWND> children = window.children;
    for (HWND child : children) {
        if (WindowObject* control = LiveWindow(child); control != nullptr && !control->destroying) {
            DestroyTree(*control);
        }
    }
    window.destroyed = true;
    window.KillAllTimers();
    if (WindowObject* parent = window.Parent()) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window.handle),
                       siblings.end());
    }
    // Cuts the link on both sides, so neither object is left pointing at the other. After
    // WindowImpl's destructor the pointer is already null here.
    if (window.impl != nullptr) {
        window.impl->hwnd = nullptr;
        window.impl = nullptr;
    }
    if (window.widget != nullptr) {
        // From here on the widget's Qt events no longer lead to this window.
        system.widgets.erase(window.widget.data());
        window.widget->removeEventFilter(&window);
        window.widget->hide();
    }
    system.windows.Remove(window.handle);
    // Deletion is put off because callers further up the stack, such as the handler that asked for
    // the destruction, may still be using the object.
    window.DeleteWhenIdle();
}

} // namespace

// Returns null for an unknown class, a missing parent, a WM_CREATE answered with -1, or a window
// that was destroyed during its own set-up.
HWND CreateWindowFromRequest(CreateRequest request) {
    auto& system = WindowSystem::Instance();
    InstallInputHook();
    system.defaultProcedure = DefWindowProcW;
    const std::u16string key = WindowSystem::ClassKey(request.className);
    // Control classes are looked up first, so a registered class with the same key is not reached.
    const ControlClass* control = FindControlClass(key);
    std::shared_ptr<WindowClassInfo> windowClass;
    if (control == nullptr) {
        const auto found = system.classes.find(key);
        if (found == system.classes.end()) {
            return nullptr;
        }
        windowClass = found->second;
    }
    const bool child = (request.style & WS_CHILD) != 0;
    WindowObject* parent = LiveWindow(request.parent);
    // A parent that is named must be live, and a child must have one; a top-level window may go
    // without.
    if ((request.parent != nullptr && parent == nullptr) || (child && parent == nullptr)) {
        return nullptr;
    }

    auto owned = std::make_unique<WindowObject>();
    WindowObject* window = owned.get();
    window->windowClass = windowClass;
    window->className = request.className;
    window->text = request.text;
    window->style = request.style;
    window->exStyle = request.exStyle;
    window->id = child ? request.id : 0;
    // The one parent field of the request becomes the parent of a child but the owner of a
    // top-level window; never both are set.
    window->parent = child ? parent->handle : nullptr;
    window->owner = !child && parent != nullptr ? parent->handle : nullptr;
    // A procedure in the request wins over the control's own.
    if (request.procedure) {
        window->procedure = std::move(request.procedure);
    } else if (control != nullptr) {
        window->procedure = control->procedure;
    }
    window->painted = control == nullptr;
    window->handle = system.windows.Add(*window);
    // The unique_ptr still owns the object here, so this early return deletes it.
    if (window->handle == nullptr) {
        return nullptr;
    }
    if (child) {
        // Children are kept in creation order, which is the order GetDlgItem searches.
        parent->children.push_back(window->handle);
    }
    // The table names the window; the event loop deletes it once it has been destroyed.
    static_cast<void>(owned.release());

    QWidget* parentWidget = child ? parent->widget.data() : nullptr;
    QWidget* widget = control != nullptr ? control->createWidget(*window, parentWidget)
                                         : new WindowWidget(*window, parentWidget);
    window->widget = widget;
    // Map entry and event filter are in place before title, geometry and enabling, so events those
    // set off already find the window.
    system.widgets[widget] = window;
    widget->installEventFilter(window);
    if (!child) {
        widget->setWindowTitle(ToQString(window->text));
        if (windowClass) {
            const QIcon icon = WindowIcon(windowClass->icon, windowClass->smallIcon);
            if (!icon.isNull()) {
                widget->setWindowIcon(icon);
            }
        }
        widget->setWindowFlags(TopLevelFlags(window->style, window->owner != nullptr));
        if (window->owner != nullptr) {
            // windowHandle() is null until a native window exists, and winId() forces one for both
            // sides. The owner may itself be a child, hence its top-level window() is used.
            widget->winId();
            QWidget* ownerWindow = parent->widget->window();
            ownerWindow->winId();
            widget->windowHandle()->setTransientParent(ownerWindow->windowHandle());
        }
    }
    if ((window->style & WS_DISABLED) != 0) {
        widget->setEnabled(false);
    }
    const QRect outer = InitialGeometry(request, child);
    SetOuterGeometry(*window, outer);
    if (!child) {
        // Position and size as asked, whatever the desktop would choose.
        widget->setAttribute(Qt::WA_Moved);
    }
    // A program window starts wholly invalid with an erase due, so its first paint covers
    // everything.
    window->invalid = window->painted;
    window->invalidWhole = window->painted;
    window->eraseRequested = window->painted;

    const HWND handle = window->handle;
    // Bound before WM_CREATE so that the impl can already handle that message.
    if (request.impl != nullptr) {
        request.impl->hwnd = handle;
        window->impl = request.impl;
    }
    // Lives on this stack frame, and its strings point into request, so a handler must copy what
    // it wants to keep. Position and size are the resolved ones: 640, not CW_USEDEFAULT.
    CREATESTRUCTW create;
    create.lpCreateParams = request.createParam;
    create.id = request.id;
    create.hwndParent = request.parent;
    create.x = outer.x();
    create.y = outer.y();
    create.cx = outer.width();
    create.cy = outer.height();
    create.style = request.style;
    create.lpszName = request.text.c_str();
    create.lpszClass = request.className.c_str();
    create.dwExStyle = request.exStyle;
    if (window->Send(WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        // If the handler has already destroyed the window itself, this call finds nothing to do.
        DestroyWindow(handle);
        return nullptr;
    }
    if (LiveWindow(handle) == nullptr) {
        return nullptr;
    }
    ExposeCreatedWindow(*window);
    window->ReportSize();
    // Reporting the size may have run program code that destroyed the window, hence the check
    // before the callback and the one after it.
    if (request.afterCreate && LiveWindow(handle) != nullptr) {
        request.afterCreate(handle);
    }
    if (LiveWindow(handle) == nullptr) {
        return nullptr;
    }
    // Reads the window's style rather than the request's, so a change made during WM_CREATE
    // counts.
    if ((window->style & WS_VISIBLE) != 0) {
        if (child) {
            widget->show();
        } else {
            ShowWindow(handle, SW_SHOW);
        }
    } else if (child) {
        // Qt shows children along with their parent unless they were hidden explicitly.
        widget->hide();
    }
    return handle;
}

HWND CreateWindowForImpl(DWORD exStyle, LPCWSTR className, LPCWSTR text, DWORD style, int x, int y,
                         int width, int height, HWND parent, UINT id, void* createParam,
                         WindowImpl* impl) {
    // className must be tested before it is assigned to a string, which cannot be built from null;
    // a null text becomes an empty one below.
    if (className == nullptr) {
        return nullptr;
    }
    CreateRequest request;
    request.exStyle = exStyle;
    request.className = className;
    request.text = text != nullptr ? text : u"";
    request.style = style;
    request.x = x;
    request.y = y;
    request.width = width;
    request.height = height;
    request.parent = parent;
    request.id = id;
    request.createParam = createParam;
    request.impl = impl;
    return CreateWindowFromRequest(std::move(request));
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR text, DWORD style, int x, int y,
                     int width, int height, HWND parent, UINT id, HINSTANCE, void* createParam) {
    return CreateWindowForImpl(exStyle, className, text, style, x, y, width, height, parent, id,
                               createParam, nullptr);
}

BOOL DestroyWindow(HWND hwnd) {
    // Asked again while it is being destroyed (from its own WM_DESTROY, say), nothing happens.
    WindowObject* window = LiveWindow(hwnd);
    if (window == nullptr || window->destroying) {
        return FALSE;
    }
    DestroyTree(*window);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return LiveWindow(hwnd) != nullptr ? TRUE : FALSE;
}

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowObject* window = LiveWindow(hwnd);
    if (window == nullptr) {
        return 0;
    }
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_ERASEBKGND:
        window->FillBackground(reinterpret_cast<const DeviceContext*>(wParam));
        return 1;
    case WM_PAINT:
        window->ValidateByDefault();
        return 0;
    // Help climbs from child to parent to owner, and each window on the way may answer in its own
    // procedure.
    case WM_HELP: {
        // A modal dialog's request stops at the dialog: its owner is disabled while it runs.
        HWND next = window->IsChild() ? window->parent : window->owner;
        if (next == nullptr || (!window->IsChild() && !IsWindowEnabled(next))) {
            return 0;
        }
        return SendMessageW(next, WM_HELP, wParam, lParam);
    }
    case WM_SETTEXT: {
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        window->text = text != nullptr ? text : u"";
        if (!window->IsChild() && window->widget != nullptr) {
            window->widget->setWindowTitle(ToQString(window->text));
        }
        return TRUE;
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(window->text.size());
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        const auto room = static_cast<std::size_t>(wParam);
        if (buffer == nullptr || room == 0) {
            return 0;
        }
        // Room counts the terminator, the result does not: "Hello" with room 4 stores "Hel" plus a
        // zero and returns 3.
        const std::size_t count = std::min(room - 1, window->text.size());
        std::copy_n(window->text.begin(), count, buffer);
        buffer[count] = 0;
        return static_cast<LRESULT>(count);
    }
    default:
        return 0;
    }
}
