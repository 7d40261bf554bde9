#pragma once

#include "texts/SystemLocale.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

enum class WellState { NoGame, Running, Paused, Over };

// What a screen reader is told of the well beside its name.
struct WellReading {
    WellState state = WellState::NoGame;
    // As the score label shows it.
    std::u16string score;
    // Told while a game runs, is paused or has just ended.
    std::int32_t level = 1;
    // The falling brick's colours from the top down, all 0 while no brick falls, and the column
    // of the well it falls in (1 at the left).
    std::array<std::uint8_t, 3> falling{};
    std::int32_t column = 0;
    // The next brick's colours, all 0 where the preview does not show them.
    std::array<std::uint8_t, 3> next{};

    bool operator==(const WellReading&) const = default;
};

// The well's phrases are the program's own, in Korean for LANG_KOREAN and English for every
// other language, as the built-in texts are; language packs have no keys for them.

// Whether a game runs, the score, then while a game is on the level, the falling brick and the
// next brick: "Game running, Score: 3, level 1, brick red, yellow, blue in column 4, next brick
// green, green, red".
std::u16string DescribeWell(LANGID primaryLanguage, const WellReading& reading);
// A landing that removed cells: "3 removed".
std::u16string DescribeRemoval(LANGID primaryLanguage, std::int32_t removed);
// The end of a game: "Game over, Score: 12".
std::u16string DescribeGameOver(LANGID primaryLanguage, std::u16string_view score);
