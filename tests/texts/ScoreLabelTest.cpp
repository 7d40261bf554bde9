/*
 * Runs FormatScoreLabel over a table of formats and scores: the last %d becomes the number, other
 * percent text stays literal, and the result must fit in ScoreLabelRoom. When a format with a
 * placeholder is too long, the number is kept whole and the words around it are cut.
 */
#include "texts/ScoreLabel.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

struct LabelCase {
    const char* label;
    std::u16string format;
    std::int32_t score;
    std::u16string expected;
};

TEST(ScoreLabel, ReplacesOnlyTheLastPlaceholderAndKeepsTheNumber) {
    // The longest results here are 19 UTF-16 units. For 987654 the six digits leave 13 units, so
    // the text stops at "A very long s". In the surrogate case one digit leaves 18, but the emoji
    // would need units 18 and 19, so it is dropped whole.
    const LabelCase cases[] = {
        {"English default", u"Score: %d", 0, u"Score: 0"},
        {"pack text", u"Points: %d", 1234, u"Points: 1234"},
        {"Korean default", u"점수: %d", 56, u"점수: 56"},
        {"negative", u"Score: %d", -7, u"Score: -7"},
        {"smallest number", u"S: %d", INT_MIN, u"S: -2147483648"},
        {"percent signs literal", u"100% %s %%: %d", 3, u"100% %s %%: 3"},
        {"earlier placeholder literal", u"%d of %d", 5, u"%d of 5"},
        {"text after the placeholder", u"%d pts", 5, u"5 pts"},
        {"exactly full", u"123456789012: %d", 12345, u"123456789012: 12345"},
        {"long text cut, number kept", u"A very long score text: %d", 987654,
         u"A very long s987654"},
        {"longest number kept", u"Score: %d", INT_MIN, u"Score: -2147483648"},
        {"text after cut first", u"%d and a very long tail", 42, u"42 and a very long "},
        {"text before cut drops the tail", u"A very long score text %d tail", 1,
         u"A very long score 1"},
        {"no placeholder", u"A text without any number in it", 5, u"A text without any "},
        {"surrogate pair not split", u"12345678901234567\U0001F600: %d", 7,
         u"12345678901234567"
         u"7"},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::u16string label = FormatScoreLabel(c.format, c.score);
        EXPECT_EQ(label, c.expected);
        EXPECT_LE(label.size(), ScoreLabelRoom);
    }
}

} // namespace
