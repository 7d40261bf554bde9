#include "encoding/TextCodec.h"
#include "tests/savefile/SmallTmpfs.h"
#include "tests/savefile/StepCalls.h"
#include "tests/texts/TempFolder.h"
#include "texts/ProfileString.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Scenario {
    const char* label;
    std::optional<std::string> before; // no file when empty
    bool exchangeSupported;
    bool linksSupported;
    bool foreignOwner = false; // the old file belongs to another user (when run as root)
};

class SaveFaults : public ::testing::TestWithParam<Scenario> {
protected:
    // The file as the scenario has it before a save.
    void Reset(const Scenario& scenario) {
        std::filesystem::remove(file);
        if (scenario.before) {
            WriteBytes(file, *scenario.before);
            if (scenario.foreignOwner) {
                ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
            }
        }
    }
    // Calls with the file system's features as the scenario has them.
    static void Configure(StepCalls& calls, const Scenario& scenario) {
        calls.exchangeSupported = scenario.exchangeSupported;
        calls.linksSupported = scenario.linksSupported;
    }

    TempFolder folder;
    std::filesystem::path file = folder.File("pack.ini");
};

// Every open, lookup, lock, write, copy, sync, close and rename that a save makes is failed in
// turn, with each of the errors a full or failing disk gives. Each time the save reports that error
// in the system's words, the old file keeps every byte and nothing else is left in its folder.
TEST_P(SaveFaults, EachFailingCallLeavesTheOldFile) {
    const Scenario& scenario = GetParam();
    const ProfileEntry entries[] = {{u"START", u"Go"}, {u"SCORE", u"Points"}};
    if (scenario.foreignOwner && ::geteuid() != 0) {
        GTEST_SKIP() << "only root can give the old file to another owner";
    }
    Reset(scenario);
    StepCalls dryRun;
    Configure(dryRun, scenario);
    ASSERT_TRUE(WriteProfileStrings(u"VelkZobrel", entries, U16(file), dryRun));
    const std::string saved = ReadBytes(file);
    ASSERT_GE(dryRun.Count(Call::Write), 1);
    ASSERT_GE(dryRun.Count(Call::Fsync), 2); // the file and its folder

    int faults = 0;
    for (std::size_t c = 0; c < static_cast<std::size_t>(Call::Count); ++c) {
        const auto call = static_cast<Call>(c);
        if (call == Call::Unlink || call == Call::LockRange) {
            continue; // only ever after the replace, or while undoing a failed step; or the
                      // holder's progress mark, which only waiting saves look at
        }
        for (int index = 0; index < dryRun.Count(call); ++index) {
            for (const int error : {ENOSPC, EIO, EDQUOT}) {
                SCOPED_TRACE(std::string(CallNames[c]) + " #" + std::to_string(index) + ": " +
                             std::strerror(error));
                Reset(scenario);
                const std::set<std::string> namesBefore = FolderNames(folder.Path());
                StepCalls calls;
                Configure(calls, scenario);
                calls.fault = StepCalls::Fault{call, index, error};
                const ProfileWriteResult result =
                    WriteProfileStrings(u"VelkZobrel", entries, U16(file), calls);
                ++faults;
                // Syncing and closing the folder come after the file's own.
                const bool folderSync = index == 1 && (call == Call::Fsync || call == Call::Close);
                const bool renamedWithoutWayBack = scenario.before && !scenario.exchangeSupported &&
                                                   !scenario.linksSupported && folderSync;
                // A lookup that fails once the new file has the name changes nothing: the save
                // stands.
                const bool afterTheReplace = static_cast<bool>(result) && !result.unsynced;
                EXPECT_TRUE(!result || result.unsynced == renamedWithoutWayBack);
                if (afterTheReplace) {
                    EXPECT_EQ(call, Call::Stat);
                    EXPECT_EQ(ReadBytes(file), saved);
                } else {
                    EXPECT_EQ(static_cast<bool>(result), renamedWithoutWayBack);
                    EXPECT_NE(ReasonText(result.reason).find(std::strerror(error)),
                              std::string::npos)
                        << ReasonText(result.reason);
                }
                EXPECT_EQ(FolderNames(folder.Path()), namesBefore);
                if (renamedWithoutWayBack) {
                    // With neither, the old file is gone once renamed over; what is there is
                    // the whole new one, and the save says that its folder is not synced.
                    EXPECT_EQ(ReadBytes(file), saved);
                } else if (scenario.before && !afterTheReplace) {
                    EXPECT_EQ(ReadBytes(file), *scenario.before);
                }
            }
        }
    }
    EXPECT_GE(faults, 15);
}

