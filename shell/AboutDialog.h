#pragma once

#include "platform/windows/controls/Dialog.h"

// The modal About box, built from dialog template 100: the program's name and version, its
// icon, a picture and a copyright line. Any of the standard buttons' commands closes it.
class AboutDialog : public DialogImpl {
public:
    static constexpr int TemplateId = 100;

    INT_PTR DoModal(HWND owner) { return DialogImpl::DoModal(owner, TemplateId); }

    LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
};
