/*
 * Builds the frame's bars as Qt widgets behind window handles and lays them out around the client
 * view. The menu bar and the toolbar are filled from registered templates, and choosing one of
 * their actions sends WM_COMMAND to the top-level window above the bar. Menu movements go there as
 * WM_MENUSELECT, which the frame's message handler turns into status bar prompts. The control
 * classes must be registered before a bar is created, and a template before the bar that is made
 * from it.
 */
#include "platform/editor/FrameWindow.h"

#include "platform/drawing/BitmapResources.h"
#include "platform/drawing/GdiHandles.h"
#include "platform/editor/DeferredIconStyle.h"
#include "platform/editor/EditorControls.h"
#include "platform/editor/FrameResources.h"
#include "platform/editor/PixelIcon.h"
#include "platform/resources/ResourceTable.h"
#include "platform/windows/controls/StatusBar.h"
#include "platform/windows/core/loop/MessageLoop.h"
#include "platform/windows/operations/ControlClass.h"
#include "platform/windows/operations/WindowOperations.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>
#include <vector>

namespace {

// The action property that holds a command's number. Separators and pop-up titles carry none,
// which is how the menu handlers tell them from commands.
constexpr const char* CommandProperty = "zobrelCommand";

// Climbs to the first window without WS_CHILD. A bar may sit inside the rebar, so its direct
// parent need not be the frame that handles commands.
HWND TopLevelOf(HWND hwnd) {
    while (hwnd != nullptr && (static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & WS_CHILD)) {
        hwnd = GetParent(hwnd);
    }
    return hwnd;
}

// An item's text names its key after a tab ("&Save\tCtrl+S"). Where the toolkit reads that key
// back as the same text, it becomes the action's shortcut: the item looks the same, and screen
// readers then hear "Save" with its key "Ctrl+S" instead of one name holding both. The shortcut
// acts only while the menu bar itself has the keyboard, where it chooses the item as the menu
// would; everywhere else the frame's accelerators handle the key as before.
void SetItemText(QAction& action, const QString& text) {
    const qsizetype tab = text.indexOf(u'\t');
    if (tab >= 0) {
        const QString keyText = text.mid(tab + 1);
        const QKeySequence key(keyText, QKeySequence::PortableText);
        // A count of 1 rules out empty text and sequences of several strokes. Where the native
        // text is spelt differently, the label keeps its tab and key text whole.
        if (key.count() == 1 && key.toString(QKeySequence::NativeText) == keyText) {
            action.setText(text.left(tab));
            action.setShortcutContext(Qt::WidgetShortcut);
            action.setShortcut(key);
            return;
        }
    }
    action.setText(text);
}

std::u16string StringResource(UINT id) {
    char16_t buffer[512] = {};
    const int count = LoadStringW(nullptr, id, buffer, 512);
    // The length comes from the returned count, not from a terminator; a count of zero or below
    // gives empty text.
    return {buffer, static_cast<std::size_t>(count > 0 ? count : 0)};
}

// The part of a command's string before the line break (the prompt) or after it (the tooltip).
std::u16string StringPart(UINT id, bool tooltip) {
    // "Save the file\nSave" gives the prompt "Save the file" and the tooltip "Save". Without a
    // line break the whole text is the prompt and the tooltip is empty.
    const std::u16string text = StringResource(id);
    const auto lineBreak = text.find(u'\n');
    if (lineBreak == std::u16string::npos) {
        return tooltip ? std::u16string() : text;
    }
    return tooltip ? text.substr(lineBreak + 1) : text.substr(0, lineBreak);
}

// The images of a toolbar resource by command, cut from its bitmap strip left to right.
std::map<WORD, QIcon> ToolbarIcons(int toolbarId) {
    std::map<WORD, QIcon> icons;
    const ToolbarTemplate* toolbar = FindToolbarResource(toolbarId);
    if (toolbar == nullptr) {
        return icons;
    }
    // The strip is looked up under the same id as the toolbar's template.
    BitmapHandle strip(LoadBitmapW(nullptr, toolbarId));
    const Bitmap* bitmap = strip.Get();
    // The loop below indexes the pixels by width and height, so a buffer too short for them would
    // be read past its end. Such a strip gives no icons.
    if (bitmap == nullptr || bitmap->width <= 0 || bitmap->height <= 0 ||
        bitmap->pixels.size() <
            static_cast<std::size_t>(bitmap->width) * static_cast<std::size_t>(bitmap->height)) {
        return icons;
    }
    QImage image(bitmap->width, bitmap->height, QImage::Format_ARGB32);
    // The strip's button-face grey is the background that the button shows through.
    constexpr std::uint32_t Background = 0xC0C0C0;
    for (int y = 0; y < bitmap->height; ++y) {
        for (int x = 0; x < bitmap->width; ++x) {
            // The top byte of a pixel means nothing here, so it is masked off before the
            // comparison and the alpha is set anew: 0 for the background colour, wherever it
            // occurs in the picture, and 0xFF for the rest.
            const std::uint32_t pixel =
                bitmap->pixels[static_cast<std::size_t>(y) * bitmap->width + x] & 0xFFFFFF;
            image.setPixel(x, y, pixel == Background ? 0u : (0xFF000000u | pixel));
        }
    }
    // Counts images, not entries, as separators take no room in the strip: commands {10, 0, 11}
    // with buttons 16 wide use the pixels from 0 and from 16.
    int index = 0;
    for (WORD command : toolbar->commands) {
        if (command == 0) {
            continue;
        }
        const int left = index * toolbar->buttonWidth;
        ++index;
        // Only whole images are cut: a strip 40 wide with buttons 16 wide serves two commands, and
        // the third would end at 48. The commands left over get no icon.
        if (left + toolbar->buttonWidth > image.width()) {
            break;
        }
        // A command listed twice keeps its first image, though the second still uses up a place in
        // the strip.
        icons.emplace(command,
                      PixelIcon(image.copy(left, 0, toolbar->buttonWidth, toolbar->buttonHeight)));
    }
    return icons;
}

// The menu bar. It reports choices as WM_COMMAND, and the opening, hovering and closing of its
// pop-ups as WM_MENUSELECT.
class CommandBarWidget : public QMenuBar {
public:
    CommandBarWidget(WindowObject& window, QWidget* parent)
        : QMenuBar(parent), owner(window.handle) {
        // A menu bar that the platform shows elsewhere would take no room in the rebar, so it is
        // kept inside the window.
        setNativeMenuBar(false);
        // QMenuBar::triggered also reports the items of the bar's pop-ups, so this one connection
        // serves them all.
        connect(this, &QMenuBar::triggered, this, [this](QAction* action) {
            const QVariant command = action->property(CommandProperty);
            if (command.isValid()) {
                // The high word 0 marks a menu choice, where TranslateAcceleratorW sends 1 for a
                // key.
                SendMessageW(TopLevelOf(owner), WM_COMMAND,
                             MAKEWPARAM(static_cast<WORD>(command.toUInt()), 0), 0);
            }
        });
    }

