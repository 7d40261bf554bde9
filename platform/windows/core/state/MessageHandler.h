#pragma once

#include "platform/Types.h"

// What sees a window's messages before its procedure: the class behind a program's window
// (WindowImpl) derives from it.
class MessageHandler {
public:
    MessageHandler() = default;
    MessageHandler(const MessageHandler&) = delete;
    MessageHandler& operator=(const MessageHandler&) = delete;
    virtual ~MessageHandler() = default;

    // handled arrives true; leave it true to answer with the result, set it false to pass the
    // message on to the default procedure.
    virtual LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) = 0;

    // Null when no window exists (before creation and after WM_DESTROY has been handled).
    HWND hwnd = nullptr;
};
