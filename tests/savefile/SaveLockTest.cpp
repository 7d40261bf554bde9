#include "encoding/TextCodec.h"
#include "savefile/FileDescriptor.h"
#include "savefile/WritersLock.h"
#include "tests/savefile/ChildProcess.h"
#include "tests/savefile/StepCalls.h"
#include "tests/texts/TempFolder.h"
#include "texts/ProfileString.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::u16string_view Section = u"VelkZobrel";

// Opens the file and takes the writers' lock on it, as another save does.
texts::FileDescriptor LockedFile(const std::filesystem::path& file, int flags = O_RDWR) {
    texts::FileDescriptor opened(::open(file.c_str(), flags | O_CLOEXEC));
    EXPECT_EQ(texts::RealFileSystemCalls().Lock(opened.Get()), 0) << file;
    return opened;
}

std::u16string KeyName(int writer, int save) {
    return texts::DecodeUtf8("K" + std::to_string(writer) + "_" + std::to_string(save));
}

// Runs save(writer, index) for each writer in a process of its own, savesEach times in a row,
// and expects every save to succeed.
void RunWriters(int writers, int savesEach,
                const std::function<ProfileWriteResult(int writer, int save)>& save) {
    std::vector<std::unique_ptr<ChildProcess>> children;
    for (int writer = 0; writer < writers; ++writer) {
        children.push_back(std::make_unique<ChildProcess>([&, writer] {
            for (int index = 0; index < savesEach; ++index) {
                const ProfileWriteResult result = save(writer, index);
                if (!result) {
                    std::fprintf(stderr, "writer %d, save %d: %s\n", writer, index,
                                 ReasonText(result.reason).c_str());
                    return ChildFailed;
                }
            }
            return ChildSucceeded;
        }));
    }
    for (auto& child : children) {
        const int status = child->Wait();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), ChildSucceeded);
    }
}

// Several processes save different keys into one pack at the same time, the first of them
// creating it: each save plans from the file as the last one left it, so every key of every save
// is there at the end.
TEST(SaveLock, WritersInSeveralProcessesLoseNoKey) {
    constexpr int Writers = 4;
    constexpr int SavesEach = 40;
    TempFolder folder;
    const auto pack = folder.File("VelkZobrel.ini");
    RunWriters(Writers, SavesEach, [&](int writer, int save) {
        return WritePrivateProfileStringW(Section, KeyName(writer, save), u"saved", U16(pack));
    });
    std::vector<std::u16string> names;
    for (int writer = 0; writer < Writers; ++writer) {
        for (int save = 0; save < SavesEach; ++save) {
            names.push_back(KeyName(writer, save));
        }
    }
    const std::vector<std::u16string_view> keys(names.begin(), names.end());
    const auto values = ReadProfileStrings(Section, keys, 260, U16(pack));
    int lost = 0;
    for (const auto& value : values) {
        lost += value == u"saved" ? 0 : 1;
    }
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(FolderNames(folder.Path()), std::set<std::string>{"VelkZobrel.ini"});
}

// Five writers save into a large pack at once, so that the last in line waits far longer than
// the patience of one save: since the saves before it make progress, none of them gives up.
TEST(SaveLock, FiveWritersOfALargePackAreAllServed) {
    constexpr int Writers = 5;
    constexpr int SavesEach = 8;
    TempFolder folder;
    const auto pack = folder.File("VelkZobrel.ini");
    WriteBytes(pack,
               "[Other]\r\n" + std::string(std::size_t{60} << 20, 'x') + "\r\n[VelkZobrel]\r\n");
    RunWriters(Writers, SavesEach, [&](int writer, int save) {
        return WritePrivateProfileStringW(Section, KeyName(writer, 0), KeyName(writer, save),
                                          U16(pack));
    });
    for (int writer = 0; writer < Writers; ++writer) {
        EXPECT_EQ(GetPrivateProfileStringW(Section, KeyName(writer, 0), u"", 260, U16(pack)),
                  KeyName(writer, SavesEach - 1));
    }
    EXPECT_EQ(FolderNames(folder.Path()), std::set<std::string>{"VelkZobrel.ini"});
}

