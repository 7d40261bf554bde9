/*
 * Registers the standard and edit classes on each call with a non-null argument, and the frame
 * classes only when a bar flag is set.
 */
#include "platform/editor/CommonControls.h"

#include "platform/editor/EditorControls.h"
#include "platform/windows/controls/StandardControls.h"

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls) {
    if (controls == nullptr) {
        return FALSE;
    }
    RegisterStandardControls();
    RegisterEditControlClass();
    if ((controls->dwICC & (ICC_BAR_CLASSES | ICC_COOL_CLASSES)) != 0) {
        RegisterFrameControlClasses();
    }
    return TRUE;
}
