#pragma once

#include <functional>

// Creates the desktop application, with the toolkit's own texts (file dialogs, message box
// buttons) in the language of MessagesLocaleName(), and runs body inside it. When no display can
// be opened the desktop's warnings are followed by one line of the program's own ("ZobrelGame:
// cannot open a window: no display (set DISPLAY or WAYLAND_DISPLAY)", named after argv[0]) and
// the result is 1 (never an abort). When the platform plugin asked for is not installed (a wrong
// QT_QPA_PLATFORM) that line names the plugin and those installed instead of the display.
// Otherwise the result is body's.
int RunGuiProgram(int& argc, char** argv, const std::function<int()>& body);

// Names the desktop entry that starts the program (its file name without ".desktop"), so that
// the desktop finds the entry's name and icon for the program's windows. Call before the first
// window is created.
void SetDesktopEntry(const char* entryId);
