#include "encoding/TextCodec.h"
#include "tests/savefile/ChildProcess.h"
#include "tests/savefile/StepCalls.h"
#include "tests/texts/TempFolder.h"
#include "texts/ProfileString.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const ProfileEntry Edits[] = {{u"START", u"Go"}, {u"SCORE", u"Points"}};
constexpr std::u16string_view Section = u"VelkZobrel";
const std::string Original = "[VelkZobrel]\r\nSTART=Old\r\n";
const std::string Intruder = "[VelkZobrel]\r\nSTART=Intruder\r\nBY=someone\r\n";
const std::string IntruderEdited = "[VelkZobrel]\r\nSTART=Go\r\nBY=someone\r\nSCORE=Points\r\n";

// Another program renames its own file over the pack at one step of a save, as a user who may
// write the folder could at any moment. Whatever the step, the save either worked on that file
// from the start (the swap came before it looked) or leaves it exactly as it was: the pack read
// never replaces the file put in its place.
TEST(SaveSwap, AFileSwappedInAtAnyStepIsNeverReplaced) {
    TempFolder folder;
    const auto pack = folder.File("VelkZobrel.ini");
    const auto intruder = folder.File("intruder");
    WriteBytes(pack, Original);
    StepCalls dryRun;
    ASSERT_TRUE(WriteProfileStrings(Section, Edits, U16(pack), dryRun));

    std::vector<int> refusedSteps;
    for (int step = 0; step < dryRun.Steps(); ++step) {
        SCOPED_TRACE("swapped before step " + std::to_string(step));
        WriteBytes(pack, Original);
        WriteBytes(intruder, Intruder);
        StepCalls calls;
        std::string swappedAt;
        calls.before = [&](Call call, int current) {
            if (current == step) {
                swappedAt = CallNames[static_cast<std::size_t>(call)];
                std::filesystem::rename(intruder, pack);
            }
        };
        const ProfileWriteResult result = WriteProfileStrings(Section, Edits, U16(pack), calls);
        SCOPED_TRACE("at " + swappedAt + ": " + ReasonText(result.reason));
        const std::string after = ReadBytes(pack);
        if (result) {
            // Either the swap came before the lookup, or after the replace was done.
            EXPECT_TRUE(after == IntruderEdited || after == Intruder) << after;
        } else {
            refusedSteps.push_back(step);
            EXPECT_NE(ReasonText(result.reason).find("changed during the save"), std::string::npos);
            EXPECT_EQ(after, Intruder);
        }
        EXPECT_EQ(FolderNames(folder.Path()), std::set<std::string>{"VelkZobrel.ini"});
    }
    // The swap is caught at every step from the lookup of the file to the replace.
    ASSERT_GE(refusedSteps.size(), 5U);
    EXPECT_EQ(refusedSteps.back() - refusedSteps.front() + 1,
              static_cast<int>(refusedSteps.size()));
}

// The same swap by a real second process while a large pack is being saved: the saving child's
// writes are only paced, so that the swap lands between its read and its replace.
TEST(SaveSwap, ALinkSwappedInByAnotherProcessDuringASaveIsPutBack) {
    TempFolder folder;
    const auto pack = folder.File("VelkZobrel.ini");
    const auto victim = folder.File("victim");
    const auto planted = folder.File("planted");
    const std::string large =
        "[Other]\r\n" + std::string(std::size_t{4} << 20, 'x') + "\r\n" + Original;
    WriteBytes(pack, large);
    WriteBytes(victim, "precious\n");
    std::filesystem::create_symlink(victim, planted);

    ChildProcess saver([&] {
        StepCalls paced;
        paced.before = [](Call call, int) {
            if (call == Call::Write) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        };
        const ProfileWriteResult result = WriteProfileStrings(Section, Edits, U16(pack), paced);
        if (result) {
            return ChildSucceeded;
        }
        return ReasonText(result.reason).find("changed during the save") != std::string::npos
                   ? ChildFailed
                   : 2;
    });
    // The save has read the pack once its temporary file is there.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (FolderNames(folder.Path()).size() < 4 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    ASSERT_EQ(FolderNames(folder.Path()).size(), 4u) << "the save never began";
    std::filesystem::rename(planted, pack);

    const int status = saver.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), ChildFailed);
    EXPECT_EQ(ReadBytes(victim), "precious\n");
    EXPECT_TRUE(std::filesystem::is_symlink(pack));
    EXPECT_EQ(FolderNames(folder.Path()), (std::set<std::string>{"VelkZobrel.ini", "victim"}));
}

