/*
 * Fills the program's resource tables with what the windows later look up by id: strings, icon,
 * picture, dialog template, tiles and sounds. Pictures are registered as functions that make the
 * bitmap, while strings, template and sounds are handed over as data.
 */
#include "shell/GameResources.h"

#include "platform/drawing/BitmapResources.h"
#include "platform/resources/ResourceTable.h"
#include "platform/sound/Sound.h"
#include "platform/windows/controls/ControlFont.h"
#include "platform/windows/controls/DialogTemplate.h"
#include "platform/windows/core/state/Messages.h"
#include "platform/windows/core/state/Styles.h"
#include "shell/GamePictureData.h"
#include "shell/GameSoundData.h"
#include "shell/resources/AboutPicture.h"
#include "shell/resources/GameIcon.h"
#include "shell/resources/GameSounds.h"
#include "view/TileSet.h"

#include <iterator>
#include <utility>
#include <vector>

namespace {

struct StringResource {
    UINT id;
    const char16_t* text;
};

// The ids from 61184 on must agree with the frame's mapping of system commands, 16 commands to one
// string: 0xF000 is 61184, 0xF010 is 61185 and 0xF120 is 61202.
constexpr StringResource Strings[] = {
    {128, u"ZobrelGame"},
    {57345, u"Ready"},
    {61184, u"Change the window size"},
    {61185, u"Change the window position"},
    {61186, u"Reduce the window to an icon"},
    {61187, u"Enlarge the window to full size"},
    {61188, u"Switch to the next document window"},
    {61189, u"Switch to the previous document window"},
    {61190, u"Close the active window and prompts to save the documents"},
    {61202, u"Restore the window to normal size"},
    {61203, u"Activate Task List"},
};

// Positions and sizes are dialog units, which scale with the font named here. The layout keeps a
// margin of 7: the button ends at 130 + 50 = 180 of 187 across and at 81 + 14 = 95 of 102 down,
// level with the group box at 7 + 88 = 95. Items with id -1 are never addressed by the program.
DialogTemplate AboutTemplate() {
    DialogTemplate about;
    about.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    about.cx = 187;
    about.cy = 102;
    about.caption = u"About";
    about.fontName = u"MS Sans Serif";
    about.pointSize = 8;
    about.items = {
        {u"BUTTON", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, u"OK", 0, 130,
         81, 50, 14},
        {u"STATIC", -1, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER, 0,
         u"ZobrelGame Application v1.0\n\nCopyright \u00A9 2026", 0, 25, 57, 78, 32},
        {u"STATIC", -1, WS_CHILD | WS_VISIBLE | SS_ICON, 0, u"", game_resources::GameIconId, 55, 26,
         20, 20},
        {u"BUTTON", -1, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, u"", 0, 7, 7, 115, 88},
        {u"STATIC", -1, WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, u"", game_resources::AboutPictureId,
         129, 11, 51, 63},
    };
    return about;
}

} // namespace

void RegisterGameResources(const GameOptions& options) {
    // The About box's template and the control column are laid out for a small desktop font.
    UseCompactControls();
    for (const auto& entry : Strings) {
        RegisterStringResource(entry.id, entry.text);
    }
    // The windows take the icon at 32 and 16 pixels; the desktop's larger sizes are installed as
    // icon files.
    const std::vector<int> iconSizes(std::begin(GameWindowIconSizes),
                                     std::end(GameWindowIconSizes));
    // The function is given the wanted size and passes it on; GamePicture has an image only for
    // the sizes listed here.
    RegisterIconResource(game_resources::GameIconId, iconSizes, [](int size) {
        return ToBitmap(GamePicture(game_resources::GameIconId, size), false);
    });
    RegisterBitmapResource(game_resources::AboutPictureId, [] {
        return ToBitmap(GamePicture(game_resources::AboutPictureId, 0), false);
    });
    // The id must equal AboutDialog::TemplateId, by which the box finds its template.
    RegisterDialogResource(100, AboutTemplate());
    // The look is fixed here for the whole run, as the options are read only at the start.
    RegisterTileResources(options.shapes ? TileLook::Shapes : TileLook::Plain);
    for (std::uint16_t id : game_resources::GameSoundIds) {
        // The sound data is a view of bytes built into the program; the table gets a vector of its
        // own.
        const auto wave = GameSoundData(id);
        RegisterWaveResource(id, std::vector<std::uint8_t>(wave.begin(), wave.end()));
    }
}
