#include "engine/RunMarks.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Sixteen cells side by side: loops over a block have a fixed length, which lets the compiler
// treat a block as one vector register.
constexpr std::size_t BlockCells = 16;
using Block = std::array<std::uint8_t, BlockCells>;

Block LoadBlock(const std::uint8_t* at) {
    Block block;
    std::memcpy(block.data(), at, BlockCells);
    return block;
}

std::uint8_t AllOnesIf(bool condition) {
    return condition ? 0xFF : 0x00;
}

} // namespace

bool MarkRunsOfThree(const std::uint8_t* cells, std::uint8_t* marks, std::ptrdiff_t stride,
                     std::ptrdiff_t first, std::ptrdiff_t last) {
    // Right, down, down-right and down-left, as steps through the stored cells.
    const std::ptrdiff_t steps[4] = {1, stride, stride + 1, stride - 1};
    Block anyMarked{};
    for (std::ptrdiff_t at = first; at < last; at += static_cast<std::ptrdiff_t>(BlockCells)) {
        const Block middle = LoadBlock(cells + at);
        Block inRun{};
        // A cell lies in a line of three along a step when it equals the two cells after it, the
        // one before and the one after, or the two before.
        for (const std::ptrdiff_t step : steps) {
            const Block before2 = LoadBlock(cells + at - 2 * step);
            const Block before1 = LoadBlock(cells + at - step);
            const Block after1 = LoadBlock(cells + at + step);
            const Block after2 = LoadBlock(cells + at + 2 * step);
            for (std::size_t k = 0; k < BlockCells; ++k) {
                const std::uint8_t b2 = AllOnesIf(middle[k] == before2[k]);
                const std::uint8_t b1 = AllOnesIf(middle[k] == before1[k]);
                const std::uint8_t a1 = AllOnesIf(middle[k] == after1[k]);
                const std::uint8_t a2 = AllOnesIf(middle[k] == after2[k]);
                inRun[k] |= static_cast<std::uint8_t>((a1 & (b1 | a2)) | (b1 & b2));
            }
        }
        Block marked = LoadBlock(marks + at);
        for (std::size_t k = 0; k < BlockCells; ++k) {
            // Empty (0) and Wall (255) make no run.
            const std::uint8_t colour = AllOnesIf(middle[k] != 0 && middle[k] != 0xFF);
            const auto run = static_cast<std::uint8_t>(inRun[k] & colour);
            marked[k] &= static_cast<std::uint8_t>(~run);
            anyMarked[k] |= run;
        }
        std::memcpy(marks + at, marked.data(), BlockCells);
    }
    return std::any_of(anyMarked.begin(), anyMarked.end(),
                       [](std::uint8_t run) { return run != 0; });
}
