#include "engine/Board.h"
#include "platform/drawing/GdiHandles.h"
#include "view/GameSurfaces.h"
#include "view/TileSet.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <vector>

// Each figure has a floor beside it, measured in the same iterations so that both meet the same
// state of the machine: for the composition (after a move of the brick, and after a switch of
// the grid, which redraws every cell) a plain copy of as many bytes as it writes; for the
// stretch that keeps the width (the display at scale 1), which copies the rows it keeps, the
// same copy; for the stretches that enlarge, which only write (their source stays in the
// cache), a plain fill of those bytes; for the preview shrink one read of every source pixel.
//   Targets: the composition within 2 times its floor, the stretches within 3 times theirs, the
// preview shrink within 3 times the read.

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t PixelBytes = sizeof(std::uint32_t);
constexpr std::size_t TileBytes = std::size_t{TileSize} * TileSize * PixelBytes;
// A composition after the brick moved one column writes the blocks it left and entered, two
// columns of three, and the brick's three cells.
constexpr std::size_t MoveComposeBytes = (6 + 3) * TileBytes;
// One after the grid was switched redraws the 112 cells, copies the well's interior and draws
// the brick's cells.
constexpr std::size_t WholeComposeBytes = (112 + 112 + 3) * TileBytes;

// Sums the time of the work and of each floor over the iterations, and reports each floor's
// time per iteration and the work's ratio to it.
class Floors {
public:
    explicit Floors(benchmark::State& state) : state(state) {}

    template <typename Work> void TimeWork(Work&& work) {
        const auto start = Clock::now();
        work();
        const auto elapsed = Clock::now() - start;
        workTime += elapsed;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    }

    template <typename Floor> void TimeFloor(std::size_t which, Floor&& floor) {
        const auto start = Clock::now();
        floor();
        floorTime[which] += Clock::now() - start;
    }

    void Report(std::size_t which, const char* name) {
        const double floorSeconds = std::chrono::duration<double>(floorTime[which]).count();
        const double iterations = static_cast<double>(state.iterations());
        state.counters[std::string(name) + "_us"] = floorSeconds / iterations * 1e6;
        state.counters[std::string("x") + name] =
            std::chrono::duration<double>(workTime).count() / floorSeconds;
    }

private:
    benchmark::State& state;
    Clock::duration workTime{};
    Clock::duration floorTime[1]{};
};

