/*
 * Drives a real frame window and checks what the system would see of it: its size and place, its
 * exit code after a normal close, and the status bar's help lines for system menu commands. Each
 * test builds its own GameWindow, then compares window rectangles, the return value or the bar's
 * text with fixed expectations.
 */
#include "platform/windows/controls/StatusBar.h"
#include "platform/windows/operations/WindowOperations.h"
#include "tests/shell/support/GameWindow.h"
#include "view/GameView.h"

#include <gtest/gtest.h>

namespace {

std::u16string StatusBarSimpleText(HWND bar) {
    // The buffer starts zeroed, so a message that writes nothing yields an empty string; a text
    // must stay below 256 characters.
    char16_t buffer[256] = {};
    SendMessageW(bar, SB_GETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

} // namespace

TEST(AppFrame, IsSizedForTheWellAndCentredOnTheWorkArea) {
    GameWindow game;
    RECT bar{};
    GetWindowRect(game.Frame().StatusBar(), &bar);
    RECT view{};
    GetClientRect(game.View().hwnd, &view);
    // The status bar's height is not added to the frame: the well loses it.
    EXPECT_EQ(view.right, 400);
    EXPECT_EQ(view.bottom, 640 - (bar.bottom - bar.top));
    EXPECT_EQ(game.View().GetTargetSize().cx, view.right);
    EXPECT_EQ(game.View().GetTargetSize().cy, view.bottom);

    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    RECT frame{};
    GetWindowRect(game.Frame().hwnd, &frame);
    // Halving rounds an odd sum to a whole pixel, so the two centres may differ by one.
    EXPECT_NEAR((frame.left + frame.right) / 2, (area.left + area.right) / 2, 1);
    EXPECT_NEAR((frame.top + frame.bottom) / 2, (area.top + area.bottom) / 2, 1);
}

TEST(AppFrame, ANormalCloseExitsWithZero) {
    GameWindow game;
    GameWindow::Click(game.Controls().startButton);
    GameWindow::Pump(20);
    EXPECT_EQ(game.CloseAndRunLoop(), 0);
}

TEST(AppFrame, SystemMenuHelpLinesShowInTheStatusBar) {
    GameWindow game;
    HWND frame = game.Frame().hwnd;
    HWND bar = game.Frame().StatusBar();
    constexpr WORD SystemMenuItem = 0x2000;
    struct Case {
        UINT command;
        const char16_t* help;
    };
    const Case cases[] = {
        {0xF000, u"Change the window size"},
        {0xF010, u"Change the window position"},
        {0xF060, u"Close the active window and prompts to save the documents"},
        {0xF120, u"Restore the window to normal size"},
        {0xF130, u"Activate Task List"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        SendMessageW(frame, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(c.command), SystemMenuItem),
                     1);
        EXPECT_EQ(StatusBarSimpleText(bar), c.help);
    }
    // Flags of 0xFFFF with a null menu are how Windows reports that the menu has closed, so the
    // help line must give way to the normal text.
    SendMessageW(frame, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(GameWindow::TextOf(bar), u"Ready");
}
