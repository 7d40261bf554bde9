#pragma once

#include "platform/Types.h"

// The toolkit's standard command identifiers, shared by menus, toolbars and accelerators.
inline constexpr WORD ID_FILE_NEW = 57600;
inline constexpr WORD ID_FILE_OPEN = 57601;
inline constexpr WORD ID_FILE_SAVE = 57603;
inline constexpr WORD ID_FILE_SAVE_AS = 57604;
inline constexpr WORD ID_EDIT_COPY = 57634;
inline constexpr WORD ID_EDIT_CUT = 57635;
inline constexpr WORD ID_EDIT_PASTE = 57637;
inline constexpr WORD ID_APP_ABOUT = 57664;
inline constexpr WORD ID_APP_EXIT = 57665;
inline constexpr WORD ID_VIEW_TOOLBAR = 59392;
inline constexpr WORD ID_VIEW_STATUS_BAR = 59393;

// The prompt that the status bar shows while no menu is open.
inline constexpr WORD IDS_READY = 57345;

// The window menu's commands, whose prompts the string table also holds.
inline constexpr WORD IDS_WINDOW_SIZE = 61184;
inline constexpr WORD IDS_WINDOW_MOVE = 61185;
inline constexpr WORD IDS_WINDOW_MINIMIZE = 61186;
inline constexpr WORD IDS_WINDOW_MAXIMIZE = 61187;
inline constexpr WORD IDS_WINDOW_CLOSE = 61190;
inline constexpr WORD IDS_WINDOW_RESTORE = 61202;
