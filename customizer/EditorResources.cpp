#include "customizer/EditorResources.h"

#include "platform/editor/StandardCommands.h"

namespace {

constexpr MenuItemTemplate FileItems[] = {
    {ID_FILE_NEW, u"&New\tCtrl+N"},
    {ID_FILE_OPEN, u"&Open...\tCtrl+O"},
    {ID_FILE_SAVE, u"&Save\tCtrl+S"},
    {ID_FILE_SAVE_AS, u"Save &As..."},
    {0, u""},
    {ID_APP_EXIT, u"E&xit"},
};

constexpr MenuItemTemplate EditItems[] = {
    {0, u""},
    {ID_EDIT_CUT, u"Cu&t\tCtrl+X"},
    {ID_EDIT_COPY, u"&Copy\tCtrl+C"},
    {ID_EDIT_PASTE, u"&Paste\tCtrl+V"},
};

constexpr MenuItemTemplate ViewItems[] = {
    {ID_VIEW_TOOLBAR, u"&Toolbar"},
    {ID_VIEW_STATUS_BAR, u"&Status Bar"},
};

constexpr MenuItemTemplate HelpItems[] = {
    {ID_APP_ABOUT, u"&About ZobrelCustomizer..."},
};

constexpr MenuPopupTemplate Popups[] = {
    {u"&File", FileItems},
    {u"&Edit", EditItems},
    {u"&View", ViewItems},
    {u"&Help", HelpItems},
};

constexpr MenuTemplate Menu{Popups};

constexpr ACCEL Accelerators[] = {
    {FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
    {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
    {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE},
};

constexpr WORD ToolbarCommands[] = {
    ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0,
    ID_APP_ABOUT,
};

constexpr ToolbarTemplate Toolbar{16, 15, ToolbarCommands};

struct StringEntry {
    UINT id;
    std::u16string_view text;
};

constexpr StringEntry Strings[] = {
    {IDS_READY, u"Ready"},
    {ID_FILE_NEW, u"Create a new document\nNew"},
    {ID_FILE_OPEN, u"Open an existing document\nOpen"},
    {ID_FILE_SAVE, u"Save the active document\nSave"},
    {ID_FILE_SAVE_AS, u"Save the active document with a new name\nSave As"},
    {ID_APP_EXIT, u"Quit the application; prompts to save documents\nExit"},
    {ID_EDIT_CUT, u"Cut the selection and put it on the Clipboard\nCut"},
    {ID_EDIT_COPY, u"Copy the selection and put it on the Clipboard\nCopy"},
    {ID_EDIT_PASTE, u"Insert Clipboard contents\nPaste"},
    {ID_VIEW_TOOLBAR, u"Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, u"Show or hide the status bar\nToggle StatusBar"},
    {ID_APP_ABOUT, u"Display program information, version number and copyright\nAbout"},
    {IDS_WINDOW_SIZE, u"Change the window size"},
    {IDS_WINDOW_MOVE, u"Change the window position"},
    {IDS_WINDOW_MINIMIZE, u"Reduce the window to an icon"},
    {IDS_WINDOW_MAXIMIZE, u"Enlarge the window to full size"},
    {IDS_WINDOW_CLOSE, u"Close the active window and prompts to save the documents"},
    {IDS_WINDOW_RESTORE, u"Restore the window to normal size"},
};

} // namespace

const MenuTemplate& EditorMenu() { return Menu; }

AcceleratorTable EditorAccelerators() { return Accelerators; }

const ToolbarTemplate& EditorToolbar() { return Toolbar; }

std::u16string_view EditorString(UINT id) {
    for (const auto& entry : Strings) {
        if (entry.id == id) {
            return entry.text;
        }
    }
    return {};
}
