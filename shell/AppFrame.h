#pragma once

#include "platform/windows/controls/StatusBar.h"
#include "platform/windows/core/loop/MessageLoop.h"
#include "platform/windows/core/state/Styles.h"
#include "platform/windows/operations/WindowImpl.h"
#include "shell/DesktopKeys.h"
#include "shell/MainFrame.h"

#include <string>

// The game's top-level window: a resizable frame titled from the text table, with the main
// window filling it above a status bar that names the last play command. The desktop's game
// keys (DesktopKeys) work in it from its creation on.
class AppFrame : public WindowImpl, private IdleHandler {
public:
    static constexpr const char16_t* ClassName = u"ZobrelGame";
    static constexpr UINT TitleStringId = 128;
    static constexpr UINT ReadyStringId = 57345;
    static constexpr UINT StatusBarId = 59393;
    static constexpr DWORD FrameStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    static constexpr DWORD FrameExStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
    static constexpr DWORD MainStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    static constexpr DWORD MainExStyle = WS_EX_CLIENTEDGE;
    static constexpr DWORD StatusBarStyle =
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | SBARS_SIZEGRIP;
    // The well the frame is sized for, and the margins of the main window's layout around it.
    static constexpr int WellWidth = 400;
    static constexpr int WellHeight = 640;
    static constexpr int LayoutExtraWidth = 133;
    static constexpr int LayoutExtraHeight = 30;

    // Builds the main window's objects, then seeds the random generator; no window exists yet.
    AppFrame();
    ~AppFrame() override;

    // Creates the frame with its status bar and main window, sized for the well and centred on
    // the primary screen's work area (shrunk to the area where it does not fit), but hidden. Null
    // when the window cannot be made.
    HWND CreateFrame();

    MainFrame& Main() { return mainFrame; }
    HWND StatusBar() const { return statusBar; }

    LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnSize(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnEraseBackground(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnSetFocus(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnMenuSelect(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnSettingChange(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

    bool OnIdle() override;
    void SizeForWell();
    // Centres the frame on the primary screen's work area, inside it and shrunk to it where it
    // does not fit; onlyWhenOutside leaves a frame that lies inside the area where it is.
    void CentreOnWorkArea(bool onlyWhenOutside);

    static const MessageMapEntry<AppFrame> MessageMap[];

    HWND statusBar = nullptr;
    HWND client = nullptr;
    MessageLoop* idleLoop = nullptr;
    MainFrame mainFrame;
    DesktopKeys desktopKeys{*this};
    const std::u16string& title;
};
