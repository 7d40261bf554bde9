/*
 * Checks that a path is cut after its last separator into a directory and a file name, and that a
 * start directory gains a separator only when it lacks one. The split cases share one loop, which
 * also joins the parts again and expects the original path back, so no character may be lost or
 * added.
 */
#include "customizer/PackPath.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char* label;
    std::u16string path;
    std::u16string directory;
    std::u16string fileName;
};

TEST(PackPath, SplitsAfterTheLastSeparator) {
    const std::u16string longName(60, u'n');
    // Slash, 300 letters and slash make 302 characters, so this directory alone passes the 259
    // named in the case label.
    const std::u16string deepDirectory = u"/" + std::u16string(300, u'd') + u"/";
    const SplitCase cases[] = {
        {"unix path", u"/home/me/VelkZobrel.ini", u"/home/me/", u"VelkZobrel.ini"},
        {"backslash", u"C:\\packs\\ko.ini", u"C:\\packs\\", u"ko.ini"},
        {"mixed, last wins", u"/a\\b/c.ini", u"/a\\b/", u"c.ini"},
        {"drive alone", u"C:ko.ini", u"C:", u"ko.ini"},
        {"bare name", u"ko.ini", u"", u"ko.ini"},
        {"no extension", u"/tmp/pack", u"/tmp/", u"pack"},
        {"directory only", u"/tmp/", u"/tmp/", u""},
        {"empty", u"", u"", u""},
        {"long file name", u"/tmp/" + longName, u"/tmp/", longName},
        {"path beyond 259", deepDirectory + u"x.ini", deepDirectory, u"x.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const PackPath split = SplitPackPath(c.path);
        EXPECT_EQ(split.directory, c.directory);
        EXPECT_EQ(split.fileName, c.fileName);
        EXPECT_EQ(split.Full(), c.path);
    }
}

TEST(PackPath, StartupDirectoryEndsWithOneSeparator) {
    EXPECT_EQ(WithTrailingSeparator(u"/home/me"), u"/home/me/");
    // The root is already a separator, so adding another would double it.
    EXPECT_EQ(WithTrailingSeparator(u"/"), u"/");
    EXPECT_EQ(WithTrailingSeparator(u"/home/me/"), u"/home/me/");
}

} // namespace
