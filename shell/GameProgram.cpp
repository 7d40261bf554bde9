/*
 * Holds the program's usage text and its run from start to exit code. Resources are registered
 * first, because the frame loads its strings and icon from those tables while it is created.
 */
#include "shell/GameProgram.h"

#include "platform/windows/controls/GuiProgram.h"
#include "platform/windows/controls/HelpAndVersion.h"
#include "platform/windows/core/loop/MessageLoop.h"
#include "platform/windows/core/state/Styles.h"
#include "platform/windows/operations/WindowOperations.h"
#include "shell/AppFrame.h"
#include "shell/GameResources.h"
#include "shell/GamepadKeys.h"

#include <cstdio>
#include <new>

const ProgramUsage GameUsage{
    "ZobrelGame",
    "Velk Zobrel, a puzzle game: runs of three or more cells of one colour are removed.\n"
    "It opens its window on the desktop and takes its texts from VelkZobrel.ini in the\n"
    "folder it is started in, where there is one.\n",
    "ZobrelGame(6)", "[--shapes]",
    "  --shapes   draw a symbol of its own in each colour's disc (a cross, a ring, a bar, ...),\n"
    "             for players who tell some colours apart poorly\n"};

int RunGame(const GameOptions& options) {
    RegisterGameResources(options);
    // Lets the desktop match the window to its launcher entry (on Wayland, by this id).
    SetDesktopEntry("io.zobrel.Game");
    try {
        // The order of these objects matters: the frame and the gamepad find the loop through
        // MessageLoop::Current and leave it in their destructors, so it is built first and
        // destroyed last.
        MessageLoop loop;
        AppFrame frame;
        if (frame.CreateFrame() == nullptr) {
            return 1;
        }
        // Made only after CreateFrame has succeeded, since it takes the frame's window handle.
        const GamepadKeys gamepad(frame);
        ShowWindow(frame.hwnd, SW_SHOWDEFAULT);
        return loop.Run();
    } catch (const std::bad_alloc&) {
        // The game cannot run without its board and surfaces.
        std::fputs("ZobrelGame: not enough memory to start the game\n", stderr);
        return 1;
    }
}
