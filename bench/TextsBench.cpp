// The texts of both programs, each beside a floor measured in the same run:
// - the game's start-up from a typical pack. Floor: the least any reader of the file does, open
//   it, read(2) all of it at once into a buffer of its size that is already in memory, close it.
//   Reported.
// - reading a pack, as the text table, the editor's Open and the editor's Save planning (a Save
//   whose values are all in the pack already, so that it reads and plans and writes nothing)
//   do it, from a 1 MB and a 100 MB pack whose section comes last, in UTF-8 and in UTF-16.
//   Floor: the least a reader of every byte does, the file read 64 KiB at a time (one large read
//   is slower: its buffer is past the cache). Target: 3x.
// - the game's start-up and the editor's Open of packs crowded with a million other keys in the
//   wanted section, or a million sections named like it. Floor: the file read 64 KiB at a time
//   with every line end found in it. Target: 3x.
// - the editor's Save of all eleven fields into a 100 MB pack and into the crowded packs. Floor:
//   the least a save of the file does, write(2) its bytes, already in memory, into a new file
//   beside it at once, sync it and rename it over the old one. Target: 1.5x.
// - a small save of one changed key with the writers' lock, against the same save without it.
//   Target: 1.1x.
// Each iteration times the work and its floor alike, so the ratio compares them under the same
// conditions of the run; figures and ratios are of medians. Beside the typical pack's floor,
// read_64k_us reports the same file read 64 KiB at a time, as the reader does.
#include "encoding/TextCodec.h"
#include "savefile/FileSystemCalls.h"
#include "texts/LanguagePack.h"
#include "texts/ProfileString.h"
#include "texts/TextTable.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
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

constexpr std::array<std::u16string_view, PackKeyCount> TypicalValues{
    u"Velk Zobrel", u"Start",           u"Cancel", u"Pause", u"Continue", u"Grid",
    u"Sound",       u"Show next brick", u"Score",  u"Next",  u"Error",
};

std::u16string TypicalSection() {
    std::u16string text = u"[VelkZobrel]\r\n";
    for (std::size_t i = 0; i < PackKeyCount; ++i) {
        text += PackKeys[i];
        text += u'=';
        text += TypicalValues[i];
        text += u"\r\n";
    }
    return text;
}

enum class Encoding { Utf8, Utf16 };

std::string Encode(const std::u16string& text, Encoding encoding) {
    return encoding == Encoding::Utf16 ? "\xFF\xFE" + texts::EncodeUtf16Le(text)
                                       : texts::EncodeUtf8(text);
}

// Other sections of ordinary keys up to about `size` bytes, then the pack's own section.
std::string PackWithSectionLast(std::size_t size, Encoding encoding) {
    const std::size_t unitSize = encoding == Encoding::Utf16 ? 2 : 1;
    std::u16string text = u"; Language pack with other programs' sections first\r\n";
    for (int section = 0; text.size() * unitSize < size; ++section) {
        text += u"[Other" + texts::DecodeUtf8(std::to_string(section)) + u"]\r\n";
        for (int key = 0; key < 20 && text.size() * unitSize < size; ++key) {
            text += u"Key" + texts::DecodeUtf8(std::to_string(key));
            text += encoding == Encoding::Utf16 ? u" = 보통 길이의 값, a value\r\n"
                                                : u" = a value of an ordinary length\r\n";
        }
    }
    return Encode(text + TypicalSection(), encoding);
}

// A pack whose own section holds a million other keys before its eleven.
std::string PackWithManyKeys(Encoding encoding) {
    std::u16string text = u"[VelkZobrel]\r\n";
    for (int key = 0; key < 1000000; ++key) {
        text += u"Other" + texts::DecodeUtf8(std::to_string(key)) + u"=x\r\n";
    }
    return Encode(text + TypicalSection().substr(std::u16string_view(u"[VelkZobrel]\r\n").size()),
                  encoding);
}

