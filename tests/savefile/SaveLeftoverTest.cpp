#include "savefile/FileDescriptor.h"
#include "savefile/SaveNames.h"
#include "tests/savefile/ChildProcess.h"
#include "tests/savefile/StepCalls.h"
#include "tests/texts/TempFolder.h"
#include "texts/ProfileString.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

const ProfileEntry Edits[] = {{u"START", u"Go"}, {u"SCORE", u"Points"}};
constexpr std::u16string_view Section = u"VelkZobrel";
const std::string Original = "[VelkZobrel]\r\nSTART=Old\r\n";

// A save killed at any step leaves the old or the new pack whole and maybe a temporary file; the
// next save of the pack removes that, so only the pack is left. So it is in a folder that can be
// written but not listed (mode 0300), where the next save finds them by name.
TEST(SaveLeftovers, ASaveKilledAtAnyStepIsClearedByTheNext) {
    for (const auto& [exchangeSupported, folderUnreadable] :
         {std::pair{true, false}, std::pair{false, false}, std::pair{true, true},
          std::pair{false, true}}) {
        SCOPED_TRACE(exchangeSupported ? "with exchange" : "without exchange");
        SCOPED_TRACE(folderUnreadable ? "folder not readable" : "folder readable");
        TempFolder folder;
        const auto pack = folder.File("VelkZobrel.ini");
        WriteBytes(pack, Original);
        StepCalls dryRun;
        dryRun.exchangeSupported = exchangeSupported;
        dryRun.folderUnreadable = folderUnreadable;
        ASSERT_TRUE(WriteProfileStrings(Section, Edits, U16(pack), dryRun));
        const std::string saved = ReadBytes(pack);
        int leftovers = 0;
        for (int step = 0; step < dryRun.Steps(); ++step) {
            SCOPED_TRACE("killed at step " + std::to_string(step));
            WriteBytes(pack, Original);
            ChildProcess saver([&] {
                StepCalls calls;
                calls.exchangeSupported = exchangeSupported;
                calls.folderUnreadable = folderUnreadable;
                calls.before = [&](Call, int current) {
                    if (current == step) {
                        ::raise(SIGKILL);
                    }
                };
                return WriteProfileStrings(Section, Edits, U16(pack), calls) ? ChildSucceeded
                                                                             : ChildFailed;
            });
            const int status = saver.Wait();
            ASSERT_TRUE(WIFSIGNALED(status));
            const std::string after = ReadBytes(pack);
            EXPECT_TRUE(after == Original || after == saved) << after;
            leftovers += FolderNames(folder.Path()).size() > 1 ? 1 : 0;

            StepCalls next;
            next.folderUnreadable = folderUnreadable;
            const ProfileEntry nextSave[] = {{u"NEXT", u"save"}};
            ASSERT_TRUE(WriteProfileStrings(Section, nextSave, U16(pack), next));
            EXPECT_EQ(FolderNames(folder.Path()), std::set<std::string>{"VelkZobrel.ini"});
        }
        EXPECT_GT(leftovers, 0); // the case the next save has to clear did come up
    }
}

// A temporary file that a live save holds (its lock taken) is never taken for a leftover.
TEST(SaveLeftovers, ATemporaryFileOfALiveSaveIsKept) {
    TempFolder folder;
    const auto pack = folder.File("VelkZobrel.ini");
    WriteBytes(pack, Original);
    const auto live = folder.File(texts::SaveNames("VelkZobrel.ini", 255).Make(7));
    WriteBytes(live, "half a pack");
    texts::FileDescriptor held(::open(live.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_EQ(texts::RealFileSystemCalls().Lock(held.Get()), 0);

    ASSERT_TRUE(WriteProfileStrings(Section, Edits, U16(pack)));
    EXPECT_EQ(ReadBytes(live), "half a pack");
    held = texts::FileDescriptor();
    ASSERT_TRUE(WritePrivateProfileStringW(Section, u"NEXT", u"save", U16(pack)));
    EXPECT_EQ(FolderNames(folder.Path()), std::set<std::string>{"VelkZobrel.ini"});
}

// Whether this process holds the file open.
bool HeldOpen(const struct stat& file) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        struct stat status {};
        if (::stat(entry.path().c_str(), &status) == 0 && status.st_dev == file.st_dev &&
            status.st_ino == file.st_ino) {
            return true;
        }
    }
    return false;
}

