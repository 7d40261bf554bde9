#pragma once

#include "platform/windows/controls/Dialog.h"

// The About box: the program's name, version and copyright with its icon and picture.
class AboutDialog : public DialogImpl {
public:
    LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    LRESULT OnInitDialog(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnClose(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
};
