/*
 * Runs a falling-brick matching game as a state machine over one byte per cell. Step carries a
 * brick from entry through falling, landing, clearing and collapse, and searches again after each
 * settled collapse until no run is left. The move methods change the brick between steps, and the
 * phase stays as it is when they write it into the well. The searches only set marks; RemoveMarked
 * later turns these into empty cells and score, so crossing runs are all found before a cell
 * disappears. Cells and marks share one index, which starts after a margin.
 */
#include "engine/Board.h"

#include "engine/RunMarks.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>

namespace {

// The count must be at least 1, since it is the divisor. Results run from 1 to count, so the
// largest allowed count, 254, still stays below Wall (255) and no draw gives Empty (0).
std::uint8_t DrawColour(std::int32_t count) {
    return static_cast<std::uint8_t>(std::rand() % count + 1);
}

bool IsColour(std::uint8_t value) {
    return value != Empty && value != Wall;
}

} // namespace

Board::Board(std::int32_t width, std::int32_t height, std::int32_t colourCount)
    : colourCount(colourCount), width(width), height(height) {
    // The brick's position is a signed byte, so the well must stay well inside its range.
    if (width < 1 || width > MaxSide || height < 1 || height > MaxSide) {
        throw std::bad_array_new_length();
    }
    if (colourCount < 1 || colourCount > MaxColours) {
        throw std::invalid_argument("colour count");
    }
    // The brick is a vertical bar with offsets 0, 1 and 2 below its position. The shape is set
    // once here; later code changes only the colours.
    for (Brick* brick : {&current, &next}) {
        for (std::int8_t i = 0; i < 3; ++i) {
            brick->cells[i] = BrickCell{0, i, 0};
        }
    }
    // The margin must be known before the size is. For a 6 x 13 well the stride is 8, the margin 2
    // * 9 + 16 = 34, and each array holds 8 * 15 + 68 = 188 bytes.
    margin = static_cast<std::size_t>(RunMarksMargin(width + 2));
    storedCells = static_cast<std::size_t>(width + 2) * (height + 2) + 2 * margin;
    cells = std::make_unique<std::uint8_t[]>(storedCells);
    marks = std::make_unique<std::uint8_t[]>(storedCells);
    // Everything starts as Wall, margins included, and Reset then empties just the interior. What
    // is left forms the border and the colourless margins that the block search relies on.
    std::fill_n(cells.get(), storedCells, std::uint8_t{Wall});
    Reset(0);
}

// Restarts the game without touching the border, so colours that SetCell put there, and their
// count, survive. The colour limit must be set before RollNextBrick, which draws from it. The
// current brick draws from the full colour count, but the first Step replaces it with the next
// brick.
void Board::Reset(std::int32_t nextColours) {
    phase = PhaseNewBrick;
    removedTotal = 0;
    column = static_cast<std::int8_t>(width >> 1);
    row = 1;
    SetNextColourCount(nextColours);
    for (BrickCell& cell : current.cells) {
        cell.colour = DrawColour(colourCount);
    }
    RollNextBrick();
    for (std::int32_t y = 1; y <= height; ++y) {
        std::fill_n(&CellAt(1, y), width, std::uint8_t{Empty});
    }
    // Clears border marks too: a run that reached a coloured border cell leaves a mark there, and
    // RemoveMarked visits only the interior.
    std::fill_n(marks.get(), storedCells, std::uint8_t{Unmarked});
}

void Board::SetNextColourCount(std::int32_t n) {
    // Zero, negative or too large requests fall back to the full count: with 7 colours, asking for
    // 5 gives 5, while asking for 0 or 10 gives 7.
    nextColourCount = (n > 0 && n < colourCount) ? n : colourCount;
}

void Board::RollNextBrick() {
    for (BrickCell& cell : next.cells) {
        cell.colour = DrawColour(nextColourCount);
    }
}

bool Board::InGrid(std::int32_t x, std::int32_t y) const {
    return x >= 0 && x <= width + 1 && y >= 0 && y <= height + 1;
}

bool Board::OnBorder(std::int32_t x, std::int32_t y) const {
    return x == 0 || x == width + 1 || y == 0 || y == height + 1;
}

// With width 6 the margin is 34 and a row takes 8 cells, so (3, 2) is stored at 34 + 3 + 16 = 53.
std::size_t Board::Index(std::int32_t x, std::int32_t y) const {
    return margin + static_cast<std::size_t>(x) +
           static_cast<std::size_t>(y) * static_cast<std::size_t>(width + 2);
}

std::uint8_t& Board::CellAt(std::int32_t x, std::int32_t y) {
    return cells[Index(x, y)];
}

