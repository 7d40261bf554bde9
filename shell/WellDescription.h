#pragma once

#include "texts/SystemLocale.h"

#include <string>
#include <string_view>

enum class WellState { NoGame, Running, Paused, Over };

// What a screen reader tells of the well beside its name: whether a game runs, then the score
// as the score label shows it. Korean for LANG_KOREAN, English for every other language, as the
// built-in texts are.
std::u16string DescribeWell(LANGID primaryLanguage, WellState state, std::u16string_view score);
