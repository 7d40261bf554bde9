#pragma once

#include "platform/Types.h"

#include <string>

// The open and save file dialogs. Paths are held whole in strings rather than in buffers of a
// fixed size, so a long path is never cut.

inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;
inline constexpr DWORD OFN_ENABLESIZING = 0x00800000;

struct OPENFILENAMEW {
    HWND hwndOwner = nullptr; // none: the active window
    // Pairs of description and pattern ("Text (*.txt)", "*.txt"), each ended by a NUL.
    std::u16string filter;
    DWORD filterIndex = 1;
    // In: the initial name, a directory followed by a name or a pattern. Out: the full path.
    std::u16string file;
    std::u16string fileTitle; // out: the chosen file's name without its directory
    std::u16string initialDir;
    std::u16string title;
    DWORD flags = 0;
    // Appended to a name typed without extension; empty: the name is used exactly as typed.
    std::u16string defExt;
};

// Both return TRUE when the user chose a file, FALSE when the dialog was cancelled.
// OFN_ENABLEHOOK and OFN_EXPLORER have no effect here: the dialog has no hook procedure.
BOOL GetOpenFileNameW(OPENFILENAMEW* ofn);
BOOL GetSaveFileNameW(OPENFILENAMEW* ofn);
