// The text table and the editor's Save, each beside a floor measured in the same run:
// - the table from a typical pack and from a 1 MB pack whose section comes last, against one
//   plain read of the same file, line by line (target for the large pack: 3x);
// - the editor's Save of all eleven fields into a 10 MB pack, against one atomic replacement of
//   a file of that size (target: 3x);
// - a small save with the writers' lock, against the same save without it (target: 1.1x).
// Each iteration times the work and its floor alike, so the ratio compares them under the same
// conditions of the run.
#include "texts/AtomicFile.h"
#include "texts/FileSystemCalls.h"
#include "texts/LanguagePack.h"
#include "texts/ProfileString.h"
#include "texts/TextTable.h"

#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zobrel-texts-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path = pattern;
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    std::filesystem::path path;
};

const BenchFolder& Folder() {
    static const BenchFolder folder;
    return folder;
}

void WriteWhole(const std::filesystem::path& file, const std::string& bytes) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
        std::abort();
    }
    std::fclose(out);
}

const std::string TypicalSection =
    "[VelkZobrel]\r\nZOBREL=Velk Zobrel\r\nSTART=Start\r\n"
    "CANCEL=Cancel\r\nPAUSE=Pause\r\nCONTINUE=Continue\r\nGRID=Grid\r\n"
    "SOUND=Sound\r\nSHOWNEXT=Show next brick\r\nSCORE=Score\r\n"
    "NEXT=Next\r\nERROR=Error\r\n";

// Other sections of ordinary keys up to `size` bytes, then the pack's own section.
std::string PackWithSectionLast(std::size_t size) {
    std::string bytes = "; Language pack with other programs' sections first\r\n";
    for (int section = 0; bytes.size() < size; ++section) {
        bytes += "[Other" + std::to_string(section) + "]\r\n";
        for (int key = 0; key < 20 && bytes.size() < size; ++key) {
            bytes += "Key" + std::to_string(key) + " = a value of an ordinary length\r\n";
        }
    }
    return bytes + TypicalSection;
}

const std::filesystem::path& TypicalPack() {
    static const std::filesystem::path file = [] {
        const auto path = Folder().path / "typical.ini";
        WriteWhole(path, "; Language pack\r\n" + TypicalSection);
        return path;
    }();
    return file;
}

const std::filesystem::path& LargePack() {
    static const std::filesystem::path file = [] {
        const auto path = Folder().path / "large.ini";
        WriteWhole(path, PackWithSectionLast(std::size_t{1024} * 1024));
        return path;
    }();
    return file;
}

// The floor: open the file once and read all of it, line by line.
std::size_t ReadFileOnce(const std::filesystem::path& file) {
    char line[512];
    std::FILE* in = std::fopen(file.c_str(), "rb");
    std::size_t lines = 0;
    while (std::fgets(line, sizeof line, in) != nullptr) {
        ++lines;
    }
    std::fclose(in);
    return lines;
}

void ReportRatio(benchmark::State& state, Clock::duration work, Clock::duration floor) {
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["floor_us"] =
        std::chrono::duration<double, std::micro>(floor).count() / iterations;
    state.counters["ratio_to_floor"] =
        std::chrono::duration<double>(work).count() / std::chrono::duration<double>(floor).count();
}

void LoadTextTableAgainstOneRead(benchmark::State& state, const std::filesystem::path& file) {
    const std::u16string path = file.u16string();
    Clock::duration load{};
    Clock::duration floor{};
    for (auto _ : state) {
        const auto start = Clock::now();
        TextTable table = LoadTextTable(LANG_ENGLISH, path);
        benchmark::DoNotOptimize(table);
        const auto loaded = Clock::now();
        benchmark::DoNotOptimize(ReadFileOnce(file));
        const auto end = Clock::now();
        load += loaded - start;
        floor += end - loaded;
        state.SetIterationTime(std::chrono::duration<double>(loaded - start).count());
    }
    ReportRatio(state, load, floor);
}

void ReadTypicalPackOnce(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadFileOnce(TypicalPack()));
    }
}
BENCHMARK(ReadTypicalPackOnce);

