// The game exactly as ZobrelGame runs it, measured by the shell benchmark: it reports the first
// frame of the well, or the processor time used while idle after it, or the frame and then ends
// when its window is closed (see ShellChild.h), or the moment it is idle after one game played
// with sound (see ShellWakeupChild.h).
//   zobrel_shell_bench_game first-frame | idle | close | after-game
#include "bench/ShellChild.h"
#include "bench/ShellWakeupChild.h"
#include "platform/windows/controls/GuiProgram.h"
#include "platform/windows/core/objects/WindowObject.h"
#include "shell/GameProgram.h"

#include <QApplication>
#include <cstring>

namespace {

bool IsGameViewWidget(QObject* watched) {
    const WindowObject* window = WindowOfWidget(watched);
    return window != nullptr && window->widget == watched && window->className == u"Zobrel";
}

} // namespace

int main(int argc, char** argv) {
    const AfterFirstFrame after = AfterFirstFrameFromArguments(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "after-game") == 0) {
        return RunGuiProgram(argc, argv, [] {
            PlayOneGameWatch watch(IsGameViewWidget);
            qApp->installEventFilter(&watch);
            return RunGame();
        });
    }
    return RunGuiProgram(argc, argv, [after] {
        FirstPaintWatch watch(IsGameViewWidget, after);
        qApp->installEventFilter(&watch);
        return RunGame();
    });
}
