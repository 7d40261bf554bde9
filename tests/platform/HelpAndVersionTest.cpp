/*
 * Checks how AnswerHelpOrVersion answers a command line, by its returned status and by what it
 * writes to the stream it is given. Temporary files take the output and are read back; a device
 * that refuses writes covers the failure. An empty status means that neither option was found, and
 * then nothing may be written.
 */
#include "platform/windows/controls/HelpAndVersion.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

const ProgramUsage Usage{"ZobrelTool", "A tool of the tests.\n", "ZobrelTool(1)"};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The stream was just written to, so it must be rewound before it can be read. Reading goes on in
// pieces of up to 256 bytes until none are left, so longer texts come back whole.
std::string ReadBack(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[256];
    for (std::size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        text.append(buffer, n);
    }
    return text;
}

TEST(HelpAndVersion, AnswersTheFirstOfTheTwoAndIgnoresEveryOtherArgument) {
    struct Case {
        const char* name;
        std::vector<const char*> arguments;
        std::optional<int> status;
        const char* begins; // what the output begins with; empty: no output
    };
    const Case cases[] = {
        {"nothing asked", {}, std::nullopt, ""},
        {"other arguments", {"-x", "VelkZobrel.ini", "--helpful", "-h"}, std::nullopt, ""},
        {"help", {"--help"}, 0, "Usage: ZobrelTool [--help | --version]\nA tool of the tests.\n"},
        {"version after others", {"-x", "--version"}, 0, "ZobrelTool (Velk Zobrel) "},
        {"the first one wins", {"--version", "--help"}, 0, "ZobrelTool (Velk Zobrel) "},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The program name comes first as in a real command line, so the row without arguments
        // still passes a count of 1.
        std::vector<const char*> argv{"ZobrelTool"};
        argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
        const File out(std::tmpfile());
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(AnswerHelpOrVersion(static_cast<int>(argv.size()), argv.data(), Usage, out.get()),
                  row.status);
        const std::string text = ReadBack(out.get());
        EXPECT_TRUE(text.starts_with(row.begins)) << text;
        // Every text starts with an empty string, so the check above proves nothing for the rows
        // that expect silence. This one demands output exactly when the row states a beginning.
        EXPECT_EQ(text.empty(), *row.begins == '\0') << text;
        if (!text.empty()) {
            EXPECT_TRUE(text.ends_with("\n")) << text;
        }
    }
}

TEST(HelpAndVersion, AProgramsOwnOptionsComeFirstInTheUsageAndTheHelp) {
    // The last two fields are the program's own part of the usage line and its own lines in the
    // option list; both must come before the shared options.
    const ProgramUsage withOptions{"ZobrelTool", "A tool of the tests.\n", "ZobrelTool(1)",
                                   "[--round]", "  --round    round the corners\n"};
    const char* argv[] = {"ZobrelTool", "--round", "--help"};
    const File out(std::tmpfile());
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(AnswerHelpOrVersion(3, argv, withOptions, out.get()), 0);
    EXPECT_TRUE(ReadBack(out.get()).starts_with("Usage: ZobrelTool [--round] [--help | --version]\n"
                                                "A tool of the tests.\n\n"
                                                "  --round    round the corners\n"
                                                "  --help     print this help and exit\n"));
}

TEST(HelpAndVersion, AnOutputThatCannotBeWrittenEndsWithOne) {
    // This device can be opened but fails writes as if the disk were full. With a buffered stream
    // the error may show only at the flush, so returning 1 depends on noticing it there too.
    const File full(std::fopen("/dev/full", "w"));
    if (full == nullptr) {
        GTEST_SKIP() << "no /dev/full";
    }
    const char* argv[] = {"ZobrelTool", "--help"};
    testing::internal::CaptureStderr();
    EXPECT_EQ(AnswerHelpOrVersion(2, argv, Usage, full.get()), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ZobrelTool: cannot write to the standard output\n");
}

} // namespace
