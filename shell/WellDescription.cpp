/*
 * Composes the spoken description of the well from a state phrase in the chosen language and the
 * score text passed in.
 */
#include "shell/WellDescription.h"

namespace {

std::u16string_view StateText(LANGID primaryLanguage, WellState state) {
    const bool korean = primaryLanguage == LANG_KOREAN;
    switch (state) {
    case WellState::Running:
        return korean ? u"게임 진행 중" : u"Game running";
    case WellState::Paused:
        return korean ? u"게임 일시정지" : u"Game paused";
    case WellState::Over:
        return korean ? u"게임 끝" : u"Game over";
    case WellState::NoGame:
        break;
    }
    return korean ? u"진행 중인 게임 없음" : u"No game running";
}

} // namespace

std::u16string DescribeWell(LANGID primaryLanguage, WellState state, std::u16string_view score) {
    std::u16string text(StateText(primaryLanguage, state));
    // An empty score leaves the state alone, without a dangling comma; Paused with "Score 5" gives
    // "Game paused, Score 5".
    if (!score.empty()) {
        text += u", ";
        text += score;
    }
    return text;
}