// Saves that wait are served in the order they came, each turn passing on through a replace of
// the pack: four that arrive one after another while the turn is held save in that order.
TEST(SaveLock, WaitingWritersAreServedInTheOrderTheyCame) {
    TempFolder folder;
    const auto pack = folder.File("VelkZobrel.ini");
    WriteBytes(pack, "[VelkZobrel]\r\n");
    auto holder = std::make_unique<texts::FileDescriptor>(LockedFile(pack));
    std::vector<std::unique_ptr<ChildProcess>> writers;
    const auto startWriter = [&](int writer) {
        writers.push_back(std::make_unique<ChildProcess>([&, writer] {
            holder.reset(); // the child's copy of the descriptor would hold the turn as well
            return WritePrivateProfileStringW(Section, KeyName(writer, 0), u"x", U16(pack))
                       ? ChildSucceeded
                       : ChildFailed;
        }));
    };
    // A writer has come once its ticket is in the queue, beyond those of the writers before it.
    off_t lastPlace = texts::writers_lock::QueueStart;
    for (int writer = 1; writer <= 4; ++writer) {
        startWriter(writer);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        off_t place = lastPlace + 1;
        while (texts::RealFileSystemCalls().FindLock(holder->Get(), place, 0) != 1) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "writer " << writer;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            place = lastPlace + 1;
        }
        lastPlace = place;
    }
    holder.reset();
    for (auto& writer : writers) {
        const int status = writer->Wait();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), ChildSucceeded);
    }
    EXPECT_EQ(ReadBytes(pack), "[VelkZobrel]\r\nK1_0=x\r\nK2_0=x\r\nK3_0=x\r\nK4_0=x\r\n");
}

// A child process is in the middle of a save, holding the lock, when the test saves another key:
// that save waits for the child's and keeps its key. A save that does not finish in a few seconds
// makes the next one give up, saying the pack is in use, and leaves the pack alone.
TEST(SaveLock, ASecondWriterWaitsItsTurnOrGivesUpSayingThePackIsInUse) {
    TempFolder folder;
    const auto pack = folder.File("VelkZobrel.ini");
    WriteBytes(pack, "[VelkZobrel]\r\nSTART=Old\r\n");
    const auto slowSave = [&](std::u16string_view value, std::chrono::milliseconds pause) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        auto child = std::make_unique<ChildProcess>([&] {
            StepCalls slow;
            slow.before = [&](Call call, int) {
                if (call == Call::Write) {
                    [[maybe_unused]] const ssize_t sent = ::write(ready[1], "!", 1);
                    std::this_thread::sleep_for(pause);
                }
            };
            const ProfileEntry entry{u"FIRST", value};
            return WriteProfileStrings(Section, std::span(&entry, 1), U16(pack), slow)
                       ? ChildSucceeded
                       : ChildFailed;
        });
        ::close(ready[1]);
        char byte = 0;
        EXPECT_EQ(::read(ready[0], &byte, 1), 1); // the child holds the lock now
        ::close(ready[0]);
        return child;
    };

    auto first = slowSave(u"child", std::chrono::milliseconds(300));
    ASSERT_TRUE(WritePrivateProfileStringW(Section, u"SECOND", u"parent", U16(pack)));
    EXPECT_EQ(first->Wait(), 0);
    EXPECT_EQ(ReadBytes(pack), "[VelkZobrel]\r\nSTART=Old\r\nFIRST=child\r\nSECOND=parent\r\n");

    const std::string before = ReadBytes(pack);
    auto stuck = slowSave(u"stuck", std::chrono::seconds(30));
    const ProfileWriteResult result =
        WritePrivateProfileStringW(Section, u"THIRD", u"parent", U16(pack));
    EXPECT_FALSE(result);
    EXPECT_NE(ReasonText(result.reason).find("in use"), std::string::npos)
        << ReasonText(result.reason);
    EXPECT_EQ(ReadBytes(pack), before);
    stuck.reset(); // killed mid-save: the next save clears what it left
    ASSERT_TRUE(WritePrivateProfileStringW(Section, u"THIRD", u"parent", U16(pack)));
    EXPECT_EQ(FolderNames(folder.Path()), std::set<std::string>{"VelkZobrel.ini"});
}

