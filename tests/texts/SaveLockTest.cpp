#include "tests/texts/ChildProcess.h"
#include "tests/texts/StepCalls.h"
#include "tests/texts/TempFolder.h"
#include "texts/ProfileString.h"
#include "texts/TextCodec.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::u16string_view Section = u"VelkZobrel";

std::u16string KeyName(int writer, int save) {
    return texts::DecodeUtf8("K" + std::to_string(writer) + "_" + std::to_string(save));
}

// Several processes save different keys into one pack at the same time, the first of them
// creating it: each save plans from the file as the last one left it, so every key of every save
// is there at the end.
TEST(SaveLock, WritersInSeveralProcessesLoseNoKey) {
    constexpr int Writers = 4;
    constexpr int SavesEach = 40;
    TempFolder folder;
    const auto pack = folder.File("VelkZobrel.ini");
    std::vector<std::unique_ptr<ChildProcess>> writers;
    for (int writer = 0; writer < Writers; ++writer) {
        writers.push_back(std::make_unique<ChildProcess>([&, writer] {
            for (int save = 0; save < SavesEach; ++save) {
                if (!WritePrivateProfileStringW(Section, KeyName(writer, save), u"saved",
                                                U16(pack))) {
                    return ChildFailed;
                }
            }
            return ChildSucceeded;
        }));
    }
    for (auto& writer : writers) {
        const int status = writer->Wait();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), ChildSucceeded);
    }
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
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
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
    EXPECT_NE(texts::EncodeUtf8(result.reason).find("in use"), std::string::npos)
        << texts::EncodeUtf8(result.reason);
    EXPECT_EQ(ReadBytes(pack), before);
    stuck.reset(); // killed mid-save: the next save clears what it left
    ASSERT_TRUE(WritePrivateProfileStringW(Section, u"THIRD", u"parent", U16(pack)));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

} // namespace
