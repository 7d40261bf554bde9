// LoadTextTable reads the pack afresh for each of its eleven keys. The floor beside it reads the
// same file once, line by line, in the same run; the ratio says what the fresh reads cost.
#include "texts/LanguagePack.h"
#include "texts/ProfileString.h"
#include "texts/TextTable.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class TypicalPack {
public:
    TypicalPack() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zobrel-texts-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        folder = pattern;
        file = folder / "VelkZobrel.ini";
        const char* text =
            "; Language pack\r\n[VelkZobrel]\r\nZOBREL=Velk Zobrel\r\nSTART=Start\r\n"
            "CANCEL=Cancel\r\nPAUSE=Pause\r\nCONTINUE=Continue\r\nGRID=Grid\r\n"
            "SOUND=Sound\r\nSHOWNEXT=Show next brick\r\nSCORE=Score\r\n"
            "NEXT=Next\r\nERROR=Error\r\n";
        std::FILE* out = std::fopen(file.c_str(), "wb");
        std::fputs(text, out);
        std::fclose(out);
    }
    TypicalPack(const TypicalPack&) = delete;
    TypicalPack& operator=(const TypicalPack&) = delete;
    ~TypicalPack() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    std::filesystem::path file;
};

const TypicalPack& Pack() {
    static const TypicalPack pack;
    return pack;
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

void ReadTypicalPackOnce(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadFileOnce(Pack().file));
    }
}
BENCHMARK(ReadTypicalPackOnce);

// Each iteration times the load and the floor alike, so the ratio compares them under the
// same conditions of the run.
void LoadTextTableFromTypicalPack(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::u16string path = Pack().file.u16string();
    Clock::duration load{};
    Clock::duration floor{};
    for (auto _ : state) {
        const auto start = Clock::now();
        TextTable table = LoadTextTable(LANG_ENGLISH, path);
        benchmark::DoNotOptimize(table);
        const auto loaded = Clock::now();
        benchmark::DoNotOptimize(ReadFileOnce(Pack().file));
        const auto end = Clock::now();
        load += loaded - start;
        floor += end - loaded;
        state.SetIterationTime(std::chrono::duration<double>(loaded - start).count());
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["floor_us"] =
        std::chrono::duration<double, std::micro>(floor).count() / iterations;
    state.counters["ratio_to_floor"] =
        std::chrono::duration<double>(load).count() / std::chrono::duration<double>(floor).count();
}
BENCHMARK(LoadTextTableFromTypicalPack)->UseManualTime();

// One lookup, for the cost of a single fresh read through the INI reader.
void ReadOneKey(benchmark::State& state) {
    const std::u16string path = Pack().file.u16string();
    for (auto _ : state) {
        std::u16string text = GetPrivateProfileStringW(PackSection, u"ERROR", u"", 260, path);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(ReadOneKey);

} // namespace