// Other saves keep taking their turns while this one waits: each time it gets the lock, the file
// it locked has lost its name to the next save's file. However many turns pass within its
// patience, it goes on waiting and then saves on top of the last of them.
TEST(SaveLock, ASaveWaitingBehindManyTurnsStillSavesOnTopOfTheLast) {
    TempFolder folder;
    const auto pack = folder.File("VelkZobrel.ini");
    WriteBytes(pack, "[VelkZobrel]\r\n");
    constexpr int Turns = 150;
    int turns = 0;
    int locks = 0;
    texts::FileDescriptor held = LockedFile(pack);
    StepCalls calls;
    calls.before = [&](Call call, int) {
        // Between two looks of the waiting save at the lock, its holder saves and lets go.
        if (call != Call::FindLock || turns > Turns || ++locks % 6 != 0) {
            return;
        }
        if (++turns > Turns) {
            held = texts::FileDescriptor();
            return;
        }
        const auto next = folder.File("next");
        WriteBytes(next, "[VelkZobrel]\r\nTURN=" + std::to_string(turns) + "\r\n");
        texts::FileDescriptor nextFile = LockedFile(next);
        ASSERT_EQ(::rename(next.c_str(), pack.c_str()), 0);
        held = std::move(nextFile);
    };
    const ProfileEntry entry{u"START", u"Go"};
    const ProfileWriteResult result =
        WriteProfileStrings(Section, std::span(&entry, 1), U16(pack), calls);
    EXPECT_TRUE(result) << ReasonText(result.reason);
    EXPECT_EQ(turns, Turns + 1);
    EXPECT_EQ(ReadBytes(pack), "[VelkZobrel]\r\nTURN=150\r\nSTART=Go\r\n");
    EXPECT_EQ(FolderNames(folder.Path()), std::set<std::string>{"VelkZobrel.ini"});
}

// Saves that create the pack take no lock on it, so they run side by side, each first clearing
// what dead saves left: one may take another's new temporary file for a leftover in the instant
// before that save has locked it, and remove it. The save whose file was taken makes another.
TEST(SaveLock, ATemporaryFileTakenForALeftoverBeforeItIsLockedIsMadeAgain) {
    for (const bool lockHeldThrough : {true, false}) {
        SCOPED_TRACE(lockHeldThrough ? "the other save still holds its lock"
                                     : "the other save has let go of it");
        TempFolder folder;
        const auto pack = folder.File("VelkZobrel.ini");
        bool taken = false;
        texts::FileDescriptor other;
        StepCalls calls;
        calls.before = [&](Call call, int) {
            // Without a pack, the first lock a save takes is its temporary file's.
            if (call != Call::Lock || taken) {
                return;
            }
            taken = true;
            for (const std::string& name : FolderNames(folder.Path())) {
                other = LockedFile(folder.File(name), O_WRONLY);
                ASSERT_EQ(::unlink(folder.File(name).c_str()), 0);
            }
            if (!lockHeldThrough) {
                other = texts::FileDescriptor();
            }
        };
        const ProfileEntry entry{u"START", u"Go"};
        const ProfileWriteResult result =
            WriteProfileStrings(Section, std::span(&entry, 1), U16(pack), calls);
        other = texts::FileDescriptor();
        EXPECT_TRUE(taken);
        EXPECT_TRUE(result) << ReasonText(result.reason);
        EXPECT_EQ(ReadBytes(pack), "[VelkZobrel]\r\nSTART=Go\r\n");
        EXPECT_EQ(FolderNames(folder.Path()), std::set<std::string>{"VelkZobrel.ini"});
    }
}

} // namespace
