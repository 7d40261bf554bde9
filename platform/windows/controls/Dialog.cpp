/*
 * Builds dialogs from resource templates and runs them, modal or modeless. BuildDialog turns
 * dialog units into pixels, creates the window and its items and sends WM_INITDIALOG; RunModal
 * adds an event loop around that, disables the owner meanwhile and hands the keyboard back at the
 * end. EndDialog records the result in the window and stops the loop, and RunModal reads it from
 * there before it destroys the window. Each dialog's key filter leads to IsDialogMessageW, which
 * turns Tab, Enter and Escape into focus moves and commands. Program code may destroy a window
 * during many of these steps, so handles are looked up again after such calls.
 */
#include "platform/windows/controls/Dialog.h"

#include "platform/resources/ResourceTable.h"
#include "platform/windows/controls/StandardControls.h"
#include "platform/windows/core/loop/IdleSteps.h"
#include "platform/windows/core/routing/KeyRouting.h"
#include "platform/windows/core/state/WindowSystem.h"
#include "platform/windows/operations/ControlClass.h"
#include "platform/windows/operations/WindowCreation.h"
#include "platform/windows/operations/WindowGeometry.h"
#include "platform/windows/operations/WindowOperations.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFontMetrics>
#include <algorithm>
#include <string>

namespace {

using DialogProcedure = std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)>;

constexpr LPCWSTR DialogClassName = u"#32770";

void RegisterDialogClass() {
    WNDCLASSEXW windowClass;
    windowClass.hbrBackground = COLOR_BTNFACE + 1;
    windowClass.lpszClassName = DialogClassName;
    RegisterClassExW(&windowClass);
}

// Pixels per four horizontal and eight vertical dialog units, from the desktop's own font: a
// program that draws its controls in a smaller font of its own keeps its dialogs' layout.
QSize BaseUnits() {
    const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The text has 52 letters, so dividing by 26 gives twice the average width, and adding 1
    // before halving rounds to the nearest pixel: 338 pixels give 13, then 14 / 2 = 7.
    const int averageWidth = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
    return {std::max(1, averageWidth), std::max(1, metrics.height())};
}

// Multiplies before dividing so that the fraction is lost only once: with a base of 7 by 15, an
// item of 50 by 14 units becomes 87 by 26 pixels.
QRect ToPixels(const QSize& base, int x, int y, int cx, int cy) {
    return {x * base.width() / 4, y * base.height() / 8, cx * base.width() / 4,
            cy * base.height() / 8};
}

// The plain and the default push button have the two lowest type values, so one comparison accepts
// both and leaves out check boxes, radio buttons and group boxes.
bool IsPushButton(HWND hwnd) {
    const WindowObject* window = LiveWindow(hwnd);
    return window != nullptr && WindowSystem::ClassKey(window->className) == u"BUTTON" &&
           (window->style & BS_TYPEMASK) <= BS_DEFPUSHBUTTON;
}

// Climbs from a control to the first window that is not a child; null if the handle is dead or the
// chain of parents ends early.
HWND TopLevelOf(HWND hwnd) {
    const WindowObject* window = LiveWindow(hwnd);
    while (window != nullptr && window->IsChild()) {
        window = window->Parent();
    }
    return window != nullptr ? window->handle : nullptr;
}

