/*
 * Answers the two informational options by building the whole text as one string and writing it
 * with one call. AnswerHelpOrVersion scans the arguments, picks HelpText or VersionText at the
 * first match and turns the outcome of the write into an exit status. An empty optional tells the
 * caller to carry on.
 */
#include "platform/windows/controls/HelpAndVersion.h"

#include <cstring>
#include <string>

namespace {

std::string HelpText(const ProgramUsage& usage) {
    std::string synopsis = usage.name;
    if (usage.optionSynopsis != nullptr) {
        synopsis = synopsis + " " + usage.optionSynopsis;
    }
    return "Usage: " + synopsis + " [--help | --version]\n" + usage.summary + "\n" +
           (usage.optionLines != nullptr ? usage.optionLines : "") +
           "  --help     print this help and exit\n"
           "  --version  print the version and exit\n"
           "\n"
           "Other arguments are ignored. The manual page " +
           usage.manualPage + " tells more.\n";
}

std::string VersionText(const ProgramUsage& usage) {
    return std::string(usage.name) + " (Velk Zobrel) " ZOBREL_VERSION "\n";
}

} // namespace

std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv, const ProgramUsage& usage,
                                       std::FILE* out) {
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        const bool help = std::strcmp(argv[i], "--help") == 0;
        if (!help && std::strcmp(argv[i], "--version") != 0) {
            continue;
        }
        const std::string text = help ? HelpText(usage) : VersionText(usage);
        const bool written = std::fputs(text.c_str(), out) >= 0;
        // fputs may only fill the stream's buffer, so a full disk can go unnoticed until the
        // flush; success is therefore decided after it.
        if (std::fflush(out) != 0 || !written || std::ferror(out) != 0) {
            std::fprintf(stderr, "%s: cannot write to the standard output\n", usage.name);
            return 1;
        }
        return 0;
    }
    return std::nullopt;
}