// After the replace, the old file is closed before its last name goes, since a network file
// system may refuse, or put off, removing a file still open. Where the removal fails all the
// same, the save stands and the next one clears the old file away.
TEST(SaveLeftovers, TheOldFileIsClosedBeforeItsNameGoesAndAFailedRemovalIsClearedByTheNext) {
    for (const bool exchangeSupported : {true, false}) {
        SCOPED_TRACE(exchangeSupported ? "with exchange" : "without exchange");
        TempFolder folder;
        const auto pack = folder.File("VelkZobrel.ini");
        WriteBytes(pack, Original);
        struct stat old {};
        ASSERT_EQ(::stat(pack.c_str(), &old), 0);
        StepCalls calls;
        calls.exchangeSupported = exchangeSupported;
        calls.fault = StepCalls::Fault{Call::Unlink, 0, EIO};
        bool openWhenRemoved = false;
        calls.before = [&](Call call, int) {
            if (call == Call::Unlink) {
                openWhenRemoved = HeldOpen(old);
            }
        };
        const ProfileWriteResult result = WriteProfileStrings(Section, Edits, U16(pack), calls);
        EXPECT_TRUE(result) << ReasonText(result.reason);
        EXPECT_EQ(calls.Count(Call::Unlink), 1);
        EXPECT_FALSE(openWhenRemoved);
        EXPECT_EQ(FolderNames(folder.Path()).size(), 2U); // the old file, under a save's name
        EXPECT_NE(ReadBytes(pack).find("START=Go"), std::string::npos);

        ASSERT_TRUE(WritePrivateProfileStringW(Section, u"NEXT", u"save", U16(pack)));
        EXPECT_EQ(FolderNames(folder.Path()), std::set<std::string>{"VelkZobrel.ini"});
    }
}

// The temporary names fit beside any name the file system takes, up to its longest.
TEST(SaveFileNames, PacksWithNamesUpToTheLongestAreSaved) {
    const std::string accents = [] {
        std::string name;
        while (name.size() + 2 <= 254) {
            name += "\xC3\xA9"; // é
        }
        return name + "x";
    }();
    std::vector<std::string> names{accents};
    for (const std::size_t length : {200, 244, 245, 246, 250, 254, 255}) {
        names.push_back(std::string(length - 4, 'p') + ".ini");
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(std::to_string(name.size()) + " bytes");
        TempFolder folder;
        const auto pack = folder.File(name);
        ASSERT_TRUE(WriteProfileStrings(Section, Edits, U16(pack))); // a new pack
        ASSERT_TRUE(WritePrivateProfileStringW(Section, u"START", u"Again", U16(pack)));
        EXPECT_EQ(ReadBytes(pack), "[VelkZobrel]\r\nSTART=Again\r\nSCORE=Points\r\n");
        EXPECT_EQ(FolderNames(folder.Path()), std::set<std::string>{name});
    }
}

// A folder that may be written and entered but not read cannot be opened for its sync; the
// save goes through all the same, since writing and renaming there work.
TEST(SaveFileNames, AWriteOnlyFolderStillTakesTheSave) {
    TempFolder folder;
    const auto drop = folder.File("drop");
    std::filesystem::create_directory(drop);
    WriteBytes(drop / "VelkZobrel.ini", Original);
    // The temporary file of a save that died there.
    WriteBytes(drop / texts::SaveNames("VelkZobrel.ini", 255).Numbered(3), "half a pack");
    ASSERT_EQ(::chmod(drop.c_str(), 0300), 0);
    if (::access(drop.c_str(), R_OK) == 0) {
        GTEST_SKIP() << "running as root: the folder can still be read";
    }
    const ProfileWriteResult existing =
        WriteProfileStrings(Section, Edits, U16(drop / "VelkZobrel.ini"));
    EXPECT_TRUE(existing) << ReasonText(existing.reason);
    const ProfileWriteResult created = WriteProfileStrings(Section, Edits, U16(drop / "New.ini"));
    EXPECT_TRUE(created) << ReasonText(created.reason);
    ASSERT_EQ(::chmod(drop.c_str(), 0700), 0);
    EXPECT_EQ(ReadBytes(drop / "VelkZobrel.ini"), "[VelkZobrel]\r\nSTART=Go\r\nSCORE=Points\r\n");
    EXPECT_EQ(FolderNames(drop), (std::set<std::string>{"New.ini", "VelkZobrel.ini"}));
}

} // namespace
