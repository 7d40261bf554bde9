/*
 * Lets a help or version request end the program with its own exit code before any GUI starts.
 */
#include "customizer/CustomizerProgram.h"
#include "platform/windows/controls/GuiProgram.h"
#include "platform/windows/controls/HelpAndVersion.h"

int main(int argc, char** argv) {
    if (const auto answered = AnswerHelpOrVersion(argc, argv, CustomizerUsage)) {
        return *answered;
    }
    return RunGuiProgram(argc, argv, RunCustomizer);
}
