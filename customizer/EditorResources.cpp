/*
 * Holds the editor's menus, keys, toolbar, strings, dialogs and pictures as tables and builder
 * functions, and registers them under the ids that the windows load them by. Registration has to
 * run before the frame is created, because the frame and its form find everything through those
 * ids. The form's template shares its id and row constants with EditorForm, so the controls made
 * here are the ones the form later looks up. The accessors at the end give direct access to the
 * same tables that were registered.
 */
#include "customizer/EditorResources.h"

#include "customizer/EditorForm.h"
#include "customizer/EditorPictureData.h"
#include "platform/drawing/BitmapResources.h"
#include "platform/editor/EditControl.h"
#include "platform/editor/FrameResources.h"
#include "platform/editor/StandardCommands.h"
#include "platform/resources/ResourceTable.h"
#include "platform/windows/controls/DialogTemplate.h"
#include "platform/windows/core/state/Messages.h"
#include "platform/windows/core/state/Styles.h"
#include "texts/LanguagePack.h"

#include <array>
#include <iterator>
#include <string>
#include <vector>

namespace {

// An id of 0 makes a separator. The key named after the tab is only text; the keys that work come
// from Accelerators, so the two have to be changed together.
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

// Cut, copy and paste are missing on purpose of function: the edit control with the focus handles
// Ctrl+X, Ctrl+C and Ctrl+V itself.
constexpr ACCEL Accelerators[] = {
    {FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
    {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
    {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE},
};

// Each 0 is a gap between groups, which leaves seven buttons.
constexpr WORD ToolbarCommands[] = {
    ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
    0,           ID_APP_ABOUT,
};

constexpr ToolbarTemplate Toolbar{16, 15, ToolbarCommands};

// The views point at string literals, which live as long as the program, so EditorString can
// return them without a copy.
struct StringEntry {
    UINT id;
    std::u16string_view text;
};

// A command's string has its long description before the newline and its short name after it. Its
// id is the command's own id, so a new command needs an entry here under the same number.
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

// Rows of label and field, label first; the form moves them to their pixel places itself.
DialogTemplate FormDialog() {
    // The order must follow PackKeys, as the form pairs row and key by index alone. One label too
    // many does not compile; one too few leaves the last row's label empty.
    static constexpr std::array<std::u16string_view, PackKeyCount> Labels{
        u"Velk Zobrel", u"Start",    u"Cancel", u"Pause", u"Continue", u"Grid",
        u"Sound",       u"ShowNext", u"Score",  u"Next",  u"Error",
    };
    DialogTemplate dialog;
    // A child style without caption, since the form lives inside the frame; the two scroll styles
    // give it the bars that EditorForm drives.
    dialog.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL |
                   WS_HSCROLL | DS_SETFONT;
    dialog.exStyle = WS_EX_CLIENTEDGE;
    dialog.cx = 343;
    dialog.cy = 220;
    dialog.fontName = u"MS Shell Dlg";
    dialog.pointSize = 10;
    for (int row = 0; row < EditorForm::RowCount; ++row) {
        // In dialog units, row 10 lies 190 down: its label starts at 196, and its field runs from
        // 195 to 207, inside the dialog's height of 220.
        const auto y = static_cast<short>(19 * row);
        DialogItemTemplate label;
        label.className = u"STATIC";
        // The ids run from 1101 to 1111 for labels and from 1201 to 1211 for fields. EditorForm
        // finds the controls by the same sums, and its focus notification covers exactly the field
        // range.
        label.id = EditorForm::FirstLabelId + row;
        label.style = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_RIGHT;
        label.text = std::u16string(Labels[static_cast<std::size_t>(row)]);
        label.x = 7;
        label.y = static_cast<short>(6 + y);
        label.cx = 47;
        label.cy = 8;
        dialog.items.push_back(label);

        DialogItemTemplate field;
        field.className = u"EDIT";
        field.id = EditorForm::FirstFieldId + row;
        // Only the fields are tab stops, so Tab goes from field to field in the order they are
        // added here.
        field.style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
        field.x = 76;
        field.y = static_cast<short>(5 + y);
        field.cx = 243;
        field.cy = 12;
        dialog.items.push_back(field);
    }
    return dialog;
}

// Shares its name with the class that runs the box, but only describes the box's contents.
DialogTemplate AboutDialog() {
    DialogTemplate dialog;
    // The system menu's close button sends IDCANCEL, which the dialog class handles like OK
    // although the template has no Cancel button.
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    dialog.cx = 187;
    dialog.cy = 102;
    dialog.caption = u"About";
    dialog.fontName = u"MS Sans Serif";
    dialog.pointSize = 8;
    // Each row: class, id, style, extended style, text, image, x, y, width, height.
    dialog.items = {
        {u"BUTTON", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, u"OK", 0, 130,
         81, 50, 14},
        // Both lines of text wrap in the desktop's fonts, into five lines in all: the text takes
        // the group box's width below the icon and room for five and a half lines, so that it
        // shows whole also in fonts whose text runs wider than their average letter (the
        // Korean desktop's, for one).
        {u"STATIC", -1, WS_CHILD | WS_VISIBLE | SS_CENTER, 0,
         u"ZobrelCustomizer Application v1.0\n\n(c) Copyright 2026 the Velk Zobrel developers", 0,
         10, 49, 109, 44},
        {u"STATIC", -1, WS_CHILD | WS_VISIBLE | SS_ICON, 0, u"", IDR_MAINFRAME, 55, 26, 20, 20},
        {u"BUTTON", -1, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, u"", 0, 7, 7, 115, 88},
        {u"STATIC", -1, WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, u"", IDB_ABOUT, 130, 7, 50, 48},
    };
    return dialog;
}

// The toolbar strip's ground: the toolbar shows its own background through this colour. The
// drawings' own pixels of that grey are drawn one step darker, so that they stay visible.
constexpr std::uint32_t ToolbarGround = 0xC0C0C0;
// The replacement must differ from ToolbarGround, or drawn pixels would vanish with the
// background.
constexpr std::uint32_t ToolbarGroundInDrawing = 0xBFBFBF;

Bitmap ToolbarStrip() {
    const pictures::Image strip = EditorPicture(IDR_MAINFRAME, 0);
    Bitmap bitmap = ToBitmap(strip, false);
    // One index serves both arrays, which relies on ToBitmap keeping the image's size and pixel
    // order.
    for (std::size_t i = 0; i < strip.argb.size(); ++i) {
        // The top byte is the alpha. Only fully transparent pixels become ground; one with an
        // alpha of 1 counts as drawn. The test looks at the source image because the bitmap is
        // made without alpha.
        if (strip.argb[i] >> 24 == 0) {
            bitmap.pixels[i] = ToolbarGround;
        } else if (bitmap.pixels[i] == ToolbarGround) {
            bitmap.pixels[i] = ToolbarGroundInDrawing;
        }
    }
    return bitmap;
}

void RegisterPictures() {
    // The function is handed over, not a finished bitmap.
    RegisterBitmapResource(IDR_MAINFRAME, ToolbarStrip);
    RegisterBitmapResource(IDB_ABOUT, [] { return ToBitmap(EditorPicture(IDB_ABOUT, 0), false); });
    // The windows take the icon at 32 and 16 pixels, each drawn when something first shows it;
    // the desktop's larger sizes are installed as icon files.
    RegisterIconResource(
        IDR_MAINFRAME,
        std::vector<int>(std::begin(EditorWindowIconSizes), std::end(EditorWindowIconSizes)),
        [](int size) { return ToBitmap(EditorPicture(IDR_MAINFRAME, size), true); },
        IconAlpha::InTopByte);
}

} // namespace

// Call this before any editor window is created.
void RegisterEditorResources() {
    RegisterPictures();
    for (const auto& entry : Strings) {
        RegisterStringResource(entry.id, std::u16string(entry.text));
    }
    // One id serves the bitmap, icon, menu, accelerators and toolbar; each kind is registered and
    // looked up through its own functions, so they do not collide.
    RegisterMenuResource(IDR_MAINFRAME, Menu);
    RegisterAcceleratorResource(IDR_MAINFRAME, Accelerators);
    RegisterToolbarResource(IDR_MAINFRAME, Toolbar);
    // The dialog templates are built right here, unlike the pictures, which are registered as
    // functions.
    RegisterDialogResource(IDD_ABOUTBOX, AboutDialog());
    RegisterDialogResource(IDD_FORM, FormDialog());
}

const MenuTemplate& EditorMenu() {
    return Menu;
}

AcceleratorTable EditorAccelerators() {
    return Accelerators;
}

const ToolbarTemplate& EditorToolbar() {
    return Toolbar;
}

// Returns the whole entry, newline included; an unknown id gives an empty view.
std::u16string_view EditorString(UINT id) {
    for (const auto& entry : Strings) {
        if (entry.id == id) {
            return entry.text;
        }
    }
    return {};
}
