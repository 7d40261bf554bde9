#pragma once

#include <functional>

// Creates the desktop application and runs body inside it. When no display can be opened the
// desktop's own message is printed and the result is 1 (never an abort); otherwise the
// result is body's.
int RunGuiProgram(int& argc, char** argv, const std::function<int()>& body);