    // Adds to what the bar already holds, so it is meant to run once, as the fill step of
    // CreateCommandBar.
    void Build(const MenuTemplate& menu, const std::map<WORD, QIcon>& icons) {
        WORD popupIndex = 0;
        for (const MenuPopupTemplate& popupTemplate : menu.popups) {
            QMenu* popup = addMenu(ToQString(std::u16string(popupTemplate.text)));
            // A separator is drawn where the menu has one, at its top too.
            popup->setSeparatorsCollapsible(false);
            // For a pop-up, WM_MENUSELECT carries this position instead of a command, and MF_POPUP
            // tells the receiver which of the two it got.
            const WORD index = popupIndex++;
            for (const MenuItemTemplate& item : popupTemplate.items) {
                if (item.command == 0) {
                    popup->addSeparator();
                    continue;
                }
                QAction* action = popup->addAction(QString());
                SetItemText(*action, ToQString(std::u16string(item.text)));
                action->setProperty(CommandProperty, static_cast<uint>(item.command));
                if (const auto icon = icons.find(item.command); icon != icons.end()) {
                    action->setIcon(icon->second);
                }
            }
            connect(popup, &QMenu::aboutToShow, this,
                    [this, index] { Select(MAKEWPARAM(index, MF_POPUP | MF_HILITE), 1); });
            connect(popup, &QMenu::hovered, this, [this](QAction* action) {
                const QVariant command = action->property(CommandProperty);
                if (command.isValid()) {
                    Select(MAKEWPARAM(static_cast<WORD>(command.toUInt()), MF_HILITE), 1);
                }
            });
            connect(popup, &QMenu::aboutToHide, this, [this] {
                // Moving from one pop-up to the next hides one and shows the other: the menu
                // has closed only when none is open once the events have settled.
                QTimer::singleShot(0, this, [this] {
                    // Several pop-ups hiding in a row queue several of these checks. Clearing
                    // `open` lets only the first one that finds the menu closed send the message.
                    if (open && !AnyPopupVisible()) {
                        open = false;
                        SendMessageW(TopLevelOf(owner), WM_MENUSELECT, MAKEWPARAM(0, MENU_CLOSED),
                                     0);
                    }
                });
            });
        }
    }

