#include "engine/Board.h"
#include "platform/drawing/GdiHandles.h"
#include "view/GameSurfaces.h"
#include "view/TileSet.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

// Each figure has a floor beside it: one plain copy of as many bytes as the operation writes.

namespace {

constexpr std::size_t PixelBytes = sizeof(std::uint32_t);
// One composition writes 112 cells, the whole scene and the three brick cells.
constexpr std::size_t ComposeBytes =
    (115 * TileSize * TileSize + GameSurfaces::SceneWidth * GameSurfaces::SceneHeight) * PixelBytes;

void PlainCopy(benchmark::State& state, std::size_t bytes) {
    std::vector<std::uint8_t> from(bytes, 0x5A);
    std::vector<std::uint8_t> to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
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
        surfaces.CreateSurfaces(screen.Get(), 0);
    }
};

void BM_ComposeScene(benchmark::State& state) {
    PlayedWell well;
    for (auto _ : state) {
        well.surfaces.ComposeScene(GameSurfaces::BrickVisible | GameSurfaces::ShowGrid);
        benchmark::DoNotOptimize(well.surfaces.SceneContext()->selected->pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * ComposeBytes));
}

void BM_ComposeSceneFloor(benchmark::State& state) {
    PlainCopy(state, ComposeBytes);
}

void BM_StretchScene(benchmark::State& state) {
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    PlayedWell well;
    well.surfaces.ComposeScene(GameSurfaces::BrickVisible);
    BitmapHandle target(CreateCompatibleBitmap(nullptr, width, height));
    ContextHandle view(CreateCompatibleDC(nullptr));
    HGDIOBJ first = SelectObject(view.Get(), target.Get());
    SetStretchBltMode(view.Get(), COLORONCOLOR);
    for (auto _ : state) {
        StretchBlt(view.Get(), 0, 0, width, height, well.surfaces.SceneContext(), 0, 0,
                   GameSurfaces::SceneWidth, GameSurfaces::SceneHeight, SRCCOPY);
        benchmark::DoNotOptimize(target.Get()->pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * width * height * PixelBytes));
    SelectObject(view.Get(), first);
}

void BM_StretchSceneFloor(benchmark::State& state) {
    PlainCopy(state, static_cast<std::size_t>(state.range(0) * state.range(1)) * PixelBytes);
}

} // namespace

BENCHMARK(BM_ComposeScene);
BENCHMARK(BM_ComposeSceneFloor);
BENCHMARK(BM_StretchScene)->Args({400, 620})->Args({1200, 1920});
BENCHMARK(BM_StretchSceneFloor)->Args({400, 620})->Args({1200, 1920});
