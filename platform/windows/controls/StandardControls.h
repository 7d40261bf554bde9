#pragma once

// Registers the button, static and status bar control classes; once is enough, again does
// nothing. The program's start does it before any window exists, and so do dialogs, which
// build their windows from these classes.
void RegisterStandardControls();