    // Looks one level deep, which is enough because Build makes no nested menus. A command that
    // stands in several pop-ups gives all of its actions. Separators read as 0 here, so 0 is no
    // usable command.
    QList<QAction*> CommandActions(WORD command) const {
        QList<QAction*> found;
        for (QAction* title : actions()) {
            if (title->menu() == nullptr) {
                continue;
            }
            for (QAction* action : title->menu()->actions()) {
                if (action->property(CommandProperty).toUInt() == command) {
                    found << action;
                }
            }
        }
        return found;
    }

private:
    // Marks the menu as open, without which the delayed check in Build would not report its
    // closing. Callers pass a nonzero lParam, because the frame takes 0 together with MENU_CLOSED
    // as the closing.
    void Select(WPARAM wParam, LPARAM lParam) {
        open = true;
        SendMessageW(TopLevelOf(owner), WM_MENUSELECT, wParam, lParam);
    }

    bool AnyPopupVisible() const {
        for (QAction* title : actions()) {
            if (title->menu() != nullptr && title->menu()->isVisible()) {
                return true;
            }
        }
        return false;
    }

    HWND owner;
    // True from the first selection reported until the closing is.
    bool open = false;
};

class ToolbarWidget : public QToolBar {
public:
    ToolbarWidget(WindowObject& window, QWidget* parent) : QToolBar(parent), owner(window.handle) {
        setMovable(false);
        setFloatable(false);
        // A click on the bar must not take the keyboard from the window that has it, such as an
        // edit field the command is to act on.
        setFocusPolicy(Qt::NoFocus);
        setToolButtonStyle(Qt::ToolButtonIconOnly);
    }

    void Build(const ToolbarTemplate& toolbar, const std::map<WORD, QIcon>& icons, bool tooltips) {
        setIconSize(QSize(toolbar.buttonWidth, toolbar.buttonHeight));
        for (WORD command : toolbar.commands) {
            if (command == 0) {
                addSeparator();
                continue;
            }
            // The tooltip half of the command's string also becomes the action's text, which a
            // button with an icon does not draw.
            const std::u16string tip = StringPart(command, true);
            QAction* action = addAction(ToQString(tip));
            action->setProperty(CommandProperty, static_cast<uint>(command));
            if (const auto icon = icons.find(command); icon != icons.end()) {
                action->setIcon(icon->second);
            }
            action->setToolTip(tooltips ? ToQString(tip) : QString());
            connect(action, &QAction::triggered, this, [this, command] {
                SendMessageW(TopLevelOf(owner), WM_COMMAND, MAKEWPARAM(command, 0), 0);
            });
            // Each button is a widget with a focus policy of its own, which the bar's setting does
            // not reach.
            if (QWidget* button = widgetForAction(action); button != nullptr) {
                button->setFocusPolicy(Qt::NoFocus);
            }
        }
    }

private:
    HWND owner;
};

// Stacks bars in rows, in the order they are added, and finds them again by band id.
class ReBarWidget : public QWidget {
public:
    explicit ReBarWidget(QWidget* parent) : QWidget(parent), rows(new QVBoxLayout(this)) {
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
    }

    bool Add(HWND child, UINT bandId) {
        WindowObject* window = LiveWindow(child);
        // The bar must have been created with the rebar as its parent. The layout would otherwise
        // pull a foreign widget out of its own window.
        if (window == nullptr || !window->widget || window->widget->parentWidget() != this) {
            return false;
        }
        rows->addWidget(window->widget);
        bands.push_back({bandId, child});
        return true;
    }

    HWND Band(UINT bandId) const {
        // When an id was added twice, the first band with it is found.
        for (const auto& band : bands) {
            if (band.id == bandId) {
                return band.child;
            }
        }
        return nullptr;
    }