// Root saving through a link that another user planted would write wherever that user chose.
TEST(SaveLinks, RootDoesNotFollowAnotherUsersLink) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a link to another user";
    }
    TempFolder folder;
    const auto secret = folder.File("secret");
    const auto pack = folder.File("VelkZobrel.ini");
    WriteBytes(secret, "root only\n");
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    std::filesystem::create_symlink(secret, pack);
    ASSERT_EQ(::lchown(pack.c_str(), 65534, 65534), 0);

    const ProfileWriteResult result = WriteProfileStrings(Section, Edits, U16(pack));
    EXPECT_FALSE(result);
    EXPECT_NE(ReasonText(result.reason).find("symbolic link of another user"), std::string::npos)
        << ReasonText(result.reason);
    EXPECT_EQ(ReadBytes(secret), "root only\n");
    EXPECT_TRUE(std::filesystem::is_symlink(pack));

    // A link of root's own is followed as before.
    ASSERT_EQ(::lchown(pack.c_str(), 0, 0), 0);
    EXPECT_TRUE(WriteProfileStrings(Section, Edits, U16(pack)));
    EXPECT_NE(ReadBytes(secret).find("START=Go"), std::string::npos);
}

// Two saves create one new pack at once; the one that comes second keeps what the first wrote
// and adds its own keys, as it would had it come after.
TEST(SaveSwap, APackCreatedByAnotherDuringTheSaveIsPlannedAgain) {
    TempFolder folder;
    const auto pack = folder.File("VelkZobrel.ini");
    StepCalls calls;
    calls.before = [&](Call call, int) {
        if (call == Call::RenameNoReplace && calls.Count(Call::RenameNoReplace) == 1) {
            ASSERT_TRUE(WritePrivateProfileStringW(Section, u"OTHER", u"first", U16(pack)));
        }
    };
    const ProfileWriteResult result = WriteProfileStrings(Section, Edits, U16(pack), calls);
    EXPECT_TRUE(result) << ReasonText(result.reason);
    EXPECT_EQ(ReadBytes(pack), "[VelkZobrel]\r\nOTHER=first\r\nSTART=Go\r\nSCORE=Points\r\n");
    EXPECT_EQ(FolderNames(folder.Path()), std::set<std::string>{"VelkZobrel.ini"});
}

struct InterruptCase {
    const char* label;
    bool existing;
    bool exchangeSupported;
    bool noReplaceSupported;
};

// A signal may interrupt any call of a save; each is interrupted in turn and the save still
// succeeds as if nothing had happened.
TEST(SaveInterrupted, EveryCallInterruptedOnceStillSaves) {
    const InterruptCase cases[] = {
        {"existing pack", true, true, true},
        {"new pack", false, true, true},
        {"without exchange", true, false, true},
        {"new pack without rename flags", false, true, false},
    };
    for (const InterruptCase& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        const auto pack = folder.File("VelkZobrel.ini");
        const auto reset = [&] {
            std::filesystem::remove(pack);
            if (c.existing) {
                WriteBytes(pack, Original);
            }
        };
        reset();
        StepCalls dryRun;
        dryRun.exchangeSupported = c.exchangeSupported;
        dryRun.noReplaceSupported = c.noReplaceSupported;
        ASSERT_TRUE(WriteProfileStrings(Section, Edits, U16(pack), dryRun));
        const std::string saved = ReadBytes(pack);
        for (int step = 0; step < dryRun.Steps(); ++step) {
            SCOPED_TRACE("interrupted at step " + std::to_string(step));
            reset();
            StepCalls calls;
            calls.exchangeSupported = c.exchangeSupported;
            calls.noReplaceSupported = c.noReplaceSupported;
            calls.interruptedStep = step;
            const ProfileWriteResult result = WriteProfileStrings(Section, Edits, U16(pack), calls);
            EXPECT_TRUE(result) << ReasonText(result.reason);
            EXPECT_EQ(ReadBytes(pack), saved);
            EXPECT_EQ(FolderNames(folder.Path()), std::set<std::string>{"VelkZobrel.ini"});
        }
    }
}

// Another program cuts the pack short after the save has read where its key lies: the bytes
// the save would copy are gone, and the reason says so instead of blaming the disk.
TEST(SaveShrink, AFileThatShrinksDuringTheSaveIsReportedAsChanged) {
    TempFolder folder;
    const auto pack = folder.File("VelkZobrel.ini");
    const std::string before = "[Other]\r\n" + std::string(100000, 'x') + "\r\n" + Original;
    WriteBytes(pack, before);
    StepCalls calls;
    calls.before = [&](Call call, int) {
        if (call == Call::Write && calls.Count(Call::Write) == 1) {
            std::filesystem::resize_file(pack, 1000);
        }
    };
    const ProfileWriteResult result = WriteProfileStrings(Section, Edits, U16(pack), calls);
    EXPECT_FALSE(result);
    EXPECT_NE(ReasonText(result.reason).find("became shorter"), std::string::npos)
        << ReasonText(result.reason);
    EXPECT_EQ(ReadBytes(pack), before.substr(0, 1000));
    EXPECT_EQ(FolderNames(folder.Path()), std::set<std::string>{"VelkZobrel.ini"});
}

} // namespace
