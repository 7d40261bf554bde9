// The editor exactly as ZobrelCustomizer runs it, measured by the shell benchmark: it reports the
// first frame of its main window, or the processor time used while idle after it (see
// ShellChild.h).
//   zobrel_shell_bench_editor first-frame | idle
#include "bench/ShellChild.h"
#include "customizer/CustomizerProgram.h"
#include "platform/windows/controls/GuiProgram.h"
#include "platform/windows/core/objects/WindowObject.h"

#include <QApplication>
#include <cstring>

namespace {

bool IsEditorFrameWidget(QObject* watched) {
    const WindowObject* window = WindowOfWidget(watched);
    return window != nullptr && window->widget == watched &&
           window->className == u"ZobrelCustomizerFrame";
}

} // namespace

int main(int argc, char** argv) {
    const bool idle = argc > 1 && std::strcmp(argv[1], "idle") == 0;
    return RunGuiProgram(argc, argv, [idle] {
        FirstPaintWatch watch(IsEditorFrameWidget, idle);
        qApp->installEventFilter(&watch);
        return RunCustomizer();
    });
}
