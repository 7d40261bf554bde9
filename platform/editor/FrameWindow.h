#pragma once

#include "platform/Types.h"
#include "platform/windows/operations/WindowImpl.h"

// A program's main window with a menu bar, a toolbar on its own row beneath it, a status bar
// and a client view filling the rest. The menu bar and the toolbar are bands of a rebar, so the
// toolbar's row can be hidden while the menu bar stays.

// WM_MENUSELECT: LOWORD(wParam) the highlighted command (the pop-up's index for a pop-up
// title), HIWORD(wParam) its flags; flags 0xFFFF with lParam 0 when the menu has closed.
inline constexpr WORD MF_POPUP = 0x0010;
inline constexpr WORD MF_HILITE = 0x0080;
inline constexpr WORD MENU_CLOSED = 0xFFFF;

inline constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
inline constexpr DWORD TBSTYLE_FLAT = 0x0800;
inline constexpr DWORD CCS_NORESIZE = 0x0004;
inline constexpr DWORD CCS_NOPARENTALIGN = 0x0008;
inline constexpr DWORD CCS_NODIVIDER = 0x0040;
inline constexpr DWORD RBS_VARHEIGHT = 0x0200;
inline constexpr DWORD RBS_BANDBORDERS = 0x0400;
inline constexpr DWORD RBS_AUTOSIZE = 0x2000;

// The menu bar of menu resource menuId, with the images of toolbar resource imageToolbarId
// (0 for none) beside the commands that have toolbar buttons. Its commands and highlights go
// to the top-level window as WM_COMMAND and WM_MENUSELECT.
HWND CreateCommandBar(HWND parent, DWORD style, int menuId, int imageToolbarId, UINT id);
// Shows or clears the check mark of every menu item of that command.
BOOL CheckCommandBarItem(HWND commandBar, WORD command, BOOL checked);
BOOL IsCommandBarItemChecked(HWND commandBar, WORD command);

// The toolbar of toolbar resource toolbarId: its images from the bitmap of the same id, its
// tooltips from the string table (the text after the line break of the command's string).
// Buttons never take the keyboard focus, so a command acts on what had it.
HWND CreateToolbar(HWND parent, DWORD style, int toolbarId, UINT id);

// The rebar stacks its bands top to bottom, each on its own row; a hidden band takes no room.
HWND CreateReBar(HWND parent, DWORD style, UINT id);
// The child must be a child of the rebar; bands keep the order in which they were added.
BOOL AddReBarBand(HWND rebar, HWND child, UINT bandId);
BOOL ShowReBarBand(HWND rebar, UINT bandId, BOOL show);
// The height that the visible bands need.
int ReBarHeight(HWND rebar);

// The frame's share of a main window's messages: the layout on WM_SIZE, the status-bar prompt
// of the highlighted menu item on WM_MENUSELECT, and the end of the message loop with 0 when
// the window is destroyed. A derived window handles its own messages first and passes the rest
// to ProcessFrameMessage.
class FrameWindowImpl : public WindowImpl {
public:
    HWND ReBar() const { return reBar; }
    HWND CommandBar() const { return commandBar; }
    HWND Toolbar() const { return toolbar; }
    HWND StatusBar() const { return statusBar; }
    HWND ClientView() const { return clientView; }

    // Places the rebar at the top, the status bar (when shown) at the bottom and the client
    // view between them.
    void UpdateLayout();

protected:
    LRESULT ProcessFrameMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

    HWND reBar = nullptr;
    HWND commandBar = nullptr;
    HWND toolbar = nullptr;
    HWND statusBar = nullptr;
    HWND clientView = nullptr;
};