void CopyBytes(const std::vector<std::uint8_t>& from, std::vector<std::uint8_t>& to) {
    std::memcpy(to.data(), from.data(), to.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
}

void FillBytes(std::vector<std::uint8_t>& to, std::uint8_t value) {
    std::memset(to.data(), value, to.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
}

// The least that a shrink which sees every source pixel does: one pass that reads each of them,
// 32 bytes at a time in vector registers whatever the optimisation level.
std::uint64_t AndOfAll(const std::vector<std::uint32_t>& pixels) {
    using Words = std::uint64_t __attribute__((vector_size(32)));
    const auto* bytes = reinterpret_cast<const unsigned char*>(pixels.data());
    const std::size_t size = pixels.size() * PixelBytes;
    Words all = ~Words{};
    std::size_t at = 0;
    for (; at + sizeof(Words) <= size; at += sizeof(Words)) {
        Words words;
        std::memcpy(&words, bytes + at, sizeof words);
        all &= words;
    }
    std::uint64_t result = all[0] & all[1] & all[2] & all[3];
    for (; at < size; ++at) {
        result &= bytes[at];
    }
    return result;
}

// A well half full of settled cells with a brick falling in it.
struct PlayedWell {
    ContextHandle screen{CreateCompatibleDC(nullptr)};
    Board board{8, 14, 7};
    GameSurfaces surfaces{board};

    PlayedWell() {
        RegisterTileResources();
        for (int c = 1; c <= 8; ++c) {
            for (int r = 8; r <= 14; ++r) {
                board.SetCell(c, r, static_cast<std::uint8_t>(1 + (c + r) % 7));
            }
        }
        board.SetPosition(4, 2);
        board.SetCurrentColours(1, 2, 3);
        board.SetNextColours(4, 5, 6);
        surfaces.CreateSurfaces(screen.Get(), 0);
    }
};

// A target bitmap selected into its own context.
struct Target {
    BitmapHandle bitmap;
    ContextHandle context{CreateCompatibleDC(nullptr)};
    HGDIOBJ first;

    Target(int width, int height, int mode)
        : bitmap(CreateCompatibleBitmap(nullptr, width, height)),
          first(SelectObject(context.Get(), bitmap.Get())) {
        SetStretchBltMode(context.Get(), mode);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    ~Target() { SelectObject(context.Get(), first); }
};

// The composition after a key, which moved the brick one column (argument 0), and after the grid
// was switched, which redraws every cell (argument 1).
void BM_ComposeScene(benchmark::State& state) {
    const bool whole = state.range(0) != 0;
    const std::size_t bytes = whole ? WholeComposeBytes : MoveComposeBytes;
    PlayedWell well;
    std::vector<std::uint8_t> from(bytes, 0x5A);
    std::vector<std::uint8_t> to(bytes);
    Floors floors(state);
    bool second = false;
    for (auto _ : state) {
        if (whole) {
            second = !second;
        } else {
            well.board.SetPosition((second = !second) ? 5 : 4, 2);
        }
        const std::uint8_t grid = whole && second ? GameSurfaces::ShowGrid : 0;
        floors.TimeWork([&] {
            well.surfaces.ComposeScene(GameSurfaces::BrickVisible | grid);
            benchmark::DoNotOptimize(well.surfaces.SceneContext()->selected->pixels.data());
            benchmark::ClobberMemory();
        });
        floors.TimeFloor(0, [&] { CopyBytes(from, to); });
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    floors.Report(0, "CopyFloor");
}

// The scene onto the view at the desktop's scales: 400 x 620 keeps the width and drops rows,
// 800 x 1240 and 1200 x 1860 are the view's device pixels on displays scaled by 2 and 3.
void BM_StretchScene(benchmark::State& state) {
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    PlayedWell well;
    well.surfaces.ComposeScene(GameSurfaces::BrickVisible);
    Target view(width, height, COLORONCOLOR);
    const std::size_t bytes = static_cast<std::size_t>(width) * height * PixelBytes;
    std::vector<std::uint8_t> from(bytes, 0x5A);
    std::vector<std::uint8_t> to(bytes);
    const bool copies = width == GameSurfaces::SceneWidth;
    Floors floors(state);
    std::uint8_t fill = 0;
    for (auto _ : state) {
        floors.TimeWork([&] {
            StretchBlt(view.context.Get(), 0, 0, width, height, well.surfaces.SceneContext(), 0, 0,
                       GameSurfaces::SceneWidth, GameSurfaces::SceneHeight, SRCCOPY);
            benchmark::DoNotOptimize(view.bitmap.Get()->pixels.data());
            benchmark::ClobberMemory();
        });
        if (copies) {
            floors.TimeFloor(0, [&] { CopyBytes(from, to); });
        } else {
            floors.TimeFloor(0, [&] { FillBytes(to, ++fill); });
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    floors.Report(0, copies ? "CopyFloor" : "FillFloor");
}

// The next brick's 280 x 280 picture shrunk into the 86 x 86 preview, every dropped pixel ANDed
// into the kept one.
void BM_ShrinkPreview(benchmark::State& state) {
    PlayedWell well;
    well.surfaces.DrawNextBrick();
    HDC preview = well.surfaces.PreviewContext();
    const std::vector<std::uint32_t>& source = preview->selected->pixels;
    Target window(86, 86, BLACKONWHITE);
    Floors floors(state);
    for (auto _ : state) {
        floors.TimeWork([&] {
            StretchBlt(window.context.Get(), 0, 0, 86, 86, preview, 0, 0, GameSurfaces::PreviewSize,
                       GameSurfaces::PreviewSize, SRCCOPY);
            benchmark::DoNotOptimize(window.bitmap.Get()->pixels.data());
            benchmark::ClobberMemory();
        });
        floors.TimeFloor(0, [&] { benchmark::DoNotOptimize(AndOfAll(source)); });
    }
    floors.Report(0, "ReadFloor");
}

} // namespace

BENCHMARK(BM_ComposeScene)->ArgName("whole")->Arg(0)->Arg(1)->UseManualTime();
BENCHMARK(BM_StretchScene)
    ->UseManualTime()
    ->Args({400, 620})
    ->Args({800, 1240})
    ->Args({1200, 1860});
BENCHMARK(BM_ShrinkPreview)->UseManualTime();
