#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

// The game engine's single object: the well with its wall border, the falling and the next brick,
// the removal marks, the phase and the score. Coordinates are (column, row), row 1 at the top;
// the interior is columns 1..width and rows 1..height, ringed by a one-cell border of Wall.
// Every random draw goes through std::rand, reduced with % and offset by 1.

// A cell holds Empty, Wall or a colour number 1..MaxColours; a mark holds Marked or Unmarked.
inline constexpr std::uint8_t Empty = 0;
inline constexpr std::uint8_t Wall = 255;
inline constexpr std::uint8_t Marked = 0;
inline constexpr std::uint8_t Unmarked = 255;

// The phases of play, as the engine stores them in one signed byte.
inline constexpr std::int8_t PhaseNewBrick = 101;
inline constexpr std::int8_t PhaseFalling = 102;
inline constexpr std::int8_t PhaseLanded = 103;
inline constexpr std::int8_t PhaseClear = 104;
inline constexpr std::int8_t PhaseChainClear = 105;
inline constexpr std::int8_t PhaseCollapse = 106;
inline constexpr std::int8_t PhaseGameOver = 108;

struct BrickCell {
    std::int8_t dx;
    std::int8_t dy;
    std::uint8_t colour;
};

struct Brick {
    BrickCell cells[3];
};

struct BrickPosition {
    std::int8_t column;
    std::int8_t row;
};

class Board {
public:
    // Throws std::bad_alloc when the grids cannot be allocated: the game cannot run without them.
    // Sizes outside 1..MaxSide give std::bad_array_new_length (a std::bad_alloc), and a colour
    // count outside 1..MaxColours gives std::invalid_argument: no grid could hold them.
    Board(std::int32_t width, std::int32_t height, std::int32_t colourCount);

    static constexpr std::int32_t MaxSide = 120;
    static constexpr std::int32_t MaxColours = 254;

    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    void Reset(std::int32_t nextColours);
    void SetNextColourCount(std::int32_t n);
    void RollNextBrick();

    // Queries. GetCell is valid for 0 <= x <= width+1 and 0 <= y <= height+1; outside that grid it
    // answers Wall, and GetMark answers Unmarked.
    std::uint8_t GetCell(std::int32_t x, std::int32_t y) const;
    std::uint8_t GetMark(std::int32_t x, std::int32_t y) const;
    BrickPosition GetPosition() const { return {column, row}; }
    const Brick& GetCurrentBrick() const { return current; }
    const Brick& GetNextBrick() const { return next; }
    std::int32_t GetRemovedTotal() const { return removedTotal; }
    std::int32_t GetPhase() const { return phase; }
    std::int32_t GetNextColourCount() const { return nextColourCount; }
    std::int32_t GetWidth() const { return width; }
    std::int32_t GetHeight() const { return height; }
    std::int32_t GetColourCount() const { return colourCount; }
    bool IsRowEmpty(std::int32_t y) const;
    bool IsRowFull(std::int32_t y) const;
    // height + 1 for an empty well.
    std::int32_t TopmostOccupiedRow() const;

    // Brick movement and landing.
    bool CanPlace(std::int32_t x, std::int32_t y) const;
    bool CanFall() const;
    bool FallOneRow();
    bool MoveLeft();
    bool MoveRight();
    void CycleColours(bool up);
    // Falls one row; when blocked, writes the brick into the well and returns false.
    bool StepDown();
    void HardDrop();
    // Writes only the brick cells that lie in the interior: the border is never overwritten.
    void WriteBrick();

    // Match detection: marks every run of three or more; true when anything was marked. A line
    // outside the interior marks nothing.
    bool FindMatches();
    bool ScanRow(std::int32_t y);
    bool ScanColumn(std::int32_t x);
    bool ScanDownRight(std::int32_t a, std::int32_t b);
    bool ScanDownLeft(std::int32_t a, std::int32_t b);

    // Clearing, collapse and colour swap.
    std::int32_t RemoveMarked();
    // One gravity pass: every gap in a column (a run of Empty cells with a block above it) shrinks
    // by one row, so the blocks above it fall one row. True when anything moved.
    bool CollapseStep();
    std::pair<std::uint8_t, std::uint8_t> SwapColours();

    // Runs the handler of the current phase; returns the new phase.
    std::int32_t Step();

    // For tests and tools that set up a well: writes an interior or border cell as it is; a cell
    // outside the bordered grid is ignored.
    void SetCell(std::int32_t x, std::int32_t y, std::uint8_t value);
    void SetPhase(std::int8_t value) { phase = value; }
    void SetPosition(std::int8_t x, std::int8_t y) {
        column = x;
        row = y;
    }
    void SetCurrentColours(std::uint8_t top, std::uint8_t middle, std::uint8_t bottom);
    void SetNextColours(std::uint8_t top, std::uint8_t middle, std::uint8_t bottom);

private:
    std::uint8_t& CellAt(std::int32_t x, std::int32_t y);
    std::uint8_t CellAt(std::int32_t x, std::int32_t y) const;
    std::uint8_t& MarkAt(std::int32_t x, std::int32_t y);
    bool InGrid(std::int32_t x, std::int32_t y) const;
    bool OnBorder(std::int32_t x, std::int32_t y) const;
    // Only for cells inside the bordered grid.
    std::size_t Index(std::int32_t x, std::int32_t y) const;
    // Walks the line from (x, y) by (stepX, stepY); a run may begin at the first starts cells.
    bool ScanLine(std::int32_t x, std::int32_t y, std::int32_t stepX, std::int32_t stepY,
                  std::int32_t starts);
    bool ScanColumnFrom(std::int32_t x, std::int32_t top);
    // The match search line by line, for wells whose border holds a colour.
    bool ScanAllLines();

    // The bordered grid row after row, with `margin` spare cells of Wall before and after it
    // (and Unmarked marks), so that the match search can read and write whole blocks.
    std::unique_ptr<std::uint8_t[]> cells;
    std::unique_ptr<std::uint8_t[]> marks;
    std::size_t margin;
    std::size_t storedCells;
    // Border cells holding a colour; only SetCell writes there.
    std::int32_t colouredBorderCells = 0;
    Brick current{};
    Brick next{};
    std::int32_t removedTotal = 0;
    std::int32_t nextColourCount = 0;
    std::int8_t column = 0;
    std::int8_t row = 0;
    std::int8_t phase = PhaseNewBrick;
    std::int32_t colourCount;
    std::int32_t width;
    std::int32_t height;
};