// A pack of a million sections named like its own, each with one key, before its own.
std::string PackWithManySimilarSections(Encoding encoding) {
    std::u16string text;
    for (int section = 0; section < 1000000; ++section) {
        text += u"[VelkZobrel" + texts::DecodeUtf8(std::to_string(section)) + u"]\r\nK=x\r\n";
    }
    return Encode(text + TypicalSection(), encoding);
}

enum class Crowd { ManyKeys, ManySimilarSections };

const std::filesystem::path& CrowdedPack(Encoding encoding, Crowd crowd) {
    static std::map<std::pair<Encoding, Crowd>, std::filesystem::path> packs;
    auto [known, added] = packs.try_emplace({encoding, crowd});
    if (added) {
        known->second =
            Folder().path / (std::string(encoding == Encoding::Utf16 ? "utf16-" : "utf8-") +
                             (crowd == Crowd::ManyKeys ? "keys.ini" : "sections.ini"));
        WriteWhole(known->second, crowd == Crowd::ManyKeys ? PackWithManyKeys(encoding)
                                                           : PackWithManySimilarSections(encoding));
    }
    return known->second;
}

// The packs are made once for the run and kept, by encoding and size in MB.
const std::filesystem::path& LargePack(Encoding encoding, std::size_t megabytes) {
    static std::map<std::pair<Encoding, std::size_t>, std::filesystem::path> packs;
    auto [known, added] = packs.try_emplace({encoding, megabytes});
    if (added) {
        known->second = Folder().path / ((encoding == Encoding::Utf16 ? "utf16-" : "utf8-") +
                                         std::to_string(megabytes) + "mb.ini");
        WriteWhole(known->second,
                   PackWithSectionLast(megabytes * std::size_t{1024} * 1024, encoding));
    }
    return known->second;
}

const std::filesystem::path& TypicalPack() {
    static const std::filesystem::path file = [] {
        const auto path = Folder().path / "typical.ini";
        WriteWhole(path, Encode(u"; Language pack\r\n" + TypicalSection(), Encoding::Utf8));
        return path;
    }();
    return file;
}

std::size_t FileSize(const std::filesystem::path& file) {
    return static_cast<std::size_t>(std::filesystem::file_size(file));
}

// The reading floor: one read(2) of the whole file into `buffer`, which holds the file's size
// and is in memory already. False when the read did not bring the whole file.
bool ReadWholeFileOnce(const std::filesystem::path& file, std::vector<char>& buffer) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const ssize_t count = ::read(fd, buffer.data(), buffer.size());
    ::close(fd);
    return count == static_cast<ssize_t>(buffer.size());
}

std::size_t ReadIn64KiBChunks(const std::filesystem::path& file) {
    static std::array<char, std::size_t{64} * 1024> chunk;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    std::size_t total = 0;
    for (ssize_t count = 0; fd >= 0 && (count = ::read(fd, chunk.data(), chunk.size())) > 0;) {
        total += static_cast<std::size_t>(count);
    }
    ::close(fd);
    return total;
}

// The floor of a reader that must look at every line: the file read 64 KiB at a time, as the
// reader does, finding each line end in it. UTF-16 line ends are found by their low byte; the
// count returned keeps the search from being optimised away.
std::size_t ReadFindingLineEnds(const std::filesystem::path& file) {
    static std::array<char, std::size_t{64} * 1024> chunk;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    std::size_t lines = 0;
    for (ssize_t count = 0; fd >= 0 && (count = ::read(fd, chunk.data(), chunk.size())) > 0;) {
        const char* at = chunk.data();
        const char* end = at + count;
        while ((at = static_cast<const char*>(std::memchr(at, '\n', end - at))) != nullptr) {
            ++lines;
            ++at;
        }
    }
    ::close(fd);
    return lines;
}

