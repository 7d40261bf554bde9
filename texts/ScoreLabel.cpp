/*
 * Joins the text before the last placeholder, the number and the text after it within a fixed
 * room, of which the number takes its share first.
 */
#include "texts/ScoreLabel.h"

#include "encoding/TextCodec.h"

#include <string>

std::u16string FormatScoreLabel(std::u16string_view format, std::int32_t score) {
    constexpr std::u16string_view Placeholder = u"%d";
    const std::size_t at = format.rfind(Placeholder);
    if (at == std::u16string_view::npos) {
        return std::u16string(texts::CutText(format, ScoreLabelRoom));
    }
    const std::string digits = std::to_string(score);
    const std::u16string number(digits.begin(), digits.end());
    // This cannot wrap below zero: the longest score, -2147483648, has 11 characters and still
    // leaves 8 for the text around it.
    std::size_t room = ScoreLabelRoom - number.size();
    const std::u16string_view before = texts::CutText(format.substr(0, at), room);
    room -= before.size();
    // A text cut before the number gets nothing after it, so the number ends the label.
    const std::u16string_view after =
        before.size() < at ? std::u16string_view()
                           : texts::CutText(format.substr(at + Placeholder.size()), room);
    std::u16string label;
    label.reserve(before.size() + number.size() + after.size());
    label += before;
    label += number;
    label += after;
    return label;
}