std::uint8_t Board::CellAt(std::int32_t x, std::int32_t y) const {
    return cells[Index(x, y)];
}

std::uint8_t& Board::MarkAt(std::int32_t x, std::int32_t y) {
    return marks[Index(x, y)];
}

std::uint8_t Board::GetCell(std::int32_t x, std::int32_t y) const {
    return InGrid(x, y) ? CellAt(x, y) : std::uint8_t{Wall};
}

std::uint8_t Board::GetMark(std::int32_t x, std::int32_t y) const {
    return InGrid(x, y) ? marks[Index(x, y)] : std::uint8_t{Unmarked};
}

void Board::SetCell(std::int32_t x, std::int32_t y, std::uint8_t value) {
    if (!InGrid(x, y)) {
        return;
    }
    if (OnBorder(x, y)) {
        // Must run before the write, because it compares the old value with the new one. Wall to
        // colour adds 1, colour to another colour adds 0, and colour to Wall subtracts 1.
        // FindMatches picks its search by this count.
        colouredBorderCells += static_cast<std::int32_t>(IsColour(value)) -
                               static_cast<std::int32_t>(IsColour(CellAt(x, y)));
    }
    CellAt(x, y) = value;
}

void Board::SetCurrentColours(std::uint8_t top, std::uint8_t middle, std::uint8_t bottom) {
    current.cells[0].colour = top;
    current.cells[1].colour = middle;
    current.cells[2].colour = bottom;
}

void Board::SetNextColours(std::uint8_t top, std::uint8_t middle, std::uint8_t bottom) {
    next.cells[0].colour = top;
    next.cells[1].colour = middle;
    next.cells[2].colour = bottom;
}

bool Board::IsRowEmpty(std::int32_t y) const {
    // Column 0 is in the grid for each valid row, so this tests y alone. Rows 0 and height + 1
    // pass as well.
    if (!InGrid(0, y)) {
        return false;
    }
    const std::uint8_t* line = cells.get() + Index(1, y);
    return std::all_of(line, line + width, [](std::uint8_t v) { return v == Empty; });
}

bool Board::IsRowFull(std::int32_t y) const {
    if (!InGrid(0, y)) {
        return false;
    }
    const std::uint8_t* line = cells.get() + Index(1, y);
    // Any value but Empty counts as filled, Wall included.
    return std::none_of(line, line + width, [](std::uint8_t v) { return v == Empty; });
}

std::int32_t Board::TopmostOccupiedRow() const {
    std::int32_t y = 1;
    while (y <= height && IsRowEmpty(y)) {
        ++y;
    }
    return y;
}

bool Board::CanPlace(std::int32_t x, std::int32_t y) const {
    for (const BrickCell& cell : current.cells) {
        const std::int32_t cx = x + cell.dx;
        const std::int32_t cy = y + cell.dy;
        if (!InGrid(cx, cy) || CellAt(cx, cy) != Empty) {
            return false;
        }
    }
    return true;
}

bool Board::CanFall() const {
    // The position is tried without being changed; the border stops a brick at the floor because
    // its cells are not Empty.
    return CanPlace(column, row + 1);
}

bool Board::FallOneRow() {
    if (!CanFall()) {
        return false;
    }
    ++row;
    return true;
}

bool Board::MoveLeft() {
    if (!CanPlace(column - 1, row)) {
        return false;
    }
    --column;
    return true;
}

bool Board::MoveRight() {
    if (!CanPlace(column + 1, row)) {
        return false;
    }
    ++column;
    return true;
}

// Colours 1, 2, 3 from the top become 2, 3, 1 when cycling up and 3, 1, 2 otherwise. The saved top
// colour is stored last, after its target cell has been copied onward.
void Board::CycleColours(bool up) {
    BrickCell* c = current.cells;
    const std::uint8_t top = c[0].colour;
    if (up) {
        c[0].colour = c[1].colour;
        c[1].colour = c[2].colour;
        c[2].colour = top;
    } else {
        c[0].colour = c[2].colour;
        c[2].colour = c[1].colour;
        c[1].colour = top;
    }
}

bool Board::StepDown() {
    if (FallOneRow()) {
        return true;
    }
    WriteBrick();
    return false;
}

// Ends because each fall raises row and CanPlace refuses cells outside the grid. The phase stays
// PhaseFalling; the cells just written then block the brick, so the next Step lands it and
// PhaseLanded writes the same cells again.
void Board::HardDrop() {
    while (FallOneRow()) {
    }
    WriteBrick();
}