// The program's procedure goes first, and a result other than 0 ends the matter. With 0, or with
// no procedure, the dialog's defaults apply and then those of ordinary windows.
LRESULT DefaultDialogProcedure(const DialogProcedure& procedure, HWND hwnd, UINT message,
                               WPARAM wParam, LPARAM lParam) {
    if (procedure) {
        const INT_PTR result = procedure(hwnd, message, wParam, lParam);
        if (result != 0) {
            return result;
        }
    }
    switch (message) {
    // Answering 0 tells BuildDialog to leave the focus alone.
    case WM_INITDIALOG:
        return 0;
    case WM_CLOSE:
        // Closing the window becomes the same command as Escape. Nothing here ends the dialog;
        // that is left to whoever handles IDCANCEL.
        SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IDCANCEL), BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void CreateItems(HWND dialog, const DialogTemplate& dialogTemplate, const QSize& base) {
    for (const DialogItemTemplate& item : dialogTemplate.items) {
        const QRect rect = ToPixels(base, item.x, item.y, item.cx, item.cy);
        std::u16string text = item.text;
        const DWORD staticKind = item.style & SS_TYPEMASK;
        // A picture's resource number travels as the control's text: image 101 becomes "#101". The
        // digits are plain ASCII, so copying them one by one into UTF-16 is enough.
        if (item.imageId != 0 && WindowSystem::ClassKey(item.className) == u"STATIC" &&
            (staticKind == SS_ICON || staticKind == SS_BITMAP)) {
            const std::string digits = std::to_string(item.imageId);
            text = u"#" + std::u16string(digits.begin(), digits.end());
        }
        CreateWindowExW(item.exStyle, item.className.c_str(), text.c_str(), item.style | WS_CHILD,
                        rect.x(), rect.y(), rect.width(), rect.height(), dialog,
                        static_cast<UINT>(item.id), nullptr, nullptr);
    }
}

// The controls the keyboard moves the focus to, in the dialog's order: those with WS_TABSTOP that
// are shown and enabled. Their own style decides, so the list is the same before the dialog is
// first shown as while it is up.
std::vector<HWND> TabStops(HWND dialog) {
    std::vector<HWND> stops;
    if (const WindowObject* window = LiveWindow(dialog)) {
        for (HWND child : window->children) {
            const auto style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
            if ((style & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) == (WS_TABSTOP | WS_VISIBLE)) {
                stops.push_back(child);
            }
        }
    }
    return stops;
}

HWND FirstTabStop(HWND dialog) {
    const std::vector<HWND> stops = TabStops(dialog);
    return stops.empty() ? nullptr : stops.front();
}

// The dialog manager's own moves of the focus, at the dialog's start and by Tab: typing into a
// field reached that way replaces what it holds, where a click into it places the caret instead.
void FocusFromKeyboard(HWND control) {
    SetFocus(control);
    // Before the dialog is first shown the focus is only noted; the selection is kept for it.
    if ((SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
        SendMessageW(control, EM_SETSEL, 0, -1);
    }
}

// Shared by modal and modeless dialogs. The items exist before WM_INITDIALOG is sent, so the
// handler can reach them by their ids. Returns null if the window could not be created.
HWND BuildDialog(const DialogTemplate& dialogTemplate, HWND parent, DialogProcedure procedure,
                 WindowImpl* impl, LPARAM initParam, bool modal) {
    RegisterDialogClass();
    RegisterStandardControls();
    const QSize base = BaseUnits();
    const bool child = !modal && (dialogTemplate.style & WS_CHILD) != 0;
    QRect rect =
        ToPixels(base, dialogTemplate.x, dialogTemplate.y, dialogTemplate.cx, dialogTemplate.cy);
    DWORD style = dialogTemplate.style;
    if (modal) {
        // A modal dialog is never a child, and it stays hidden until its items are filled in;
        // RunModal shows it. A modeless one keeps the visibility its template asks for.
        style &= ~(WS_CHILD | WS_VISIBLE);
    }
    // A child dialog keeps its template's position, relative to its parent, and its size without a
    // frame.
    if (!child) {
        // The position is relative to the owner's client area.
        if (WindowObject* owner = LiveWindow(parent); owner != nullptr && owner->widget) {
            const QPoint origin =
                owner->widget->mapToGlobal(QPoint(owner->BorderWidth(), owner->BorderWidth()));
            rect.translate(origin);
        }
        // The template gives the size of the client area, so the frame is added here. Only the
        // size is taken from the result: 200 by 100 with 4 pixels left, right and below and 24
        // above becomes 208 by 128 at the same corner.
        RECT outer{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
        AdjustWindowRectEx(&outer, style, FALSE, dialogTemplate.exStyle);
        rect = QRect(rect.left(), rect.top(), outer.right - outer.left, outer.bottom - outer.top);
    }
    CreateRequest request;
    request.exStyle = dialogTemplate.exStyle;
    request.className = DialogClassName;
    request.text = dialogTemplate.caption;
    request.style = style;
    request.x = rect.x();
    request.y = rect.y();
    request.width = rect.width();
    request.height = rect.height();
    request.parent = parent;
    request.impl = impl;
    request.procedure = [procedure = std::move(procedure)](HWND hwnd, UINT message, WPARAM wParam,
                                                           LPARAM lParam) {
        return DefaultDialogProcedure(procedure, hwnd, message, wParam, lParam);
    };
    // Holds the template by reference, so it must run while the caller's template still exists.
    request.afterCreate = [&dialogTemplate, base, initParam](HWND dialog) {
        WindowObject& made = *LiveWindow(dialog);
        made.isDialog = true;
        // The filter keeps the handle and no pointer; should the dialog be gone, IsDialogMessageW
        // finds no live window and returns FALSE.
        made.keyFilter = [dialog](MSG& message) { return IsDialogMessageW(dialog, &message) != 0; };
        CreateItems(dialog, dialogTemplate, base);
        HWND first = FirstTabStop(dialog);
        // Looked up again because creating the items can run code that destroys the dialog. A
        // nonzero answer to WM_INITDIALOG asks for the focus on the first tab stop; 0 means the
        // handler has placed it itself or wants none.
        WindowObject* window = LiveWindow(dialog);
        if (window != nullptr &&
            window->Send(WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam) != 0 &&
            first != nullptr && LiveWindow(first) != nullptr) {
            FocusFromKeyboard(first);
        }
    };
    return CreateWindowFromRequest(std::move(request));
}

// Returns what EndDialog was given, or -1 if the dialog could not be created. If the dialog is
// destroyed without being ended, the result is 0.
INT_PTR RunModal(const DialogTemplate& dialogTemplate, HWND owner, DialogProcedure procedure,
                 WindowImpl* impl, LPARAM initParam) {
    auto& system = WindowSystem::Instance();
    // The owner may be given as a control; it is the whole top-level window around it that must
    // stop taking input.
    HWND ownerWindow = TopLevelOf(owner);
    HWND dialog =
        BuildDialog(dialogTemplate, ownerWindow, std::move(procedure), impl, initParam, true);
    if (dialog == nullptr) {
        return -1;
    }
    // Remembered so that an owner that was already disabled, say by another dialog, is not enabled
    // when this one closes.
    const bool ownerWasEnabled = ownerWindow != nullptr && IsWindowEnabled(ownerWindow);
    if (ownerWasEnabled) {
        EnableWindow(ownerWindow, FALSE);
    }
    system.modalDialogs.push_back(dialog);
    // The dialog, while it is up and has not been ended; else null.
    const auto pending = [dialog]() -> WindowObject* {
        WindowObject* window = LiveWindow(dialog);
        return window != nullptr && !window->dialogEnded ? window : nullptr;
    };
    // A handler of WM_INITDIALOG may already have called EndDialog. There is no loop to stop at
    // that point, so the mark it leaves keeps the dialog from being shown here and the loop from
    // being started below.
    if (pending() != nullptr) {
        ShowWindow(dialog, SW_SHOW);
        // The focus given before the dialog was shown arrives as the desktop activates it; only
        // a dialog that gave none gets its first control's.
        const WindowObject* shown = LiveWindow(dialog);
        if (shown != nullptr && shown->widget != nullptr &&
            shown->widget->focusWidget() == nullptr) {
            if (HWND first = FirstTabStop(dialog)) {
                FocusFromKeyboard(first);
            }
        }
    }
    INT_PTR result = 0;
    // Once the program has been asked to quit no further loop is started, since it would hold up
    // the exit.
    if (WindowObject* window = pending(); window != nullptr && !system.quitRequested) {
        QEventLoop loop;
        window->dialogLoop = &loop;
        system.loops.push_back(&loop);
        loop.exec();
        system.loops.erase(std::remove(system.loops.begin(), system.loops.end(), &loop),
                           system.loops.end());
    }
    // Keys typed from here on wait for the window that gets the keyboard back.
    const KeyHold hold;
    if (WindowObject* window = LiveWindow(dialog)) {
        // The loop was local to the block above and is gone, so a later EndDialog must not find a
        // pointer to it.
        window->dialogLoop = nullptr;
        result = window->dialogResult;
    }
    system.modalDialogs.erase(
        std::remove(system.modalDialogs.begin(), system.modalDialogs.end(), dialog),
        system.modalDialogs.end());
    if (ownerWasEnabled && LiveWindow(ownerWindow) != nullptr) {
        // Enabled before it is given the keyboard, as a disabled window cannot take the focus.
        EnableWindow(ownerWindow, TRUE);
    }
    // The owner takes the keyboard while the dialog is still up, so that no key typed meanwhile
    // goes to no window.
    if (WindowObject* window = LiveWindow(ownerWindow); window != nullptr && window->widget) {
        ReturnKeyboardTo(window->widget);
    }
    DestroyWindow(dialog);
    // Must follow the removal from modalDialogs, since InModalLoop stays true while the dialog is
    // listed there. The key hold lasts until the return, past this step.
    ResumeIdle();
    return result;
}

} // namespace

INT_PTR DialogBoxIndirectParamW(HINSTANCE, const DialogTemplate& dialog, HWND owner,
                                DLGPROC procedure, LPARAM initParam) {
    // Stays empty for a null procedure; DefaultDialogProcedure tests for that and goes straight to
    // the defaults.
    DialogProcedure call;
    if (procedure != nullptr) {
        call = procedure;
    }
    return RunModal(dialog, owner, std::move(call), nullptr, initParam);
}

INT_PTR DialogBoxParamW(HINSTANCE instance, int templateId, HWND owner, DLGPROC procedure,
                        LPARAM initParam) {
    const DialogTemplate* dialog = FindDialogResource(templateId);
    // An unknown template gives -1, the same value as a dialog that could not be created.
    return dialog != nullptr
               ? DialogBoxIndirectParamW(instance, *dialog, owner, procedure, initParam)
               : -1;
}

// Returns as soon as the dialog is built, without a loop of its own; its keys reach it through the
// key filter.
HWND CreateDialogParamW(HINSTANCE, int templateId, HWND parent, DLGPROC procedure,
                        LPARAM initParam) {
    const DialogTemplate* dialog = FindDialogResource(templateId);
    if (dialog == nullptr) {
        return nullptr;
    }
    DialogProcedure call;
    if (procedure != nullptr) {
        call = procedure;
    }
    return BuildDialog(*dialog, parent, std::move(call), nullptr, initParam, false);
}

// Does not destroy the window. For a modal dialog RunModal does so after its loop has stopped; a
// modeless one is only hidden and stays the program's to destroy. FALSE for a window that is not a
// dialog.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    WindowObject* window = LiveWindow(dialog);
    if (window == nullptr || !window->isDialog) {
        return FALSE;
    }
    window->dialogEnded = true;
    window->dialogResult = result;
    if (window->dialogLoop != nullptr) {
        window->dialogLoop->exit(0);
    } else {
        ShowWindow(dialog, SW_HIDE);
    }
    return TRUE;
}

// TRUE means the key has been used up and must not be delivered to the control. Anything but a key
// press aimed at the dialog or at a window inside it is left alone.
BOOL IsDialogMessageW(HWND dialog, MSG* message) {
    WindowObject* window = LiveWindow(dialog);
    if (window == nullptr || message == nullptr || message->message != WM_KEYDOWN) {
        return FALSE;
    }
    const WindowObject* directWindow = LiveWindow(message->hwnd);
    // Climbs to the control directly under the dialog, so that a key in an inner part, such as a
    // field within a larger control, counts for the control that is listed as a tab stop.
    while (directWindow != nullptr && directWindow != window && directWindow->parent != dialog) {
        directWindow = directWindow->IsChild() ? directWindow->Parent() : nullptr;
    }
    if (directWindow == nullptr) {
        return FALSE;
    }
    HWND direct = directWindow->handle;
    switch (message->wParam) {
    case VK_TAB: {
        const std::vector<HWND> stops = TabStops(dialog);
        if (stops.empty()) {
            return TRUE;
        }
        const bool backwards = WindowSystem::Instance().HeldModifiers().testFlag(Qt::ShiftModifier);
        const auto at = std::find(stops.begin(), stops.end(), direct);
        std::ptrdiff_t index = at != stops.end() ? at - stops.begin() : -1;
        const auto count = static_cast<std::ptrdiff_t>(stops.size());
        if (index < 0) {
            // When the focus is on no tab stop, start where one step leads to the proper end: of 3
            // stops, forwards starts at 2 and reaches 0, backwards starts at 0 and reaches 2.
            index = backwards ? 0 : count - 1;
        }
        // Adding the count keeps the backward step from going negative: from 0 of 3 stops, (0 + 3
        // - 1) % 3 is 2.
        index = backwards ? (index + count - 1) % count : (index + 1) % count;
        FocusFromKeyboard(stops[static_cast<std::size_t>(index)]);
        return TRUE;
    }
    case VK_RETURN: {
        // A push button that has the focus takes Enter for itself; otherwise the first button with
        // the default style does. With neither, the command is IDOK with a null control.
        HWND button = direct != dialog && IsPushButton(direct) ? direct : nullptr;
        if (button == nullptr) {
            for (HWND child : window->children) {
                if (IsPushButton(child) &&
                    (GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
                    button = child;
                    break;
                }
            }
        }
        const int id = button != nullptr ? GetDlgCtrlID(button) : IDOK;
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
        return TRUE;
    }
    case VK_ESCAPE:
        // Sent even if the dialog has no cancel button, so a handler must not count on a control
        // in lParam.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IDCANCEL), BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR DialogImpl::DoModal(HWND owner, int templateId, LPARAM initParam) {
    const DialogTemplate* dialog = FindDialogResource(templateId);
    return dialog != nullptr ? DoModal(owner, *dialog, initParam) : -1;
}

INT_PTR DialogImpl::DoModal(HWND owner, const DialogTemplate& dialog, LPARAM initParam) {
    // Passes no procedure; the window is tied to this object through impl instead.
    return RunModal(dialog, owner, nullptr, this, initParam);
}

HWND DialogImpl::CreateModeless(HWND parent, int templateId, LPARAM initParam) {
    const DialogTemplate* dialog = FindDialogResource(templateId);
    return dialog != nullptr ? BuildDialog(*dialog, parent, nullptr, this, initParam, false)
                             : nullptr;
}

BOOL DialogImpl::EndDialog(INT_PTR result) {
    // The :: is needed because this method hides the free function of the same name.
    return ::EndDialog(hwnd, result);
}
