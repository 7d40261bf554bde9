#pragma once

#include <string>

// The path of the running test executable, for tests that run it again in another setting.
const std::string& TestExecutablePath();