// The times of each iteration, of the work and of its floor (and of a reference beside the
// floor). Figures are medians and the ratio is that of the medians, so that a stray iteration
// (a sync that waits for the disk, a neighbour's burst on a shared machine) decides nothing.
class Timings {
public:
    void Add(Clock::duration work, Clock::duration floor, Clock::duration reference = {}) {
        works.push_back(work);
        floors.push_back(floor);
        references.push_back(reference);
    }

    void Report(benchmark::State& state, const char* referenceName = nullptr) {
        if (works.empty()) {
            return;
        }
        const double work = MedianMicros(works);
        const double floor = MedianMicros(floors);
        state.counters["median_us"] = work;
        state.counters["floor_us"] = floor;
        state.counters["ratio_to_floor"] = work / floor;
        if (referenceName != nullptr) {
            state.counters[referenceName] = MedianMicros(references);
        }
    }

private:
    static double MedianMicros(std::vector<Clock::duration>& times) {
        const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
        std::nth_element(times.begin(), middle, times.end());
        return std::chrono::duration<double, std::micro>(*middle).count();
    }

    std::vector<Clock::duration> works;
    std::vector<Clock::duration> floors;
    std::vector<Clock::duration> references;
};

// Times `work` iteration by iteration against `floor`, which runs right after it from the moment
// the work ended and gives its own time and a reference's; a false from either skips the rest.
template <typename Work, typename Floor>
void AgainstFloor(benchmark::State& state, Work work, Floor floor,
                  const char* referenceName = nullptr) {
    Timings timings;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!work()) {
            state.SkipWithError("the work did not do what it measures");
            return;
        }
        const auto worked = Clock::now();
        Clock::duration floorTime{};
        Clock::duration referenceTime{};
        if (!floor(worked, floorTime, referenceTime)) {
            return;
        }
        timings.Add(worked - start, floorTime, referenceTime);
        state.SetIterationTime(std::chrono::duration<double>(worked - start).count());
    }
    timings.Report(state, referenceName);
}

// Times `work` on the file against the reading floor, iteration by iteration.
template <typename Work>
void AgainstOneRead(benchmark::State& state, const std::filesystem::path& file, Work work) {
    std::vector<char> buffer(FileSize(file), '\1');
    const auto floor = [&](Clock::time_point worked, Clock::duration& floorTime,
                           Clock::duration& referenceTime) {
        if (!ReadWholeFileOnce(file, buffer)) {
            state.SkipWithError("the floor's read failed");
            return false;
        }
        benchmark::DoNotOptimize(buffer.data());
        const auto read = Clock::now();
        benchmark::DoNotOptimize(ReadIn64KiBChunks(file));
        const auto end = Clock::now();
        floorTime = read - worked;
        referenceTime = end - read;
        return true;
    };
    AgainstFloor(state, work, floor, "read_64k_us");
}

// Times `work` on the file against a floor that reads the file through `reading`: the file read
// 64 KiB at a time, looked at no further (ReadIn64KiBChunks), the least any reader of all of it
// does; or with every line end found (ReadFindingLineEnds), the floor of a reader that must look
// at every line.
template <typename Work>
void AgainstReading(benchmark::State& state, const std::filesystem::path& file,
                    std::size_t (*reading)(const std::filesystem::path&), Work work) {
    AgainstFloor(state, work, [&](Clock::time_point worked, Clock::duration& floorTime, auto&) {
        benchmark::DoNotOptimize(reading(file));
        floorTime = Clock::now() - worked;
        return true;
    });
}

Encoding EncodingArg(const benchmark::State& state) {
    return state.range(0) == 0 ? Encoding::Utf8 : Encoding::Utf16;
}

const std::filesystem::path& PackArg(const benchmark::State& state) {
    return LargePack(EncodingArg(state), static_cast<std::size_t>(state.range(1)));
}

void LargePacks(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"utf16", "MB"});
    for (const int utf16 : {0, 1}) {
        for (const int megabytes : {1, 100}) {
            bench->Args({utf16, megabytes});
        }
    }
    bench->UseManualTime()->Unit(benchmark::kMicrosecond);
}

