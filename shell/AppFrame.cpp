/*
 * Runs the game's top-level window from creation to close. CreateFrame registers the window class
 * and creates the window; OnCreate then adds the status bar and main window, joins the current
 * message loop, and sizes and centres the frame. Each later size change goes through OnSize, which
 * gives the status bar its strip and the main window the rest. While the loop is idle, OnIdle
 * copies the last command's text to the status bar and refreshes the well's description. The
 * destructor leaves the loop before the members that the loop refers to are gone.
 */
#include "shell/AppFrame.h"

#include "platform/resources/ResourceTable.h"
#include "platform/windows/controls/StatusBar.h"
#include "platform/windows/core/objects/ClassRegistration.h"
#include "platform/windows/core/state/Styles.h"
#include "platform/windows/operations/WindowOperations.h"
#include "shell/FramePlacement.h"

#include <array>
#include <cstdlib>

namespace {

// WM_MENUSELECT: the item's flags in the high word of wParam; both 0xFFFF and no menu when
// the menu closes.
constexpr WORD MenuItemOpensSubmenu = 0x0010;
constexpr WORD MenuClosed = 0xFFFF;
// System commands from 0xF000 on, 16 apart, have their help lines from string 61184 on.
constexpr UINT FirstSystemCommand = 0xF000;
constexpr UINT LastSystemCommand = 0xF1EF;
constexpr UINT FirstSystemCommandHelp = 61184;

// Maps a menu command to the string that explains it. System commands lie 16 apart, so the shift
// by 4 numbers them: 0xF120 gives 0x120 >> 4 = 18 and string 61202. Any other command is its own
// string id.
UINT HelpStringId(UINT command) {
    if (command >= FirstSystemCommand && command <= LastSystemCommand) {
        return FirstSystemCommandHelp + ((command - FirstSystemCommand) >> 4);
    }
    return command;
}

constexpr int IconLarge = 32;
constexpr int IconSmall = 16;

// The capacity counts the terminating null, as LoadStringW expects. The text is cut to the length
// actually loaded, so a string that is not found comes back empty.
std::u16string LoadString(UINT id, int capacity) {
    std::u16string text(static_cast<std::size_t>(capacity), u'\0');
    const int length = LoadStringW(nullptr, id, text.data(), capacity);
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return text;
}

int Width(const RECT& r) {
    return r.right - r.left;
}

int Height(const RECT& r) {
    return r.bottom - r.top;
}

} // namespace

const MessageMapEntry<AppFrame> AppFrame::MessageMap[] = {
    OnMessage<AppFrame>(WM_CREATE, &AppFrame::OnCreate),
    OnMessage<AppFrame>(WM_SIZE, &AppFrame::OnSize),
    OnMessage<AppFrame>(WM_ERASEBKGND, &AppFrame::OnEraseBackground),
    OnMessage<AppFrame>(WM_SETFOCUS, &AppFrame::OnSetFocus),
    OnMessage<AppFrame>(WM_MENUSELECT, &AppFrame::OnMenuSelect),
    OnMessage<AppFrame>(WM_SETTINGCHANGE, &AppFrame::OnSettingChange),
    OnMessage<AppFrame>(WM_DESTROY, &AppFrame::OnDestroy),
};

// title is a reference, bound here to the main frame's text; mainFrame is declared before it and
// so is already built.
AppFrame::AppFrame() : title(mainFrame.TitleText()) {
    std::srand(GetTickCount());
}

// The loop holds plain pointers to this object and to desktopKeys, so both are withdrawn first;
// the loop must therefore outlive the frame. The window is destroyed here, while the handlers and
// members that its last messages use still exist.
AppFrame::~AppFrame() {
    if (idleLoop != nullptr) {
        idleLoop->RemoveIdleStep(this);
        idleLoop->RemoveMessageFilter(&desktopKeys);
    }
    if (IsWindow(hwnd)) {
        DestroyWindow(hwnd);
    }
}

HWND AppFrame::CreateFrame() {
    EnsureWindowClass(ClassName, 0, [] {
        return ClassIcons{static_cast<HICON>(LoadImageW(nullptr, 128, IMAGE_ICON, IconLarge,
                                                        IconLarge, LR_DEFAULTCOLOR)),
                          static_cast<HICON>(LoadImageW(nullptr, 128, IMAGE_ICON, IconSmall,
                                                        IconSmall, LR_DEFAULTCOLOR))};
    });
    // This string is the title only during creation: OnCreate replaces it with the one from the
    // text table.
    const std::u16string text = LoadString(TitleStringId, 256);
    return CreateEx(FrameExStyle, ClassName, text.c_str(), FrameStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, nullptr, 0);
}

LRESULT AppFrame::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    return DispatchMessageMap<AppFrame>(*this, MessageMap, message, wParam, lParam, handled);
}

LRESULT AppFrame::OnCreate(UINT, WPARAM, LPARAM, bool&) {
    SetWindowTextW(hwnd, title.c_str());
    const std::u16string ready = LoadString(ReadyStringId, 128);
    statusBar =
        CreateStatusWindowW(static_cast<LONG>(StatusBarStyle), ready.c_str(), hwnd, StatusBarId);
    client = mainFrame.CreateMain(hwnd, MainStyle, MainExStyle);
    // Without a current loop the frame still works, but has no idle updates and no desktop keys.
    idleLoop = MessageLoop::Current();
    if (idleLoop != nullptr) {
        idleLoop->AddIdleStep(this);
        idleLoop->AddMessageFilter(&desktopKeys);
    }
    // Sizing comes after both children are made, because MoveWindow sends WM_SIZE and OnSize
    // places the status bar and the client. Centring comes last, as it measures the size set here.
    SizeForWell();
    CentreOnWorkArea(false);
    return 0;
}

