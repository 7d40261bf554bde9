/*
 * Registers the editor's resources, then creates the frame window and runs the message loop until
 * it ends.
 */
#include "customizer/CustomizerProgram.h"

#include "customizer/EditorFrame.h"
#include "customizer/EditorResources.h"
#include "platform/editor/CommonControls.h"
#include "platform/windows/controls/GuiProgram.h"
#include "platform/windows/controls/HelpAndVersion.h"
#include "platform/windows/core/loop/MessageLoop.h"
#include "platform/windows/operations/WindowOperations.h"

const ProgramUsage CustomizerUsage{
    "ZobrelCustomizer",
    "The editor of the Velk Zobrel game's language packs. It opens its window on the desktop\n"
    "and edits VelkZobrel.ini in the folder it is started in.\n",
    "ZobrelCustomizer(1)"};

int RunCustomizer() {
    INITCOMMONCONTROLSEX controls;
    controls.dwICC = ICC_BAR_CLASSES | ICC_COOL_CLASSES;
    InitCommonControlsEx(&controls);
    // Must precede the frame, whose creation looks up its icon, accelerators, bars and form by
    // resource id.
    RegisterEditorResources();
    SetDesktopEntry("io.zobrel.Customizer");

    // Declared before the frame and so destroyed after it: the frame's destructor still asks for
    // the current loop.
    MessageLoop loop;
    EditorFrame frame;
    if (frame.CreateFrame() == nullptr) {
        return 1;
    }
    frame.ShowFrame(SW_SHOWDEFAULT);
    return loop.Run();
}