void LoadTextTableFromTypicalPack(benchmark::State& state) {
    LoadTextTableAgainstOneRead(state, TypicalPack());
}
BENCHMARK(LoadTextTableFromTypicalPack)->UseManualTime();

void LoadTextTableFromLargePack(benchmark::State& state) {
    LoadTextTableAgainstOneRead(state, LargePack());
}
BENCHMARK(LoadTextTableFromLargePack)->UseManualTime();

// One lookup, for the cost of a single read through the INI reader.
void ReadOneKey(benchmark::State& state) {
    const std::u16string path = TypicalPack().u16string();
    for (auto _ : state) {
        std::u16string text = GetPrivateProfileStringW(PackSection, u"ERROR", u"", 260, path);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(ReadOneKey);

// What the editor's Save does with all eleven fields filled: one WriteProfileStrings call. The
// values change at every iteration, so that every save really rewrites the file. The floor
// replaces a file of the same size with bytes already in memory.
void EditorSaveOfLargePack(benchmark::State& state) {
    const auto pack = Folder().path / "save.ini";
    const auto plain = Folder().path / "plain.bin";
    const std::string bytes = PackWithSectionLast(std::size_t{10} * 1024 * 1024);
    WriteWhole(pack, bytes);
    WriteWhole(plain, bytes);
    const std::u16string path = pack.u16string();
    std::array<std::u16string, PackKeyCount> texts;
    std::vector<ProfileEntry> entries(PackKeyCount);
    Clock::duration save{};
    Clock::duration floor{};
    int round = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < PackKeyCount; ++i) {
            texts[i] = u"Text " + std::u16string(1, static_cast<char16_t>(u'A' + round % 2));
            entries[i] = {PackKeys[i], texts[i]};
        }
        ++round;
        const auto start = Clock::now();
        if (!WriteProfileStrings(PackSection, entries, path)) {
            state.SkipWithError("the save failed");
            break;
        }
        const auto saved = Clock::now();
        texts::AtomicFile replacement;
        if (!replacement.Begin(plain.string()) || !replacement.Write(bytes) ||
            !replacement.Commit()) {
            state.SkipWithError("the floor's replacement failed");
            break;
        }
        const auto end = Clock::now();
        save += saved - start;
        floor += end - saved;
        state.SetIterationTime(std::chrono::duration<double>(saved - start).count());
    }
    ReportRatio(state, save, floor);
}
BENCHMARK(EditorSaveOfLargePack)->UseManualTime()->Unit(benchmark::kMillisecond);

// The real calls, except that the writers' lock is granted without asking the system.
class CallsWithoutTheLock : public texts::FileSystemCalls {
public:
    int Lock(int /*fd*/) const override { return 0; }
};

// A small save of one changed key, with the writers' lock and, as the floor, without it: what
// taking turns costs a save that has no one to wait for.
void SmallSaveWithTheLock(benchmark::State& state) {
    const auto pack = Folder().path / "small.ini";
    WriteWhole(pack, TypicalSection);
    const std::u16string path = pack.u16string();
    const CallsWithoutTheLock unlocked;
    Clock::duration locked{};
    Clock::duration floor{};
    int round = 0;
    for (auto _ : state) {
        const std::u16string first = round % 2 == 0 ? u"Go" : u"Start";
        const std::u16string second = round % 2 == 0 ? u"Begin" : u"Again";
        ++round;
        const ProfileEntry withLock{u"START", first};
        const ProfileEntry withoutLock{u"START", second};
        const auto start = Clock::now();
        const bool savedWithLock =
            bool(WriteProfileStrings(PackSection, std::span(&withLock, 1), path));
        const auto saved = Clock::now();
        const bool savedWithout =
            bool(WriteProfileStrings(PackSection, std::span(&withoutLock, 1), path, unlocked));
        const auto end = Clock::now();
        if (!savedWithLock || !savedWithout) {
            state.SkipWithError("the save failed");
            break;
        }
        locked += saved - start;
        floor += end - saved;
        state.SetIterationTime(std::chrono::duration<double>(saved - start).count());
    }
    ReportRatio(state, locked, floor);
}
BENCHMARK(SmallSaveWithTheLock)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
