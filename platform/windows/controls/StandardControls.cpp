/*
 * Forwards to three registration functions on the first call; a static flag makes later calls
 * return at once.
 */
#include "platform/windows/controls/StandardControls.h"

void RegisterButtonControl();
void RegisterStaticControl();
void RegisterStatusBarControl();

void RegisterStandardControls() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        RegisterButtonControl();
        RegisterStaticControl();
        RegisterStatusBarControl();
    }
}
