#pragma once

#include "engine/Board.h"

#include <string>
#include <vector>

// Wells drawn as text, one string per row with the last string the bottom row: '.' is Empty,
// '1' to '7' a colour, and 'a' to 'g' the colours 1 to 7 on a marked cell.
void DrawWell(Board& board, const std::vector<std::string>& rows);

// The lowest rows.size() rows of the well in the same notation.
std::string PictureOf(const Board& board, std::size_t rowCount);
std::string Joined(const std::vector<std::string>& rows);
