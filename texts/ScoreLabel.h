#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::size_t ScoreLabelRoom = 19;

// The score label: `format` with its last "%d" replaced by the score as a signed decimal number;
// no other character is interpreted. When the text leaves too little room, the text is cut (from
// its end, before and then after the number) and the number is kept whole: the result never
// exceeds ScoreLabelRoom characters. A format without "%d" is shown as it is, cut to the room.
std::u16string FormatScoreLabel(std::u16string_view format, std::int32_t score);
