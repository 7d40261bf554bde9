#pragma once

// Runs the editor inside the desktop application: 0 after its window has closed, 1 when the
// window could not be created.
int RunCustomizer();

struct ProgramUsage;
// What --help and --version say about the editor.
extern const ProgramUsage CustomizerUsage;
