#include "platform/windows/GuiProgram.h"
#include "shell/GameProgram.h"

int main(int argc, char** argv) {
    return RunGuiProgram(argc, argv, RunGame);
}
