#pragma once

// The game's windows are laid out in fixed pixels for a small, narrow desktop font and a check
// box that gives 13 + 3 pixels to its box; the larger fonts of today's desktops cut their
// captions. UseCompactControls gives every window of the process such a font (10 pixels of
// DejaVu Sans Condensed, Hangul from NanumBarunGothic or NanumGothic) and such check boxes.
// Where none of those families is installed the desktop's own font is used at that size.
// Call once the application exists and before the first window is made; a second call changes
// nothing.
void UseCompactControls();

// The font's pixel size and the room a check box leaves before its caption.
inline constexpr int CompactFontPixels = 10;
inline constexpr int CompactCheckBoxIndicator = 13;
inline constexpr int CompactCheckBoxSpacing = 3;
