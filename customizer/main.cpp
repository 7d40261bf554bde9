#include "customizer/CustomizerProgram.h"
#include "platform/windows/GuiProgram.h"

int main(int argc, char** argv) {
    return RunGuiProgram(argc, argv, RunCustomizer);
}
