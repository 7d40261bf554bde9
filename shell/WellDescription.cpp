/*
 * Builds the spoken texts about the well by joining fragments from a table chosen by language. The
 * full description goes from state to score, level, falling brick and next brick, and leaves out a
 * part that has nothing to tell together with its separator. The shorter texts for removals and
 * the end of a game draw on the same tables, so the wording agrees.
 */
#include "shell/WellDescription.h"

namespace {

struct Phrases {
    std::u16string_view noGame;
    std::u16string_view running;
    std::u16string_view paused;
    std::u16string_view over;
    std::u16string_view level;      // before the number
    std::u16string_view brick;      // before the falling brick's colours
    std::u16string_view inColumn;   // between its colours and its column
    std::u16string_view columnEnd;  // after the column
    std::u16string_view nextBrick;  // before the next brick's colours
    std::u16string_view removedEnd; // after the number of removed cells
    // Indexed by colour code minus 1, so both languages must keep the same order.
    std::array<std::u16string_view, 7> colours;
};

constexpr Phrases English{
    u"No game running",
    u"Game running",
    u"Game paused",
    u"Game over",
    u"level ",
    u"brick ",
    u" in column ",
    u"",
    u"next brick ",
    u" removed",
    {u"red", u"yellow", u"blue", u"green", u"magenta", u"cyan", u"purple"},
};

// The column's unit follows its number here, so column 4 reads ", 4열" where English has " in
// column 4".
constexpr Phrases Korean{
    u"진행 중인 게임 없음",
    u"게임 진행 중",
    u"게임 일시정지",
    u"게임 끝",
    u"레벨 ",
    u"브릭 ",
    u", ",
    u"열",
    u"다음 브릭 ",
    u"개 제거",
    {u"빨강", u"노랑", u"파랑", u"초록", u"자홍", u"청록", u"보라"},
};

// Expects the primary language alone: a full LANGID with its sublanguage bits, such as 0x0412,
// would not equal LANG_KOREAN and would get English.
const Phrases& PhrasesFor(LANGID primaryLanguage) {
    return primaryLanguage == LANG_KOREAN ? Korean : English;
}

std::u16string_view StateText(const Phrases& phrases, WellState state) {
    switch (state) {
    case WellState::Running:
        return phrases.running;
    case WellState::Paused:
        return phrases.paused;
    case WellState::Over:
        return phrases.over;
    case WellState::NoGame:
        break;
    }
    return phrases.noGame;
}

// Decimal digits and the minus sign are ASCII, so each char widens to the same UTF-16 unit.
std::u16string Number(std::int32_t value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

// One cell other than 0 is enough to count as a brick.
bool Shown(const std::array<std::uint8_t, 3>& colours) {
    return colours != std::array<std::uint8_t, 3>{};
}

void AppendColours(std::u16string& text, const Phrases& phrases,
                   const std::array<std::uint8_t, 3>& colours) {
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (i > 0) {
            text += u", ";
        }
        const std::uint8_t colour = colours[i];
        // Code 1 is the first name and 7 the last; 0 or 8 gives "?", so {1, 0, 2} reads "red, ?,
        // yellow" in English.
        text += colour >= 1 && colour <= phrases.colours.size() ? phrases.colours[colour - 1u]
                                                                : std::u16string_view(u"?");
    }
}

} // namespace

std::u16string DescribeWell(LANGID primaryLanguage, const WellReading& reading) {
    const Phrases& phrases = PhrasesFor(primaryLanguage);
    std::u16string text(StateText(phrases, reading.state));
    if (!reading.score.empty()) {
        text += u", ";
        text += reading.score;
    }
    // Without a game the text ends here, even if the reading carries a level or bricks.
    if (reading.state == WellState::NoGame) {
        return text;
    }
    text += u", ";
    text += phrases.level;
    text += Number(reading.level);
    if (Shown(reading.falling)) {
        text += u", ";
        text += phrases.brick;
        AppendColours(text, phrases, reading.falling);
        text += phrases.inColumn;
        text += Number(reading.column);
        text += phrases.columnEnd;
    }
    if (Shown(reading.next)) {
        text += u", ";
        text += phrases.nextBrick;
        AppendColours(text, phrases, reading.next);
    }
    return text;
}

std::u16string DescribeRemoval(LANGID primaryLanguage, std::int32_t removed) {
    return Number(removed) + std::u16string(PhrasesFor(primaryLanguage).removedEnd);
}

std::u16string DescribeGameOver(LANGID primaryLanguage, std::u16string_view score) {
    std::u16string text(PhrasesFor(primaryLanguage).over);
    if (!score.empty()) {
        text += u", ";
        text += score;
    }
    return text;
}
