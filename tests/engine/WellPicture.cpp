/*
 * Translates between wells and text so that tests can compare whole wells as strings. DrawWell
 * writes cells, PictureOf reads cells and marks, and Joined brings a list of rows into the form
 * PictureOf returns.
 */
#include "tests/engine/WellPicture.h"

void DrawWell(Board& board, const std::vector<std::string>& rows) {
    // The last string goes to the bottom row: at height 14, three strings start at row 12.
    const auto first = board.GetHeight() - static_cast<std::int32_t>(rows.size()) + 1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string& line = rows[i];
        for (std::size_t x = 0; x < line.size(); ++x) {
            const char c = line[x];
            // Characters other than 1 to 9 and a to i clear the cell. A letter sets only the
            // colour, never a mark.
            std::uint8_t value = Empty;
            if (c >= '1' && c <= '9') {
                value = static_cast<std::uint8_t>(c - '0');
            } else if (c >= 'a' && c <= 'i') {
                value = static_cast<std::uint8_t>(c - 'a' + 1);
            }
            board.SetCell(static_cast<std::int32_t>(x) + 1, first + static_cast<std::int32_t>(i),
                          value);
        }
    }
}

std::string PictureOf(const Board& board, std::size_t rowCount) {
    std::string text;
    for (auto y = board.GetHeight() - static_cast<std::int32_t>(rowCount) + 1;
         y <= board.GetHeight(); ++y) {
        for (std::int32_t x = 1; x <= board.GetWidth(); ++x) {
            const std::uint8_t value = board.GetCell(x, y);
            const bool marked = board.GetMark(x, y) == Marked;
            if (value == Empty) {
                // A marked empty cell gets its own sign, so a stray mark shows up in a comparison.
                text += marked ? '?' : '.';
            } else if (value <= 9) {
                // For value 3 this gives '3' when unmarked and 'c' when marked.
                text += static_cast<char>((marked ? 'a' - 1 : '0') + value);
            } else {
                text += '#';
            }
        }
        text += '\n';
    }
    return text;
}

std::string Joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) {
        text += row + '\n';
    }
    return text;
}
