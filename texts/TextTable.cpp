/*
 * Builds the table of interface texts in layers: built-in texts for the language, then what the
 * language pack offers, then fixed suffixes. The pack is read through ReadProfileStrings, and its
 * answers are matched to the entries by index alone.
 */
#include "texts/TextTable.h"

#include "encoding/TextCodec.h"
#include "texts/ProfileString.h"

#include <optional>
#include <utility>
#include <vector>

namespace {

// The position of a text is its TextId, so both arrays must keep that order. An initializer left
// out at the end would still compile and leave an empty text.
constexpr std::array<std::u16string_view, PackKeyCount> EnglishTexts{
    u"Velk Zobrel", u"Start",           u"Cancel", u"Pause", u"Continue", u"Grid",
    u"Sound",       u"Show next brick", u"Score",  u"Next",  u"Error",
};

constexpr std::array<std::u16string_view, PackKeyCount> KoreanTexts{
    u"벨크 조브렐",      u"시작", u"취소",      u"일시정지", u"계속", u"도움선", u"소리",
    u"다음 브릭 보이기", u"점수", u"다음 브릭", u"에러",
};

} // namespace

TextTable DefaultTextTable(LANGID primaryLanguageId) {
    const auto& texts = primaryLanguageId == LANG_KOREAN ? KoreanTexts : EnglishTexts;
    TextTable table;
    for (std::size_t i = 0; i < PackKeyCount; ++i) {
        table.entries[i] = std::u16string(texts[i]);
    }
    return table;
}

TextTable LoadTextTable(LANGID primaryLanguageId, std::u16string_view packPath) {
    TextTable table = DefaultTextTable(primaryLanguageId);
    if (!packPath.empty()) {
        // The title is read under a key of its own; swapping it into a copy at the same index
        // keeps found[i] paired with entries[i].
        std::array<std::u16string_view, PackKeyCount> keys = PackKeys;
        keys[static_cast<std::size_t>(TextId::Title)] = GameTitleKey;
        std::vector<std::optional<std::u16string>> found =
            ReadProfileStrings(PackSection, keys, ProfileBufferCapacity, packPath);
        for (std::size_t i = 0; i < PackKeyCount; ++i) {
            // As with a read per key that passes the entry as its default: a missing key gives
            // the entry back without trailing blanks, an empty value leaves it.
            std::u16string text =
                found[i]
                    ? std::move(*found[i])
                    : std::u16string(texts::CutText(texts::TrimTrailingBlanks(table.entries[i]),
                                                    ProfileBufferCapacity - 1));
            if (!text.empty()) {
                table.entries[i] = std::move(text);
            }
        }
    }
    // Added after the pack is merged, so that pack texts get the suffixes too: "Score" becomes
    // "Score: %d", the placeholder that FormatScoreLabel fills.
    table[TextId::Title] += TitleSuffix;
    table[TextId::Score] += ScoreSuffix;
    return table;
}

TextTable LoadTextTable(LANGID primaryLanguageId) {
    const std::u16string directory = GetCurrentDirectoryW();
    return LoadTextTable(primaryLanguageId,
                         directory.empty() ? std::u16string() : LanguagePackPath(directory));
}