void Board::WriteBrick() {
    for (const BrickCell& cell : current.cells) {
        const std::int32_t x = column + cell.dx;
        const std::int32_t y = row + cell.dy;
        if (x >= 1 && x <= width && y >= 1 && y <= height) {
            CellAt(x, y) = cell.colour;
        }
    }
}

bool Board::ScanLine(std::int32_t x, std::int32_t y, std::int32_t stepX, std::int32_t stepY,
                     std::int32_t starts) {
    // A run may reach into the border but never past it: the border holds Wall, which ends
    // every run, unless SetCell has written a colour there.
    std::int32_t cellsInGrid = std::numeric_limits<std::int32_t>::max();
    // Counts the cells from the start to the border inclusive. From column 1 of a well 6 wide,
    // going right gives 7 cells, the last being border column 7.
    if (stepX > 0) {
        cellsInGrid = width + 2 - x;
    } else if (stepX < 0) {
        cellsInGrid = x + 1;
    }
    if (stepY > 0) {
        cellsInGrid = std::min(cellsInGrid, height + 2 - y);
    }
    const std::ptrdiff_t stride = stepX + stepY * static_cast<std::ptrdiff_t>(width + 2);
    const auto origin = static_cast<std::ptrdiff_t>(Index(x, y));
    const std::uint8_t* line = cells.get() + origin;
    std::uint8_t* lineMarks = marks.get() + origin;
    bool found = false;
    std::int32_t p = 0;
    // Only the start of a run is limited by starts; its end may lie further on. In a row of width
    // 6 starts is 4, so the last run can begin at column 4 and cover 4, 5 and 6.
    while (p < starts) {
        const std::uint8_t value = line[p * stride];
        if (!IsColour(value)) {
            ++p;
            continue;
        }
        std::int32_t q = p + 1;
        while (q < cellsInGrid && line[q * stride] == value) {
            ++q;
        }
        if (q - p >= 3) {
            for (std::int32_t k = p; k < q; ++k) {
                lineMarks[k * stride] = Marked;
            }
            found = true;
        }
        // The cell at q differs from the run or lies past the grid, so no run can begin between p
        // and q.
        p = q;
    }
    return found;
}

bool Board::ScanRow(std::int32_t y) {
    if (y < 1 || y > height) {
        return false;
    }
    return ScanLine(1, y, 1, 0, width - 2);
}

bool Board::ScanColumnFrom(std::int32_t x, std::int32_t top) {
    if (x < 1 || x > width) {
        return false;
    }
    // The last useful start is row height - 2, which gives height - 1 - top starts. An empty well
    // has top = height + 1, so the count is negative and nothing is scanned.
    return ScanLine(x, top, 0, 1, height - 1 - top);
}

bool Board::ScanColumn(std::int32_t x) {
    return ScanColumnFrom(x, TopmostOccupiedRow());
}

// Finds the diagonal's upper end from a - b, which is constant along it: (5, 2) leads to (4, 1).
// The 64-bit sums keep extreme arguments from overflowing, and lines too short or outside the well
// leave no starts.
bool Board::ScanDownRight(std::int32_t a, std::int32_t b) {
    const std::int64_t d = static_cast<std::int64_t>(a) - b;
    const std::int64_t x = d > 0 ? d + 1 : 1;
    const std::int64_t y = d > 0 ? 1 : 1 - d;
    const std::int64_t starts = std::min<std::int64_t>(width - 1 - x, height - 1 - y);
    if (starts <= 0) {
        return false;
    }
    return ScanLine(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), 1, 1,
                    static_cast<std::int32_t>(starts));
}

// Here a + b is constant along the line. In a well 6 wide, (4, 5) gives s = 8, beyond the top row,
// so the scan begins at (6, 3) on the right edge.
bool Board::ScanDownLeft(std::int32_t a, std::int32_t b) {
    const std::int64_t s = static_cast<std::int64_t>(a) + b - 1;
    const std::int64_t x = s <= width ? s : width;
    const std::int64_t y = s <= width ? 1 : s - width + 1;
    const std::int64_t starts = std::min<std::int64_t>(x - 2, height - 1 - y);
    if (starts <= 0) {
        return false;
    }
    return ScanLine(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), -1, 1,
                    static_cast<std::int32_t>(starts));
}

bool Board::FindMatches() {
    if (colouredBorderCells == 0) {
        // With no colour in the border, every run of three or more is made of lines of three
        // that lie wholly in the interior, so the search can look at all of them at once.
        const std::ptrdiff_t stride = width + 2;
        const auto first = static_cast<std::ptrdiff_t>(Index(1, 1));
        const auto last = static_cast<std::ptrdiff_t>(Index(width, height)) + 1;
        return MarkRunsOfThree(cells.get(), marks.get(), stride, first, last);
    }
    return ScanAllLines();
}