// Works outwards from the well: the view's border, the layout's margins and control column (133 =
// 15 + 118 across, 30 = 15 + 15 down), the main window's edge, then the frame's caption and
// borders. The left and top that result are only provisional, since OnCreate centres the frame
// next.
void AppFrame::SizeForWell() {
    RECT r{0, 0, WellWidth, WellHeight};
    AdjustWindowRectEx(&r, MainFrame::ViewStyle, FALSE, MainFrame::ViewExStyle);
    r.right += LayoutExtraWidth;
    r.bottom += LayoutExtraHeight;
    AdjustWindowRectEx(&r, MainStyle, FALSE, MainExStyle);
    AdjustWindowRectEx(&r, FrameStyle, FALSE, FrameExStyle);
    MoveWindow(hwnd, r.left, r.top, Width(r), Height(r), TRUE);
}

// Compares and places outer rectangles in screen coordinates, the kind that both GetWindowRect and
// the work area use.
void AppFrame::CentreOnWorkArea(bool onlyWhenOutside) {
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    RECT frame{};
    GetWindowRect(hwnd, &frame);
    if (onlyWhenOutside && InsideArea(frame, area)) {
        return;
    }
    const RECT placed = PlaceOnWorkArea(Width(frame), Height(frame), area);
    // A frame that fits keeps its size; one that does not shrinks, and the well stretches to
    // what is left as it does when the frame is resized.
    const bool fits = Width(placed) == Width(frame) && Height(placed) == Height(frame);
    SetWindowPos(hwnd, nullptr, placed.left, placed.top, Width(placed), Height(placed),
                 (fits ? SWP_NOSIZE : 0U) | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A minimized frame keeps its children's last layout. Otherwise the status bar takes its strip and
// the client gets what is left: with a client area 700 high and a bar 20 high, the main window is
// 680 high.
LRESULT AppFrame::OnSize(UINT, WPARAM wParam, LPARAM, bool& handled) {
    if (wParam != SIZE_MINIMIZED) {
        RECT r{};
        GetClientRect(hwnd, &r);
        // The bar's own visibility counts: the frame itself is not shown yet at its first layout.
        const auto barStyle = static_cast<DWORD>(GetWindowLongW(statusBar, GWL_STYLE));
        if (statusBar != nullptr && (barStyle & WS_VISIBLE) != 0) {
            // The bar places itself at the parent's bottom edge on WM_SIZE, whatever the
            // parameters, so it must get this before it is measured.
            SendMessageW(statusBar, WM_SIZE, 0, 0);
            RECT bar{};
            GetWindowRect(statusBar, &bar);
            r.bottom -= Height(bar);
        }
        SetWindowPos(client, nullptr, r.left, r.top, Width(r), Height(r),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Left unhandled so that default processing sees the message too.
    handled = false;
    return 0;
}

LRESULT AppFrame::OnSettingChange(UINT, WPARAM wParam, LPARAM, bool& handled) {
    // The frame that the desktop draws is known only once the frame is on the screen: the
    // placement is checked again with it.
    if (wParam == SPI_SETNONCLIENTMETRICS) {
        CentreOnWorkArea(true);
    }
    handled = false;
    return 0;
}

LRESULT AppFrame::OnEraseBackground(UINT, WPARAM, LPARAM, bool&) {
    // The main window covers the whole client area.
    return 1;
}

// The frame has no use for the keyboard itself and passes it on to the main window.
LRESULT AppFrame::OnSetFocus(UINT, WPARAM, LPARAM, bool&) {
    SetFocus(client);
    return 0;
}

LRESULT AppFrame::OnMenuSelect(UINT, WPARAM wParam, LPARAM lParam, bool&) {
    const WORD flags = HIWORD(wParam);
    // Closing the menu ends the simple mode, which brings back the bar's normal text.
    if (flags == MenuClosed && lParam == 0) {
        SendMessageW(statusBar, SB_SIMPLE, FALSE, 0);
        return 0;
    }
    std::u16string help;
    // An item that opens a submenu carries an index instead of a command id, so no string is
    // looked up and the help line is blank.
    if ((flags & MenuItemOpensSubmenu) == 0) {
        help = LoadString(HelpStringId(LOWORD(wParam)), 256);
        // Only the part before a line break is shown; without a break, find returns npos and
        // substr keeps the whole string.
        help = help.substr(0, help.find(u'\n'));
    }
    SendMessageW(statusBar, SB_SIMPLE, TRUE, 0);
    SendMessageW(statusBar, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(help.c_str()));
    return 0;
}

LRESULT AppFrame::OnDestroy(UINT, WPARAM, LPARAM, bool& handled) {
    const auto style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    // Only an overlapped top-level window ends the message loop; as a child or popup it would
    // close without ending the program.
    if ((style & (WS_CHILD | WS_POPUP)) == 0) {
        // A normal close ends the program with success.
        PostQuitMessage(0);
    }
    handled = false;
    return 0;
}

// Runs whenever the loop goes idle. A null text leaves the bar as it is. DescribeWell is called
// here to catch changes that send no notification, such as a brick moving to another column; it
// returns early when nothing differs.
bool AppFrame::OnIdle() {
    if (const std::u16string* text = mainFrame.StatusText()) {
        SetWindowTextW(statusBar, text->c_str());
    }
    mainFrame.DescribeWell();
    return false;
}
