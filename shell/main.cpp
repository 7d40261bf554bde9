/*
 * Runs the game with the parsed options through the GUI wrapper, unless AnswerHelpOrVersion
 * returns an exit code, which ends the program first.
 */
#include "platform/windows/controls/GuiProgram.h"
#include "platform/windows/controls/HelpAndVersion.h"
#include "shell/GameOptions.h"
#include "shell/GameProgram.h"

int main(int argc, char** argv) {
    if (const auto answered = AnswerHelpOrVersion(argc, argv, GameUsage)) {
        return *answered;
    }
    const GameOptions options = ReadGameOptions(argc, argv);
    return RunGuiProgram(argc, argv, [&options] { return RunGame(options); });
}