const std::string LargePack =
    "[Other]\r\n" + std::string(300 * 1024, 'x') + "\r\n[VelkZobrel]\r\nSTART=Old\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFaults,
    ::testing::Values(Scenario{"small_pack", "[VelkZobrel]\r\nSTART=Old\r\n", true, true},
                      Scenario{"large_pack", LargePack, true, true},
                      Scenario{"new_file", std::nullopt, true, true},
                      Scenario{"without_exchange", "[VelkZobrel]\r\nSTART=Old\r\n", false, true},
                      Scenario{"new_file_without_exchange", std::nullopt, false, true},
                      Scenario{"another_owner", "[VelkZobrel]\r\nSTART=Old\r\n", true, true, true},
                      Scenario{"without_exchange_or_links", "[VelkZobrel]\r\nSTART=Old\r\n", false,
                               false}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.label); });

// Two calls fail in one save, at every pair of steps: whatever the save reports is what the disk
// holds, the new content when it says saved (not synced, when it says so) and the old content
// when it says it failed; the next save then leaves nothing but the pack.
TEST_P(SaveFaults, TwoFailingCallsLeaveWhatTheResultSays) {
    const Scenario& scenario = GetParam();
    if (scenario.foreignOwner && ::geteuid() != 0) {
        GTEST_SKIP() << "only root can give the old file to another owner";
    }
    const WorkingDirectory here(folder.Path()); // a short path: the steps are the save's own
    const std::u16string name = u"pack.ini";
    const ProfileEntry entries[] = {{u"START", u"Go"}, {u"SCORE", u"Points"}};
    Reset(scenario);
    StepCalls dryRun;
    Configure(dryRun, scenario);
    ASSERT_TRUE(WriteProfileStrings(u"VelkZobrel", entries, name, dryRun));
    const std::string saved = ReadBytes(file);
    int unsynced = 0;
    for (int first = 0; first < dryRun.Steps(); ++first) {
        for (int second = first + 1; second < dryRun.Steps(); ++second) {
            SCOPED_TRACE("steps " + std::to_string(first) + " and " + std::to_string(second));
            Reset(scenario);
            StepCalls calls;
            Configure(calls, scenario);
            calls.failedSteps = {first, second};
            const ProfileWriteResult result =
                WriteProfileStrings(u"VelkZobrel", entries, name, calls);
            SCOPED_TRACE(ReasonText(result.reason));
            if (result) {
                EXPECT_EQ(ReadBytes(file), saved);
                EXPECT_EQ(result.reason.empty(), !result.unsynced);
                unsynced += result.unsynced ? 1 : 0;
            } else if (scenario.before) {
                EXPECT_EQ(ReadBytes(file), *scenario.before);
            } else {
                EXPECT_FALSE(std::filesystem::exists(file));
            }
            StepCalls next;
            Configure(next, scenario);
            const ProfileEntry nextSave[] = {{u"NEXT", u"save"}};
            ASSERT_TRUE(WriteProfileStrings(u"VelkZobrel", nextSave, name, next));
            EXPECT_EQ(FolderNames(folder.Path()), std::set<std::string>{"pack.ini"});
        }
    }
    if (scenario.before) {
        EXPECT_GT(unsynced, 0); // the undo of a replace failed, too, in some runs
    }
}

// A descriptor that cannot be duplicated (too many open files) fails the save before anything is
// replaced: the temporary file is never left unlocked for another save to take for a leftover.
TEST(SaveDescriptors, ADuplicationThatFailsFailsTheSave) {
    TempFolder folder;
    const auto file = folder.File("pack.ini");
    const ProfileEntry entries[] = {{u"START", u"Go"}};
    for (const int index : {0, 1}) {
        SCOPED_TRACE(index == 0 ? "listing the folder" : "keeping the lock");
        WriteBytes(file, "[VelkZobrel]\r\nSTART=Old\r\n");
        StepCalls calls;
        calls.fault = StepCalls::Fault{Call::Duplicate, index, EMFILE};
        const ProfileWriteResult result =
            WriteProfileStrings(u"VelkZobrel", entries, U16(file), calls);
        EXPECT_FALSE(result);
        EXPECT_NE(ReasonText(result.reason).find(std::strerror(EMFILE)), std::string::npos)
            << ReasonText(result.reason);
        EXPECT_EQ(calls.Count(Call::Exchange), 0);
        EXPECT_EQ(ReadBytes(file), "[VelkZobrel]\r\nSTART=Old\r\n");
        EXPECT_EQ(FolderNames(folder.Path()), std::set<std::string>{"pack.ini"});
    }
}

// Writes and copies that take only part of what they are given, large blocks and the buffer
// alike, still save every byte.
TEST(SaveWrites, ShortWritesSaveEveryByte) {
    TempFolder folder;
    const std::filesystem::path file = folder.File("pack.ini");
    const ProfileEntry entries[] = {{u"START", u"Go"}};
    WriteBytes(file, LargePack);
    ASSERT_TRUE(WriteProfileStrings(u"VelkZobrel", entries, U16(file)));
    const std::string saved = ReadBytes(file);

    WriteBytes(file, LargePack);
    StepCalls calls;
    calls.longestWrite = 1000;
    const ProfileWriteResult result = WriteProfileStrings(u"VelkZobrel", entries, U16(file), calls);
    EXPECT_TRUE(result) << ReasonText(result.reason);
    EXPECT_EQ(ReadBytes(file), saved);
    EXPECT_GT(calls.Count(Call::Write) + calls.Count(Call::CopyRange),
              static_cast<int>(LargePack.size() / 1000));
}

