#pragma once

#include <cstdio>
#include <optional>

// What a program says about itself on its command line.
struct ProgramUsage {
    const char* name;       // "ZobrelGame"
    const char* summary;    // one or more lines that say what the program does, each ending in '\n'
    const char* manualPage; // "ZobrelGame(6)"
    // The program's own options, if any: their synopsis ("[--shapes]") and their lines of the
    // help text, each ending in '\n'.
    const char* optionSynopsis = nullptr;
    const char* optionLines = nullptr;
};

// Answers --help and --version, whichever comes first among the arguments, before any window
// or display is touched: the text goes to `out` and the result is the exit status (0, or 1 when
// `out` cannot be written, with a line on stderr). Without either the result is empty and the
// program runs as usual; every other argument is left to the program, which ignores what it does
// not know.
std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv, const ProgramUsage& usage,
                                       std::FILE* out = stdout);