    int Height() const {
        // Qt brings a layout up to date later, through events. Activating it here makes the hint
        // count a band that was added, shown or hidden just before; hidden bands take no height.
        rows->activate();
        return rows->sizeHint().height();
    }

private:
    struct BandEntry {
        UINT id;
        HWND child;
    };
    QVBoxLayout* rows; // owned by this widget
    std::vector<BandEntry> bands;
};

// Null for a handle without a live window as well as for a window of another kind, so callers have
// one result to check.
template <typename Widget> Widget* WidgetOf(HWND hwnd) {
    WindowObject* window = LiveWindow(hwnd);
    return window != nullptr ? dynamic_cast<Widget*>(window->widget.data()) : nullptr;
}

// The bars' behaviour is in their widgets, so their windows add nothing to the default handling of
// messages.
LRESULT ControlDefault(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A bar is as high as its contents from the start, as the frame measures it before any layout.
void TakeNaturalSize(HWND bar, QWidget& widget) {
    const QSize size = widget.sizeHint();
    MoveWindow(bar, 0, 0, size.width(), size.height(), FALSE);
}

// Creates a bar window of the given class, fills its widget and gives it the widget's natural
// size; a window whose widget did not come up is destroyed again.
template <typename Widget, typename Fill>
HWND CreateBar(const char16_t* className, HWND parent, DWORD style, UINT id, Fill fill) {
    HWND bar = CreateWindowExW(0, className, u"", style | WS_CHILD, 0, 0, 0, 0, parent, id, nullptr,
                               nullptr);
    auto* widget = WidgetOf<Widget>(bar);
    if (widget == nullptr) {
        DestroyWindow(bar);
        return nullptr;
    }
    // Filling comes before sizing, because the natural size is worked out from the contents.
    fill(*widget);
    TakeNaturalSize(bar, *widget);
    return bar;
}

constexpr char16_t CommandBarClass[] = u"ZobrelCommandBar";
constexpr char16_t ToolbarClass[] = u"ToolbarWindow32";
constexpr char16_t ReBarClass[] = u"ReBarWindow32";

} // namespace

void RegisterFrameControlClasses() {
    // Each widget is owned by its parent widget.
    RegisterControlClass(CommandBarClass, {[](WindowObject& window, QWidget* parent) -> QWidget* {
                                               // The style must be in place before the menu bar
                                               // exists, so that the overflow button gets the
                                               // deferred icon from the start.
                                               DeferMenuBarOverflowIcon();
                                               return new CommandBarWidget(window, parent);
                                           },
                                           ControlDefault});
    RegisterControlClass(ToolbarClass, {[](WindowObject& window, QWidget* parent) -> QWidget* {
                                            return new ToolbarWidget(window, parent);
                                        },
                                        ControlDefault});
    RegisterControlClass(ReBarClass, {[](WindowObject&, QWidget* parent) -> QWidget* {
                                          return new ReBarWidget(parent);
                                      },
                                      ControlDefault});
}

// Items take their images from the toolbar `imageToolbarId`, matched by command; 0 means a menu
// without images. Returns null when no menu is registered under `menuId` or the widget does not
// come up.
HWND CreateCommandBar(HWND parent, DWORD style, int menuId, int imageToolbarId, UINT id) {
    const MenuTemplate* menu = FindMenuResource(menuId);
    if (menu == nullptr) {
        return nullptr;
    }
    return CreateBar<CommandBarWidget>(CommandBarClass, parent, style, id, [&](auto& widget) {
        widget.Build(*menu,
                     imageToolbarId != 0 ? ToolbarIcons(imageToolbarId) : std::map<WORD, QIcon>{});
    });
}

BOOL CheckCommandBarItem(HWND commandBar, WORD command, BOOL checked) {
    auto* widget = WidgetOf<CommandBarWidget>(commandBar);
    if (widget == nullptr) {
        return FALSE;
    }
    const QList<QAction*> actions = widget->CommandActions(command);
    for (QAction* action : actions) {
        // Setting the mark from code does not emit QAction::triggered, so no WM_COMMAND results.
        // Once checkable, an item also flips its own mark when the user chooses it, so the
        // command's handler has to set the state it wants shown.
        action->setCheckable(true);
        action->setChecked(checked != FALSE);
    }
    // FALSE tells the caller that the menu has no item with this command.
    return actions.isEmpty() ? FALSE : TRUE;
}

BOOL IsCommandBarItemChecked(HWND commandBar, WORD command) {
    auto* widget = WidgetOf<CommandBarWidget>(commandBar);
    if (widget == nullptr) {
        return FALSE;
    }
    for (QAction* action : widget->CommandActions(command)) {
        if (action->isChecked()) {
            return TRUE;
        }
    }
    return FALSE;
}

HWND CreateToolbar(HWND parent, DWORD style, int toolbarId, UINT id) {
    const ToolbarTemplate* toolbar = FindToolbarResource(toolbarId);
    if (toolbar == nullptr) {
        return nullptr;
    }
    // ToolbarIcons gives an empty map when the strip cannot be used; the bar is still made, with
    // its buttons lacking images.
    return CreateBar<ToolbarWidget>(ToolbarClass, parent, style, id, [&](auto& widget) {
        widget.Build(*toolbar, ToolbarIcons(toolbarId), (style & TBSTYLE_TOOLTIPS) != 0);
    });
}

// Starts without a size, as it has no bands yet. UpdateLayout later gives it the frame's width and
// the height of its rows.
HWND CreateReBar(HWND parent, DWORD style, UINT id) {
    return CreateWindowExW(0, ReBarClass, u"", style | WS_CHILD, 0, 0, 0, 0, parent, id, nullptr,
                           nullptr);
}

BOOL AddReBarBand(HWND rebar, HWND child, UINT bandId) {
    auto* widget = WidgetOf<ReBarWidget>(rebar);
    return widget != nullptr && widget->Add(child, bandId) ? TRUE : FALSE;
}

BOOL ShowReBarBand(HWND rebar, UINT bandId, BOOL show) {
    auto* widget = WidgetOf<ReBarWidget>(rebar);
    HWND band = widget != nullptr ? widget->Band(bandId) : nullptr;
    if (band == nullptr) {
        return FALSE;
    }
    // This changes what ReBarHeight returns, but nothing here moves the other windows: the frame
    // has to run UpdateLayout to give up or take back the room.
    ShowWindow(band, show ? SW_SHOW : SW_HIDE);
    return TRUE;
}

int ReBarHeight(HWND rebar) {
    auto* widget = WidgetOf<ReBarWidget>(rebar);
    return widget != nullptr ? widget->Height() : 0;
}

// The rebar takes the top at its natural height, the status bar the bottom, and the client view
// the rest. A client area 600 high with a rebar of 50 and a status bar of 20 leaves the view 530,
// starting at 50.
void FrameWindowImpl::UpdateLayout() {
    RECT client{};
    if (!GetClientRect(hwnd, &client)) {
        return;
    }
    const int width = client.right - client.left;
    int top = 0;
    int bottom = client.bottom - client.top;
    if (reBar != nullptr) {
        const int height = ReBarHeight(reBar);
        MoveWindow(reBar, 0, 0, width, height, TRUE);
        top = height;
    }
    // The bar's own visibility: before the frame is first shown no window counts as visible.
    if (statusBar != nullptr &&
        (static_cast<DWORD>(GetWindowLongW(statusBar, GWL_STYLE)) & WS_VISIBLE)) {
        // The status bar has to receive the new size before its rectangle is read, as its height
        // is taken from the result.
        SendMessageW(statusBar, WM_SIZE, 0,
                     MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(bottom)));
        RECT status{};
        GetWindowRect(statusBar, &status);
        // GetWindowRect answers in screen coordinates, so only the difference of the edges is of
        // use here.
        bottom -= status.bottom - status.top;
    }
    if (clientView != nullptr) {
        // A frame lower than its bars gives the view a height of 0, not a negative one.
        MoveWindow(clientView, 0, top, width, std::max(0, bottom - top), TRUE);
    }
}

