// The editor exactly as ZobrelCustomizer runs it, measured by the shell benchmark: it reports the
// first frame of its main window, or the processor time used while idle after it, or the frame
// and then ends when its window is closed (see ShellChild.h).
//   zobrel_shell_bench_editor first-frame | idle | close
#include "bench/ShellChild.h"
#include "customizer/CustomizerProgram.h"
#include "platform/windows/controls/GuiProgram.h"
#include "platform/windows/core/objects/WindowObject.h"

#include <QApplication>

namespace {

bool IsEditorFrameWidget(QObject* watched) {
    const WindowObject* window = WindowOfWidget(watched);
    return window != nullptr && window->widget == watched &&
           window->className == u"ZobrelCustomizerFrame";
}

} // namespace

int main(int argc, char** argv) {
    const AfterFirstFrame after = AfterFirstFrameFromArguments(argc, argv);
    return RunGuiProgram(argc, argv, [after] {
        FirstPaintWatch watch(IsEditorFrameWidget, after);
        qApp->installEventFilter(&watch);
        return RunCustomizer();
    });
}