bool TableHasPackTexts(const TextTable& table) {
    return table[TextId::Error] == TypicalValues.back();
}

// The game's start-up: the table of texts from the pack, with the pack's texts in it.
bool StartUpReadsPack(const std::u16string& path) {
    return TableHasPackTexts(LoadTextTable(LANG_ENGLISH, path));
}

// The editor's Open: all eleven fields from one reading of the pack.
bool EditorOpenReadsPack(const std::u16string& path) {
    const auto values = ReadProfileStrings(PackSection, PackKeys, ProfileBufferCapacity, path);
    return values.back() == TypicalValues.back();
}

void LoadTextTableFromTypicalPack(benchmark::State& state) {
    const std::u16string path = TypicalPack().u16string();
    AgainstOneRead(state, TypicalPack(), [&] { return StartUpReadsPack(path); });
}
BENCHMARK(LoadTextTableFromTypicalPack)->UseManualTime();

void LoadTextTableFromLargePack(benchmark::State& state) {
    const std::u16string path = PackArg(state).u16string();
    AgainstReading(state, PackArg(state), ReadIn64KiBChunks,
                   [&] { return StartUpReadsPack(path); });
}
BENCHMARK(LoadTextTableFromLargePack)->Apply(LargePacks);

const std::filesystem::path& CrowdedArg(const benchmark::State& state) {
    return CrowdedPack(EncodingArg(state),
                       state.range(1) == 0 ? Crowd::ManyKeys : Crowd::ManySimilarSections);
}

void CrowdedPacks(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"utf16", "sections"});
    for (const int utf16 : {0, 1}) {
        for (const int crowd : {0, 1}) {
            bench->Args({utf16, crowd});
        }
    }
    bench->UseManualTime()->Unit(benchmark::kMillisecond);
}

// The game's start-up and the editor's Open of packs crowded with keys or sections that they
// must pass over: each line costs what finding its end costs, give or take.
void LoadTextTableFromCrowdedPack(benchmark::State& state) {
    const std::u16string path = CrowdedArg(state).u16string();
    AgainstReading(state, CrowdedArg(state), ReadFindingLineEnds,
                   [&] { return StartUpReadsPack(path); });
}
BENCHMARK(LoadTextTableFromCrowdedPack)->Apply(CrowdedPacks);

void EditorOpenOfCrowdedPack(benchmark::State& state) {
    const std::u16string path = CrowdedArg(state).u16string();
    AgainstReading(state, CrowdedArg(state), ReadFindingLineEnds,
                   [&] { return EditorOpenReadsPack(path); });
}
BENCHMARK(EditorOpenOfCrowdedPack)->Apply(CrowdedPacks);

void EditorOpenOfLargePack(benchmark::State& state) {
    const std::u16string path = PackArg(state).u16string();
    AgainstReading(state, PackArg(state), ReadIn64KiBChunks,
                   [&] { return EditorOpenReadsPack(path); });
}
BENCHMARK(EditorOpenOfLargePack)->Apply(LargePacks);

std::vector<ProfileEntry> EntriesOf(const std::array<std::u16string, PackKeyCount>& values) {
    std::vector<ProfileEntry> entries;
    for (std::size_t i = 0; i < PackKeyCount; ++i) {
        entries.push_back({PackKeys[i], values[i]});
    }
    return entries;
}

// The editor's Save with every field as the pack holds it: the pack is read and the edits
// planned, and as there are none, nothing is written. The file must stay the same inode.
void EditorSavePlanningOfLargePack(benchmark::State& state) {
    const std::filesystem::path& file = PackArg(state);
    const std::u16string path = file.u16string();
    std::array<std::u16string, PackKeyCount> values;
    for (std::size_t i = 0; i < PackKeyCount; ++i) {
        values[i] = std::u16string(TypicalValues[i]);
    }
    const std::vector<ProfileEntry> entries = EntriesOf(values);
    struct stat before {};
    ::stat(file.c_str(), &before);
    AgainstReading(state, file, ReadIn64KiBChunks, [&] {
        struct stat now {};
        return bool(WriteProfileStrings(PackSection, entries, path)) &&
               ::stat(file.c_str(), &now) == 0 && now.st_ino == before.st_ino;
    });
}
BENCHMARK(EditorSavePlanningOfLargePack)->Apply(LargePacks);

