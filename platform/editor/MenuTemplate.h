#pragma once

#include "platform/Types.h"

#include <span>
#include <string_view>

// A menu resource: a bar of pop-ups, each a list of commands. Text after a tab is the key shown
// beside the command; "&" marks the mnemonic.
struct MenuItemTemplate {
    WORD command; // 0: a separator
    std::u16string_view text;
};

struct MenuPopupTemplate {
    std::u16string_view text;
    std::span<const MenuItemTemplate> items;
};

struct MenuTemplate {
    std::span<const MenuPopupTemplate> popups;
};
