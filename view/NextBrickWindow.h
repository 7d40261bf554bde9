#pragma once

#include "platform/windows/operations/WindowImpl.h"

// The small window beside the well that shows the next brick: the game view's preview picture,
// shrunk to the window's client area. It only refers to that picture, which the game view owns;
// the game view's notifications reach it through their common parent.
class NextBrickWindow : public WindowImpl {
public:
    static constexpr const char16_t* ClassName = u"NextWindow";

    // notifyMessage: the number of the notification message it answers.
    explicit NextBrickWindow(UINT notifyMessage);

    // Registers the window class on first use, then creates the window in `rect` of the parent.
    HWND CreatePreview(HWND parent, const RECT& rect, DWORD style, DWORD exStyle, UINT id);

    // The context whose picture is shown, or null while there is none to show.
    HDC PreviewSource() const { return previewSource; }

    LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    LRESULT OnGameNotify(WPARAM code, LPARAM value);
    LRESULT OnPaint(bool& handled);

    UINT notifyMessage;
    HDC previewSource = nullptr;
};
