#pragma once

#include <cstddef>
#include <cstdint>

// The match search over a bordered well stored row after row, `stride` cells to a row: marks
// every cell that lies in three equal colour cells in a row, a column or either diagonal.
// It relies on the border holding no colour, so that no line of three wraps from one row into
// the next, and it reads and writes whole blocks of cells: `cells` and `marks` must be readable
// RunMarksMargin(stride) cells before `first` and past `last`, with no colour in those margins.
// Cells [first, last) are searched; a marked cell's mark is set to 0, others are left as they
// are. True when anything was marked.
bool MarkRunsOfThree(const std::uint8_t* cells, std::uint8_t* marks, std::ptrdiff_t stride,
                     std::ptrdiff_t first, std::ptrdiff_t last);

// The cells a search may touch on either side of the searched range.
constexpr std::ptrdiff_t RunMarksMargin(std::ptrdiff_t stride) {
    return 2 * (stride + 1) + 16;
}