// One lookup, for the cost of a single read through the INI reader.
void ReadOneKey(benchmark::State& state) {
    const std::u16string path = TypicalPack().u16string();
    for (auto _ : state) {
        std::u16string text = GetPrivateProfileStringW(PackSection, u"ERROR", u"", 260, path);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(ReadOneKey);

// The save floor: the bytes written at once into a new file, synced, renamed over the old.
bool WriteSyncRename(const std::string& bytes, const std::filesystem::path& temporary,
                     const std::filesystem::path& target) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const bool written =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
        ::fsync(fd) == 0;
    return ::close(fd) == 0 && written && ::rename(temporary.c_str(), target.c_str()) == 0;
}

// What the editor's Save does with all eleven fields filled: one WriteProfileStrings call. The
// values change at every iteration, so that every save really rewrites the file.
// The packs: 100 MB with the section last, or crowded with a million keys or sections.
void EditorSaveOfLargePack(benchmark::State& state) {
    const Encoding encoding = EncodingArg(state);
    const std::string name = std::string(encoding == Encoding::Utf16 ? "utf16-" : "utf8-") +
                             std::to_string(state.range(1));
    const auto pack = Folder().path / ("save-" + name + ".ini");
    const auto plain = Folder().path / ("plain-" + name + ".bin");
    const auto plainTemporary = Folder().path / ("plain-" + name + ".tmp");
    const std::string bytes = state.range(1) == 0
                                  ? PackWithSectionLast(std::size_t{100} * 1024 * 1024, encoding)
                              : state.range(1) == 1 ? PackWithManyKeys(encoding)
                                                    : PackWithManySimilarSections(encoding);
    WriteWhole(pack, bytes);
    WriteWhole(plain, bytes);
    const std::u16string path = pack.u16string();
    std::array<std::u16string, PackKeyCount> values;
    Timings timings;
    int round = 0;
    for (auto _ : state) {
        for (std::u16string& value : values) {
            value = u"Text " + std::u16string(1, static_cast<char16_t>(u'A' + round % 2));
        }
        ++round;
        const std::vector<ProfileEntry> entries = EntriesOf(values);
        const auto start = Clock::now();
        if (!WriteProfileStrings(PackSection, entries, path)) {
            state.SkipWithError("the save failed");
            return;
        }
        const auto saved = Clock::now();
        if (!WriteSyncRename(bytes, plainTemporary, plain)) {
            state.SkipWithError("the floor's replacement failed");
            return;
        }
        const auto end = Clock::now();
        timings.Add(saved - start, end - saved);
        state.SetIterationTime(std::chrono::duration<double>(saved - start).count());
    }
    timings.Report(state);
}
BENCHMARK(EditorSaveOfLargePack)
    ->ArgNames({"utf16", "pack"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The real calls, except that the writers' lock is granted without asking the system.
class CallsWithoutTheLock : public texts::FileSystemCalls {
public:
    int Lock(int /*fd*/) const override { return 0; }
};

// A small save of one changed key, with the writers' lock and, as the floor, without it: what
// taking turns costs a save that has no one to wait for.
void SmallSaveWithTheLock(benchmark::State& state) {
    const auto pack = Folder().path / "small.ini";
    WriteWhole(pack, Encode(TypicalSection(), Encoding::Utf8));
    const std::u16string path = pack.u16string();
    const CallsWithoutTheLock unlocked;
    Timings timings;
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
            return;
        }
        timings.Add(saved - start, end - saved);
        state.SetIterationTime(std::chrono::duration<double>(saved - start).count());
    }
    timings.Report(state);
}
BENCHMARK(SmallSaveWithTheLock)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