bool Board::ScanAllLines() {
    bool found = false;
    const std::int32_t top = TopmostOccupiedRow();
    for (std::int32_t y = top; y <= height; ++y) {
        // The scan stands left of || so that it runs even after a match; swapped, the short
        // circuit would leave later runs unmarked.
        found = ScanRow(y) || found;
    }
    for (std::int32_t x = 1; x <= width; ++x) {
        found = ScanColumnFrom(x, top) || found;
    }
    for (std::int32_t x = 1; x <= width - 2; ++x) {
        found = ScanDownRight(x, 1) || found;
    }
    for (std::int32_t y = 2; y <= height - 2; ++y) {
        found = ScanDownRight(1, y) || found;
    }
    for (std::int32_t x = 3; x <= width; ++x) {
        found = ScanDownLeft(x, 1) || found;
    }
    for (std::int32_t y = 2; y <= height - 2; ++y) {
        found = ScanDownLeft(width, y) || found;
    }
    return found;
}

// A cell shared by two crossing runs has one mark and scores once: two runs of three that share a
// cell remove 5. Clearing the mark keeps it from removing a later block in that place.
std::int32_t Board::RemoveMarked() {
    std::int32_t count = 0;
    for (std::int32_t x = 1; x <= width; ++x) {
        for (std::int32_t y = 1; y <= height; ++y) {
            if (MarkAt(x, y) == Marked) {
                ++count;
                CellAt(x, y) = Empty;
                MarkAt(x, y) = Unmarked;
            }
        }
    }
    removedTotal += count;
    return count;
}

bool Board::CollapseStep() {
    const std::int32_t top = TopmostOccupiedRow();
    bool moved = false;
    for (std::int32_t x = 1; x <= width; ++x) {
        std::int32_t highest = top;
        while (highest <= height && CellAt(x, highest) == Empty) {
            ++highest;
        }
        // Walk up from the floor, dropping the lowest Empty cell of every gap; the cells read
        // are always at or above the one written, so the column can be rewritten in place.
        std::int32_t write = height;
        bool gapClosed = false;
        for (std::int32_t y = height; y >= top; --y) {
            const std::uint8_t value = CellAt(x, y);
            // Only Empty cells below the column's highest block form a gap. With blocks at rows 2
            // and 5 of 6, the gaps at 6 and at 3 to 4 each lose a row, so the blocks end at rows 4
            // and 6.
            if (value == Empty && highest < y && !gapClosed) {
                gapClosed = true;
                moved = true;
                continue;
            }
            if (value != Empty) {
                gapClosed = false;
            }
            CellAt(x, write--) = value;
        }
        for (; write >= top; --write) {
            CellAt(x, write) = Empty;
        }
    }
    return moved;
}

std::pair<std::uint8_t, std::uint8_t> Board::SwapColours() {
    // Both draws may give the same colour, and then the well stays unchanged.
    const std::uint8_t first = DrawColour(nextColourCount);
    const std::uint8_t second = DrawColour(nextColourCount);
    for (std::int32_t y = 1; y <= height; ++y) {
        for (std::int32_t x = 1; x <= width; ++x) {
            std::uint8_t& cell = CellAt(x, y);
            if (cell == first) {
                cell = second;
            } else if (cell == second) {
                cell = first;
            }
        }
    }
    return {first, second};
}

std::int32_t Board::Step() {
    switch (phase) {
    case PhaseNewBrick:
        column = static_cast<std::int8_t>(width >> 1);
        row = 1;
        current = next;
        RollNextBrick();
        // The brick needs rows 1 to 3 Empty in its column; if one is taken, the game ends with the
        // brick unwritten.
        phase = CanPlace(column, row) ? PhaseFalling : PhaseGameOver;
        break;
    case PhaseFalling:
        // A blocked brick is not written until the next Step, so it can still be moved or cycled
        // in between.
        phase = FallOneRow() ? PhaseFalling : PhaseLanded;
        break;
    case PhaseLanded:
        WriteBrick();
        phase = FindMatches() ? PhaseClear : PhaseNewBrick;
        break;
    case PhaseClear:
        phase = RemoveMarked() > 0 ? PhaseCollapse : PhaseNewBrick;
        break;
    case PhaseChainClear:
        RemoveMarked();
        phase = PhaseCollapse;
        break;
    case PhaseCollapse:
        // Each Step makes one gravity pass and stays in this phase while blocks move, so the
        // search sees only a settled well.
        if (!CollapseStep()) {
            phase = FindMatches() ? PhaseChainClear : PhaseNewBrick;
        }
        break;
    default:
        break;
    }
    return phase;
}
