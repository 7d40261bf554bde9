#pragma once

#include <cstdint>

// The virtual-key codes that key messages carry in wParam. They need nothing of the window system,
// so the play layer, which answers keys without one, reads them here too.
inline constexpr std::uintptr_t VK_BACK = 0x08;
inline constexpr std::uintptr_t VK_TAB = 0x09;
inline constexpr std::uintptr_t VK_RETURN = 0x0D;
inline constexpr std::uintptr_t VK_SHIFT = 0x10;
inline constexpr std::uintptr_t VK_CONTROL = 0x11;
inline constexpr std::uintptr_t VK_MENU = 0x12;
inline constexpr std::uintptr_t VK_PAUSE = 0x13;
inline constexpr std::uintptr_t VK_ESCAPE = 0x1B;
inline constexpr std::uintptr_t VK_SPACE = 0x20;
inline constexpr std::uintptr_t VK_PRIOR = 0x21;
inline constexpr std::uintptr_t VK_NEXT = 0x22;
inline constexpr std::uintptr_t VK_END = 0x23;
inline constexpr std::uintptr_t VK_HOME = 0x24;
inline constexpr std::uintptr_t VK_LEFT = 0x25;
inline constexpr std::uintptr_t VK_UP = 0x26;
inline constexpr std::uintptr_t VK_RIGHT = 0x27;
inline constexpr std::uintptr_t VK_DOWN = 0x28;
inline constexpr std::uintptr_t VK_INSERT = 0x2D;
inline constexpr std::uintptr_t VK_DELETE = 0x2E;
// Digits and letters are their upper-case ASCII codes: '0' to '9', 'A' to 'Z'.
inline constexpr std::uintptr_t VK_F1 = 0x70;
inline constexpr std::uintptr_t VK_F12 = 0x7B;
