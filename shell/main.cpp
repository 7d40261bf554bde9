#include "platform/windows/controls/GuiProgram.h"
#include "platform/windows/controls/HelpAndVersion.h"
#include "shell/GameProgram.h"

int main(int argc, char** argv) {
    if (const auto answered = AnswerHelpOrVersion(argc, argv, GameUsage)) {
        return *answered;
    }
    return RunGuiProgram(argc, argv, RunGame);
}