// `handled` tells the caller whether the result counts; when it comes back false, the message
// still needs its further handling.
LRESULT FrameWindowImpl::ProcessFrameMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                             bool& handled) {
    handled = true;
    switch (message) {
    case WM_SIZE:
        UpdateLayout();
        return 0;
    case WM_MENUSELECT: {
        if (statusBar == nullptr) {
            return 0;
        }
        const WORD flags = HIWORD(wParam);
        if (flags == MENU_CLOSED && lParam == 0) {
            // Leaving simple mode brings back the parts that the prompt covered while the menu was
            // open.
            SendMessageW(statusBar, SB_SIMPLE, FALSE, 0);
            return 0;
        }
        // For a pop-up's title the low word is a position, which must not be looked up as a string
        // id, so the prompt is blank.
        const std::u16string prompt =
            (flags & MF_POPUP) != 0 ? std::u16string() : StringPart(LOWORD(wParam), false);
        SendMessageW(statusBar, SB_SIMPLE, TRUE, 0);
        // The pointer is good only during this call, as `prompt` ends with the block.
        SendMessageW(statusBar, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(prompt.c_str()));
        return 0;
    }
    case WM_DESTROY:
        // The frame's end also ends the message loop. The message still counts as not handled, so
        // that the caller goes on with its own handling of it.
        PostQuitMessage(0);
        handled = false;
        return 0;
    default:
        handled = false;
        return 0;
    }
}
