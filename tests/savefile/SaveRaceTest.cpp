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
const std::string Saved = "[VelkZobrel]\r\nSTART=Go\r\nSCORE=Points\r\n";

// The names of the save's temporary files in the folder.
std::vector<std::filesystem::path> TemporaryFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const std::string& entry : FolderNames(folder)) {
        if (entry.starts_with(".VelkZobrel.ini.") && entry.ends_with("~")) {
            found.push_back(folder / entry);
        }
    }
    return found;
}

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
            // Either the swap came before the lookup, or after the replace was done; in the
            // instant before the replace, it is the temporary name that gets that file, which is
            // then kept there.
            const auto temporaries = TemporaryFiles(folder.Path());
            if (after == Saved) {
                ASSERT_EQ(temporaries.size(), 1U);
                EXPECT_EQ(ReadBytes(temporaries.front()), Intruder);
                std::filesystem::remove(temporaries.front());
            } else {
                EXPECT_TRUE(after == IntruderEdited || after == Intruder) << after;
            }
        } else {
            refusedSteps.push_back(step);
            EXPECT_NE(ReasonText(result.reason).find("changed during the save"), std::string::npos);
            // A file renamed over the pack in the instant after the replace looks the same as
            // one renamed over the temporary file before it: the replace is undone, the pack is
            // as it was and that file is kept under the temporary name.
            const auto temporaries = TemporaryFiles(folder.Path());
            if (after == Original) {
                ASSERT_EQ(temporaries.size(), 1U);
                EXPECT_EQ(ReadBytes(temporaries.front()), Intruder);
                std::filesystem::remove(temporaries.front());
            } else {
                EXPECT_EQ(after, Intruder);
            }
        }
        EXPECT_EQ(FolderNames(folder.Path()), std::set<std::string>{"VelkZobrel.ini"});
    }
    // The steps between the lookup of the file and the replace are where the swap is caught.
    EXPECT_GE(refusedSteps.size(), 5U);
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
        paced.longestWrite = std::size_t{256} * 1024;
        paced.before = [](Call call, int) {
            if (call == Call::Write || call == Call::CopyRange) {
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

// Another program renames its own file, open to all, over the save's temporary file at one step
// of the save. That file never becomes the pack: the save either replaces the pack with what it
// wrote, with the pack's own mode, or says the file changed and leaves the pack as it was.
TEST(SaveSwap, AFileRenamedOverTheTemporaryFileAtAnyStepNeverBecomesThePack) {
    TempFolder folder;
    const auto pack = folder.File("VelkZobrel.ini");
    const auto intruder = folder.File("intruder");
    WriteBytes(pack, Original);
    ASSERT_EQ(::chmod(pack.c_str(), 0640), 0);
    StepCalls dryRun;
    ASSERT_TRUE(WriteProfileStrings(Section, Edits, U16(pack), dryRun));
    ASSERT_EQ(ReadBytes(pack), Saved);
    int caught = 0;
    for (int step = 0; step < dryRun.Steps(); ++step) {
        SCOPED_TRACE("swapped before step " + std::to_string(step));
        WriteBytes(pack, Original);
        StepCalls calls;
        bool swapped = false;
        std::string swappedAt;
        calls.before = [&](Call call, int current) {
            const auto temporaries = TemporaryFiles(folder.Path());
            if (current == step && !temporaries.empty()) {
                swappedAt = CallNames[static_cast<std::size_t>(call)];
                WriteBytes(intruder, Intruder);
                ::chmod(intruder.c_str(), 0666);
                std::filesystem::rename(intruder, temporaries.front());
                swapped = true;
            }
        };
        const ProfileWriteResult result = WriteProfileStrings(Section, Edits, U16(pack), calls);
        SCOPED_TRACE("at " + swappedAt + ": " + ReasonText(result.reason));
        struct stat status {};
        ASSERT_EQ(::stat(pack.c_str(), &status), 0);
        if (result) {
            EXPECT_EQ(ReadBytes(pack), Saved);
            EXPECT_EQ(status.st_mode & 07777, 0640U);
        } else {
            EXPECT_TRUE(swapped);
            ++caught;
            EXPECT_NE(ReasonText(result.reason).find("changed during the save"), std::string::npos);
            EXPECT_EQ(ReadBytes(pack), Original);
        }
        for (const auto& temporary : TemporaryFiles(folder.Path())) {
            std::filesystem::remove(temporary); // the intruder's, left as it was
        }
    }
    EXPECT_GT(caught, 0);
}

// The same by a real second process that renames its file over every temporary file it sees,
// while large saves run one after another: every save's result matches the pack on disk.
TEST(SaveSwap, AProcessRacingToReplaceTheTemporaryFileNeverGetsItsFileSaved) {
    TempFolder folder;
    const auto pack = folder.File("VelkZobrel.ini");
    const std::string large =
        "[Other]\r\n" + std::string(std::size_t{1} << 20, 'x') + "\r\n" + Original;
    WriteBytes(pack, large);
    ASSERT_EQ(::chmod(pack.c_str(), 0640), 0);
    ChildProcess racer([&] {
        const auto own = folder.File("racer");
        for (;;) {
            for (const auto& temporary : TemporaryFiles(folder.Path())) {
                WriteBytes(own, Intruder);
                std::error_code ignored;
                std::filesystem::rename(own, temporary, ignored);
            }
        }
        return ChildSucceeded;
    });
    for (int round = 0; round < 30; ++round) {
        const std::string before = ReadBytes(pack);
        const std::u16string value = u"Go" + std::u16string(1, static_cast<char16_t>(u'a' + round));
        const ProfileEntry edit[] = {{u"START", value}};
        const ProfileWriteResult result = WriteProfileStrings(Section, edit, U16(pack));
        const std::string after = ReadBytes(pack);
        struct stat status {};
        ASSERT_EQ(::stat(pack.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0640U);
        EXPECT_EQ(after.find("Intruder"), std::string::npos);
        if (result) {
            EXPECT_NE(after.find("START=Go" + std::string(1, static_cast<char>('a' + round))),
                      std::string::npos);
        } else {
            EXPECT_EQ(after, before);
            EXPECT_NE(ReasonText(result.reason).find("changed during the save"), std::string::npos)
                << ReasonText(result.reason);
        }
    }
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
        // The first bytes that go into the new file, copied or written.
        if ((call == Call::Write || call == Call::CopyRange) &&
            calls.Count(Call::Write) + calls.Count(Call::CopyRange) == 1) {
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
