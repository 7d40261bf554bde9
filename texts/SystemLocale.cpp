/*
 * Finds out which language the user's messages are in and which directory the process runs in. The
 * environment gives a locale name, whose language part is looked up in a fixed table and packed
 * into a LANGID; a name that matches nothing gives the neutral id. The working directory comes
 * from getcwd and is decoded to UTF-16. Nothing is kept between calls.
 */
#include "texts/SystemLocale.h"

#include "encoding/PathCodec.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

struct LanguageCode {
    std::string_view code; // ISO 639 code, lower case
    LANGID primary;
};

// The codes must be lower case, because the lookup lowers the locale name's letters but not these.
// Several codes may share one id, as nb, nn and no share 0x14.
constexpr std::array LanguageCodes{
    LanguageCode{"ar", 0x01}, LanguageCode{"bg", 0x02}, LanguageCode{"ca", 0x03},
    LanguageCode{"zh", 0x04}, LanguageCode{"cs", 0x05}, LanguageCode{"da", 0x06},
    LanguageCode{"de", 0x07}, LanguageCode{"el", 0x08}, LanguageCode{"en", LANG_ENGLISH},
    LanguageCode{"es", 0x0A}, LanguageCode{"fi", 0x0B}, LanguageCode{"fr", 0x0C},
    LanguageCode{"he", 0x0D}, LanguageCode{"hu", 0x0E}, LanguageCode{"is", 0x0F},
    LanguageCode{"it", 0x10}, LanguageCode{"ja", 0x11}, LanguageCode{"ko", LANG_KOREAN},
    LanguageCode{"nl", 0x13}, LanguageCode{"nb", 0x14}, LanguageCode{"nn", 0x14},
    LanguageCode{"no", 0x14}, LanguageCode{"pl", 0x15}, LanguageCode{"pt", 0x16},
    LanguageCode{"ro", 0x18}, LanguageCode{"ru", 0x19}, LanguageCode{"hr", 0x1A},
    LanguageCode{"sk", 0x1B}, LanguageCode{"sq", 0x1C}, LanguageCode{"sv", 0x1D},
    LanguageCode{"th", 0x1E}, LanguageCode{"tr", 0x1F}, LanguageCode{"id", 0x21},
    LanguageCode{"uk", 0x22}, LanguageCode{"be", 0x23}, LanguageCode{"sl", 0x24},
    LanguageCode{"et", 0x25}, LanguageCode{"lv", 0x26}, LanguageCode{"lt", 0x27},
    LanguageCode{"fa", 0x29}, LanguageCode{"vi", 0x2A}, LanguageCode{"hy", 0x2B},
    LanguageCode{"eu", 0x2D}, LanguageCode{"mk", 0x2F}, LanguageCode{"af", 0x36},
    LanguageCode{"ka", 0x37}, LanguageCode{"hi", 0x39}, LanguageCode{"ms", 0x3E},
    LanguageCode{"kk", 0x3F}, LanguageCode{"sw", 0x41}, LanguageCode{"bn", 0x45},
    LanguageCode{"ta", 0x49}, LanguageCode{"mn", 0x50}, LanguageCode{"gl", 0x56},
};

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

LANGID LanguageIdFromLocaleName(std::string_view localeName) {
    // language[_territory][.codeset][@modifier]
    const std::size_t end = localeName.find_first_of("_.@");
    // Without a separator end is npos, and substr then takes the whole name.
    const std::string_view language = localeName.substr(0, end);
    for (const LanguageCode& entry : LanguageCodes) {
        // Equal lengths keep the index into entry.code in range and stop a code from matching as a
        // mere prefix.
        if (language.size() != entry.code.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t i = 0; i < language.size(); ++i) {
            same = same && LowerAscii(language[i]) == entry.code[i];
        }
        if (same) {
            // For "ko_KR.UTF-8" the language is "ko", so the id is (1 << 10) | 0x12 = 0x0412.
            return MAKELANGID(entry.primary, SUBLANG_DEFAULT);
        }
    }
    return MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
}

std::string MessagesLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

LANGID GetSystemDefaultLangID() {
    return LanguageIdFromLocaleName(MessagesLocaleName());
}

std::u16string GetCurrentDirectoryW() {
    std::vector<char> buffer(256);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
            return texts::DecodePath(buffer.data());
        }
        if (errno != ERANGE) {
            return {};
        }
        // ERANGE means that the path did not fit, so the buffer grows from 256 to 512, 1024 and so
        // on until it does.
        buffer.resize(buffer.size() * 2);
    }
}
