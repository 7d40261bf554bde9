#pragma once

// Private to platform/: registration of the control classes that the editor's windows use.

void RegisterEditControlClass();
void RegisterFrameControlClasses();