// Calls that cannot create a file in the folder, as a read-only folder or file system refuses.
class NoNewFiles : public StepCalls {
public:
    explicit NoNewFiles(int error) : error(error) {}
    int OpenAt(int folder, const char* name, int flags, mode_t mode) const override {
        if ((flags & O_CREAT) != 0) {
            errno = error;
            return -1;
        }
        return StepCalls::OpenAt(folder, name, flags, mode);
    }

private:
    int error;
};

// The result tells a folder that takes no new files from other failures, for the user to be
// sent elsewhere; the old file is kept either way.
TEST(SaveFolder, AFolderThatTakesNoNewFilesIsToldApart) {
    struct Case {
        const char* label;
        int error;
        bool folderReadOnly;
    };
    const Case cases[] = {{"denied", EACCES, true},
                          {"read-only file system", EROFS, true},
                          {"failing disk", EIO, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        const std::filesystem::path file = folder.File("pack.ini");
        WriteBytes(file, "[VelkZobrel]\r\nSTART=Old\r\n");
        const ProfileEntry entries[] = {{u"START", u"Go"}};
        const ProfileWriteResult result =
            WriteProfileStrings(u"VelkZobrel", entries, U16(file), NoNewFiles(c.error));
        EXPECT_FALSE(result);
        EXPECT_EQ(result.folderReadOnly, c.folderReadOnly);
        EXPECT_NE(ReasonText(result.reason).find(std::strerror(c.error)), std::string::npos);
        EXPECT_EQ(ReadBytes(file), "[VelkZobrel]\r\nSTART=Old\r\n");
    }
}

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        if (!disk.Mounted()) {
            GTEST_SKIP() << disk.Problem();
        }
    }
    SmallTmpfs disk{64 * 1024};
    std::filesystem::path file = disk.Path() / "VelkZobrel.ini";
};

TEST_F(FullDisk, SmallPackOnAFullDiskIsKeptAndTheReasonIsTheRealOne) {
    const std::string before = "[VelkZobrel]\r\nZOBREL=Velk Zobrel Packs\r\n";
    ASSERT_EQ(before.size(), 40u);
    WriteBytes(file, before);
    disk.Fill();
    const ProfileWriteResult result =
        WritePrivateProfileStringW(u"VelkZobrel", u"START", u"Go", U16(file));
    EXPECT_FALSE(result);
    EXPECT_NE(ReasonText(result.reason).find(std::strerror(ENOSPC)), std::string::npos)
        << ReasonText(result.reason);
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(FolderNames(disk.Path()), (std::set<std::string>{"VelkZobrel.ini", "fill"}));
}

TEST_F(FullDisk, LargePackWithTooLittleRoomIsKeptWhole) {
    std::string before = "[Other]\r\n";
    while (before.size() < 30 * 1000) {
        before += "KEY" + std::to_string(before.size()) + "=some text of the pack\r\n";
    }
    before += "[VelkZobrel]\r\nSTART=Old\r\n";
    WriteBytes(file, before);
    disk.Fill(28 * 1024);
    const ProfileWriteResult result =
        WritePrivateProfileStringW(u"VelkZobrel", u"START", u"New", U16(file));
    EXPECT_FALSE(result);
    EXPECT_NE(ReasonText(result.reason).find(std::strerror(ENOSPC)), std::string::npos)
        << ReasonText(result.reason);
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(FolderNames(disk.Path()), (std::set<std::string>{"VelkZobrel.ini", "fill"}));

    // With the room back, the same save succeeds.
    std::filesystem::remove(disk.Path() / "fill");
    ASSERT_TRUE(WritePrivateProfileStringW(u"VelkZobrel", u"START", u"New", U16(file)));
    EXPECT_EQ(GetPrivateProfileStringW(u"VelkZobrel", u"START", u"", 260, U16(file)), u"New");
}

TEST_F(FullDisk, NewFileThatDoesNotFitIsNotLeftBehind) {
    disk.Fill();
    const ProfileWriteResult result =
        WritePrivateProfileStringW(u"VelkZobrel", u"START", std::u16string(259, u'g'), U16(file));
    EXPECT_FALSE(result);
    EXPECT_NE(ReasonText(result.reason).find(std::strerror(ENOSPC)), std::string::npos);
    EXPECT_EQ(FolderNames(disk.Path()), std::set<std::string>{"fill"});
}

TEST(SaveOwner, AFileOfAnotherOwnerKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another owner";
    }
    TempFolder folder;
    const auto file = folder.File("pack.ini");
    WriteBytes(file, "[S]\nK=1\n");
    ASSERT_EQ(::chown(file.c_str(), 65534, 65533), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"K", u"2", U16(file)));
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65533u);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(file), "[S]\nK=2\n");
}

} // namespace
