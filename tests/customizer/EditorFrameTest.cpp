/*
 * Tests the editor's main window from outside: its menu bar, toolbar, status bar and form, and the
 * About box. The tests send Qt input or window messages to the frame that EditorFixture provides,
 * then read the result from widgets, the clipboard or the saved pack file. Image checks go through
 * ExpectShowsDrawing, which compares shown pixels with freshly drawn resources. The About box is
 * answered while it is open, so an AboutBoxWatcher has to exist before the input that opens the
 * box; its timer inspects the box, stores a Sighting and closes it, and the test examines the
 * sightings afterwards.
 */
#include "customizer/resources/EditorAboutPicture.h"
#include "customizer/resources/EditorIcon.h"
#include "customizer/resources/ToolbarImages.h"
#include "platform/editor/FrameWindow.h"
#include "platform/editor/StandardCommands.h"
#include "platform/windows/controls/Dialog.h"
#include "platform/windows/core/objects/WindowObject.h"
#include "platform/windows/operations/WindowOperations.h"
#include "tests/customizer/EditorFixture.h"
#include "tests/platform/support/BackingImage.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>

namespace {

// Types as the desktop delivers keys: to the window, which hands them to its focus.
void TypeInto(QWindow* window, const char* text) {
    for (const char* c = text; *c != 0; ++c) {
        // Sent to the window rather than to a widget, so a test using this also shows which field
        // holds the focus.
        QTest::keyClick(window, *c);
    }
}

class EditorFrameTest : public EditorFixture {
protected:
    // What the status bar shows: its simple text, else its part's text.
    QString ShownStatus() const {
        auto* bar = qobject_cast<QStatusBar*>(Widget(frame->StatusBar()));
        if (!bar->currentMessage().isEmpty()) {
            return bar->currentMessage();
        }
        const auto* part = bar->findChild<QLabel*>(QStringLiteral("part0"));
        // isVisibleTo asks whether the part itself is hidden, whatever the state of the bar's
        // window. A hidden part counts as showing nothing.
        return part->isVisibleTo(bar) ? part->text() : QString();
    }
};

// Finds the action for a command by looking through the menus directly under the titles; submenus
// are not entered, and every title needs a menu. An action without the property reads as 0, so it
// cannot match a nonzero command. The result is null when nothing matches.
QAction* MenuAction(QWidget* commandBar, WORD command) {
    for (QAction* title : static_cast<QMenuBar*>(commandBar)->actions()) {
        for (QAction* action : title->menu()->actions()) {
            if (action->property("zobrelCommand").toUInt() == command) {
                return action;
            }
        }
    }
    return nullptr;
}

TEST_F(EditorFrameTest, StartsWithTheDefaultPackBarsAndCheckMarks) {
    EXPECT_EQ(Title(), u"Velk Zobrel Customizer 1.0 - VelkZobrel.ini");
    EXPECT_TRUE(Widget(frame->CommandBar())->isVisible());
    EXPECT_TRUE(Widget(frame->Toolbar())->isVisible());
    EXPECT_TRUE(Widget(frame->StatusBar())->isVisible());
    EXPECT_TRUE(IsCommandBarItemChecked(frame->CommandBar(), ID_VIEW_TOOLBAR));
    EXPECT_TRUE(IsCommandBarItemChecked(frame->CommandBar(), ID_VIEW_STATUS_BAR));
    EXPECT_EQ(StatusText(), u"Ready");
    for (int row = 0; row < EditorForm::RowCount; ++row) {
        EXPECT_TRUE(FieldEdit(row)->text().isEmpty());
    }
    EXPECT_EQ(frame->Form().ActiveField(), frame->Form().Field(0));
    // The keyboard focus can arrive after the window is shown, so this waits up to 500
    // milliseconds, whereas the form's active field is expected at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return FieldEdit(0)->hasFocus(); }, 500));
}

// The frame is sized from the bars' real heights: the form fits without scroll bars at once, not
// only after a later layout.
TEST_F(EditorFrameTest, TheFirstWindowFitsTheFormWithoutScrollBars) {
    QWidget* form = Widget(frame->ClientView());
    for (QScrollBar* bar : form->findChildren<QScrollBar*>()) {
        EXPECT_FALSE(bar->isVisible()) << bar->orientation();
    }
    EXPECT_EQ(frame->Form().ScrollRangeX(), 0);
    EXPECT_EQ(frame->Form().ScrollRangeY(), 0);
    RECT client{};
    GetClientRect(frame->ClientView(), &client);
    EXPECT_GE(client.right, EditorForm::ContentWidth);
    EXPECT_GE(client.bottom, EditorForm::ContentHeight);
    // 490 pixels of client width: the form's width less its sunken edge.
    EXPECT_EQ(client.right, 490 - 4);
}

TEST_F(EditorFrameTest, ViewTogglesHideAndShowTheBarsAndTheFormFollows) {
    QWidget* form = Widget(frame->ClientView());
    QWidget* toolbar = Widget(frame->Toolbar());
    // The geometry with both bars shown is the reference: hiding a bar and showing it again must
    // bring the form back to exactly this rectangle.
    const QRect start = form->geometry();

    // SendMessageW returns after the command is handled, and the checks follow without pumping
    // events, so the new layout has to be in place by then.
    SendMessageW(frame->hwnd, WM_COMMAND, ID_VIEW_TOOLBAR, 0);
    EXPECT_FALSE(toolbar->isVisible());
    EXPECT_TRUE(Widget(frame->CommandBar())->isVisible());
    EXPECT_FALSE(IsCommandBarItemChecked(frame->CommandBar(), ID_VIEW_TOOLBAR));
    EXPECT_LT(form->geometry().top(), start.top());
    EXPECT_GT(form->geometry().height(), start.height());

    SendMessageW(frame->hwnd, WM_COMMAND, ID_VIEW_TOOLBAR, 0);
    EXPECT_TRUE(toolbar->isVisible());
    EXPECT_TRUE(IsCommandBarItemChecked(frame->CommandBar(), ID_VIEW_TOOLBAR));
    EXPECT_EQ(form->geometry(), start);

    SendMessageW(frame->hwnd, WM_COMMAND, ID_VIEW_STATUS_BAR, 0);
    EXPECT_FALSE(Widget(frame->StatusBar())->isVisible());
    EXPECT_FALSE(IsCommandBarItemChecked(frame->CommandBar(), ID_VIEW_STATUS_BAR));
    EXPECT_GT(form->geometry().height(), start.height());

    SendMessageW(frame->hwnd, WM_COMMAND, ID_VIEW_STATUS_BAR, 0);
    EXPECT_TRUE(Widget(frame->StatusBar())->isVisible());
    EXPECT_TRUE(IsCommandBarItemChecked(frame->CommandBar(), ID_VIEW_STATUS_BAR));
    EXPECT_EQ(form->geometry(), start);
}

TEST_F(EditorFrameTest, HighlightedMenuItemShowsItsPromptUntilTheMenuCloses) {
    auto* bar = static_cast<QMenuBar*>(Widget(frame->CommandBar()));
    QMenu* file = bar->actions().at(0)->menu();
    // Making the title active opens its menu with no item chosen yet, which is the state whose
    // prompt is empty.
    bar->setActiveAction(bar->actions().at(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }));
    EXPECT_EQ(StatusText(), u"");
    EXPECT_EQ(ShownStatus(), QString()) << "a highlighted pop-up title has an empty prompt";

    QAction* saveAs = MenuAction(bar, ID_FILE_SAVE_AS);
    QTest::mouseMove(file, file->actionGeometry(saveAs).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return file->activeAction() == saveAs; }));
    EXPECT_EQ(StatusText(), u"Save the active document with a new name");

    // The first Escape closes the menu; the second goes to the menu bar, which can still have its
    // title highlighted.
    QTest::keyClick(file, Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !file->isVisible(); }));
    Pump(50);
    EXPECT_EQ(StatusText(), u"Ready");
    EXPECT_EQ(ShownStatus(), QStringLiteral("Ready"));
}

TEST_F(EditorFrameTest, TheEditMenuBeginsWithItsSeparator) {
    auto* bar = static_cast<QMenuBar*>(Widget(frame->CommandBar()));
    QMenu* edit = bar->actions().at(1)->menu();
    bar->setActiveAction(bar->actions().at(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isVisible(); }));
    // QMenu by default collapses a separator at the start of a menu, so finding the action in the
    // list does not show that it is drawn. The height of its geometry does, and Cut must begin no
    // higher than its bottom edge.
    const QAction* separator = edit->actions().at(0);
    ASSERT_TRUE(separator->isSeparator());
    const QRect drawn = edit->actionGeometry(edit->actions().at(0));
    EXPECT_GT(drawn.height(), 0);
    EXPECT_GE(edit->actionGeometry(MenuAction(bar, ID_EDIT_CUT)).top(), drawn.bottom());
    QTest::keyClick(edit, Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !edit->isVisible(); }));
}

TEST_F(EditorFrameTest, MenuItemsReadTheirKeyApartFromTheirName) {
    auto* bar = static_cast<QMenuBar*>(Widget(frame->CommandBar()));
    QMenu* file = bar->actions().at(0)->menu();
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(file);
    ASSERT_NE(menu, nullptr);
    struct Item {
        WORD command;
        const char* name;
        const char* key;
    };
    for (const Item& item :
         {Item{ID_FILE_NEW, "New", "Ctrl+N"}, Item{ID_FILE_SAVE, "Save", "Ctrl+S"},
          Item{ID_FILE_SAVE_AS, "Save As...", ""}}) {
        SCOPED_TRACE(item.name);
        QAction* action = MenuAction(bar, item.command);
        // The menu's accessible children follow the order of its actions, separators included, so
        // the action's index also finds the child.
        const int index = static_cast<int>(file->actions().indexOf(action));
        ASSERT_GE(index, 0);
        QAccessibleInterface* read = menu->child(index);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->text(QAccessible::Name).toStdString(), item.name);
        // Save As has no shortcut, so only its name is checked. For the others the name must come
        // without the shortcut's text appended.
        if (*item.key != 0) {
            EXPECT_EQ(read->text(QAccessible::Accelerator).toStdString(), item.key);
        }
    }
}

// Counts the Ctrl+S presses that reach the focused widget: those are the ones the frame's
// accelerators see.
class CtrlSPresses : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // As a filter on the application this can see the same press at more than one object, such
        // as the window and then the focused widget. Comparing with the focus widget counts one
        // press once.
        if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            count += key->key() == Qt::Key_S && key->modifiers() == Qt::ControlModifier ? 1 : 0;
        }
        // False lets the event go on, so counting does not change what the press does.
        return false;
    }
};

TEST_F(EditorFrameTest, CtrlSSavesOnceWhileTheMenuBarHasTheKeyboard) {
    auto* bar = static_cast<QMenuBar*>(Widget(frame->CommandBar()));
    int chosen = 0;
    // Two routes can save: the menu's own shortcut, counted here, and the frame's accelerators,
    // counted by CtrlSPresses. A second save would write the same content again, so the file alone
    // could not show it.
    QObject::connect(bar, &QMenuBar::triggered, bar, [&](QAction* action) {
        chosen += action == MenuAction(bar, ID_FILE_SAVE) ? 1 : 0;
    });
    FieldEdit(1)->setFocus();
    QTest::keyClicks(FieldEdit(1), "Go");
    // Alt pressed and let go alone gives the menu bar the keyboard.
    QTest::keyClick(bar->window()->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
    Pump(20);
    ASSERT_TRUE(bar->hasFocus());
    CtrlSPresses presses;
    qApp->installEventFilter(&presses);
    QTest::keyClick(bar->window()->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    Pump(20);
    qApp->removeEventFilter(&presses);
    EXPECT_EQ(ReadFile(Path("VelkZobrel.ini")), "[VelkZobrel]\r\nSTART=Go\r\n");
    // Either route is accepted, 1 + 0 or 0 + 1. A sum of 2 means that both reacted to one press, 0
    // that neither did.
    EXPECT_EQ(chosen + presses.count, 1)
        << "the menu chose Save " << chosen << " times and the accelerators saw the key "
        << presses.count << " times";
}

TEST_F(EditorFrameTest, ToolbarButtonsCarryTooltipsAndNeverTakeTheFocus) {
    QToolButton* cut = ToolButton(ID_EDIT_CUT);
    ASSERT_NE(cut, nullptr);
    // Sending the help event directly asks for the tooltip at once, without waiting for a hovering
    // pointer.
    QHelpEvent help(QEvent::ToolTip, cut->rect().center(), cut->mapToGlobal(cut->rect().center()));
    QApplication::sendEvent(cut, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Cut"));
    // A button that took the focus on a click would take it from the field that the clipboard
    // commands act on.
    EXPECT_EQ(cut->focusPolicy(), Qt::NoFocus);

    // The fourth button after New, Open and Save, past the separator.
    const QList<QToolButton*> buttons = Widget(frame->Toolbar())->findChildren<QToolButton*>();
    QStringList tips;
    for (QToolButton* button : buttons) {
        // Tool buttons without an action of their own, such as the one QToolBar uses for overflow,
        // are left out, so the list holds just the commands in their order.
        if (button->defaultAction() != nullptr && !button->defaultAction()->isSeparator()) {
            tips << button->defaultAction()->toolTip();
        }
    }
    EXPECT_EQ(tips, (QStringList{"New", "Open", "Save", "Cut", "Copy", "Paste", "About"}));
}

// Opaque pixels match the drawing exactly and clear ones stay clear; the smoothed edges between
// them may round differently once premultiplied. A toolbar image shows its pixels of the strip's
// ground grey one step darker.
void ExpectShowsDrawing(const QImage& shown, const editor_resources::Image& drawing,
                        bool toolbarImage = false) {
    // Stops before the pixel loop if the sizes differ, since the loop reads both images by the
    // drawing's coordinates. An ASSERT leaves only this function; the calling test goes on.
    ASSERT_EQ(shown.size(), QSize(drawing.width, drawing.height));
    // Differences are counted and reported once, as a number, rather than as one failure per
    // pixel.
    int mismatches = 0;
    for (int y = 0; y < drawing.height; ++y) {
        for (int x = 0; x < drawing.width; ++x) {
            const std::uint32_t want = drawing.At(x, y);
            const QRgb got = shown.pixel(x, y);
            if (want >> 24 == 0xFF) {
                const QRgb shownAs = toolbarImage && want == 0xFFC0C0C0u ? 0xFFBFBFBFu : want;
                mismatches += got != shownAs ? 1 : 0;
            } else if (want >> 24 == 0) {
                mismatches += qAlpha(got) != 0 ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The toolbar's buttons and the strip image each shows.
const std::pair<WORD, editor_resources::ToolbarImage> StripButtons[] = {
    {ID_FILE_NEW, editor_resources::ToolbarImage::New},
    {ID_FILE_OPEN, editor_resources::ToolbarImage::Open},
    {ID_FILE_SAVE, editor_resources::ToolbarImage::Save},
    {ID_EDIT_CUT, editor_resources::ToolbarImage::Cut},
    {ID_EDIT_COPY, editor_resources::ToolbarImage::Copy},
    {ID_EDIT_PASTE, editor_resources::ToolbarImage::Paste},
    {ID_APP_ABOUT, editor_resources::ToolbarImage::About},
};

TEST_F(EditorFrameTest, ToolbarAndMenuShowTheStripImagesAndTheWindowItsIcon) {
    auto* bar = Widget(frame->CommandBar());
    for (const auto& [command, image] : StripButtons) {
        SCOPED_TRACE(command);
        QToolButton* button = ToolButton(command);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->iconSize(), QSize(16, 15));
        const QImage shown =
            button->icon().pixmap(QSize(16, 15)).toImage().convertToFormat(QImage::Format_ARGB32);
        ExpectShowsDrawing(shown, editor_resources::DrawToolbarImage(image), true);
        // At a scale of 2 each pixel becomes a block of 2 x 2, unfiltered.
        const QPixmap doubled = button->icon().pixmap(QSize(16, 15), 2.0);
        // The 16 x 15 image at a ratio of 2 is 32 x 30 device pixels. FastTransformation repeats
        // the nearest pixel, so the expected image contains no blended colours.
        EXPECT_EQ(doubled.devicePixelRatio(), 2.0);
        EXPECT_EQ(doubled.toImage().convertToFormat(QImage::Format_ARGB32),
                  shown.scaled(32, 30, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        EXPECT_FALSE(MenuAction(bar, command)->icon().isNull());
    }
    // Save As is not among the strip's buttons, so it must have no icon. This shows that icons are
    // given by command and not to every item.
    EXPECT_TRUE(MenuAction(bar, ID_FILE_SAVE_AS)->icon().isNull());

    const QIcon icon = FrameWidget()->windowIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 32}) {
        SCOPED_TRACE(size);
        ExpectShowsDrawing(
            icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32),
            editor_resources::DrawEditorIcon(size));
    }
}

// Every source pixel becomes whole device pixels, unblended, at any scale: at a fractional one
// some are a device pixel wider than others. The buttons as the desktop shows them hold only the
// image's own colours and the toolbar's ground. This test runs again at scales 1.25, 1.5, 1.75.
TEST_F(EditorFrameTest, ToolbarImagesHoldOnlyTheirOwnColoursAtEveryScale) {
    const qreal scale = FrameWidget()->devicePixelRatioF();
    for (const auto& [command, image] : StripButtons) {
        SCOPED_TRACE(command);
        QToolButton* button = ToolButton(command);
        ASSERT_NE(button, nullptr);
        // Takes the colours of fully opaque pixels only, with the ground grey replaced by the
        // shade it is shown in. A blend that gives some other colour is not in the set and is
        // caught below.
        QSet<QRgb> allowed;
        const editor_resources::Image drawing = editor_resources::DrawToolbarImage(image);
        for (const std::uint32_t pixel : drawing.argb) {
            if (pixel >> 24 == 0xFF) {
                allowed << (pixel == 0xFFC0C0C0u ? 0xFFBFBFBFu : pixel);
            }
        }
        const QIcon icon = button->icon();
        // The ground: the same button with an image that draws nothing (without one it would
        // show its text).
        QPixmap clear(button->iconSize());
        clear.fill(Qt::transparent);
        // The button is grabbed twice, alike but for the icon, so what differs is what the image
        // paints. The real icon was kept first and is put back for the second grab.
        button->setIcon(QIcon(clear));
        const QImage ground = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
        button->setIcon(icon);
        const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), ground.size());
        EXPECT_EQ(shown.devicePixelRatio(), scale);
        int changed = 0;
        QSet<QRgb> foreign;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb pixel = shown.pixel(x, y);
                // An image pixel of the same colour as the ground is skipped here too; it cannot
                // be told from one left unpainted.
                if (pixel == ground.pixel(x, y)) {
                    continue;
                }
                ++changed;
                if (!allowed.contains(pixel)) {
                    foreign << pixel;
                }
            }
        }
        // Without this an image that painted nothing would pass, as its set of foreign colours
        // would be empty.
        EXPECT_GT(changed, 0) << "the image is shown";
        // The streamed text is evaluated only when the expectation fails, so the set is not empty
        // where begin() is dereferenced.
        EXPECT_TRUE(foreign.isEmpty())
            << foreign.size() << " blended colours, such as " << std::hex << *foreign.begin();
        // Whole device pixels: the image fills its size times the scale.
        const QPixmap device = icon.pixmap(button->iconSize(), scale);
        EXPECT_EQ(device.devicePixelRatio(), scale);
        // QSize times a factor rounds each side: 16 x 15 at 1.25 is 20 x 18.75, so the pixmap must
        // be 20 x 19.
        EXPECT_EQ(device.size(), button->iconSize() * scale);
        // Painted straight onto a surface of that scale, as some styles do, it is as crisp.
        const QRgb paintGround = 0xFF123456u;
        QImage painted(button->iconSize() * scale, QImage::Format_RGB32);
        painted.setDevicePixelRatio(scale);
        painted.fill(paintGround);
        {
            // The inner scope ends the painter before the image's pixels are read.
            QPainter painter(&painted);
            icon.paint(&painter, QRect(QPoint(0, 0), button->iconSize()));
        }
        int paintedForeign = 0;
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                const QRgb pixel = painted.pixel(x, y);
                paintedForeign += pixel != paintGround && !allowed.contains(pixel) ? 1 : 0;
            }
        }
        EXPECT_EQ(paintedForeign, 0);
    }
}

TEST_F(EditorFrameTest, TabMovesThroughTheFieldsAndWraps) {
    QLineEdit* last = FieldEdit(EditorForm::RowCount - 1);
    // Starting at the last row, one Tab tests the wrap forwards and one Shift+Tab the wrap back.
    // The third key shows an ordinary step up.
    last->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return last->hasFocus(); }));
    EXPECT_EQ(frame->Form().ActiveField(), frame->Form().Field(EditorForm::RowCount - 1));

    QTest::keyClick(last, Qt::Key_Tab);
    EXPECT_TRUE(FieldEdit(0)->hasFocus());
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier still set.
    QTest::keyClick(FieldEdit(0), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(last->hasFocus());
    QTest::keyClick(last, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(FieldEdit(EditorForm::RowCount - 2)->hasFocus());
}

TEST_F(EditorFrameTest, TabIntoAFieldSelectsItsTextAndAClickPlacesTheCaret) {
    const int last = EditorForm::RowCount - 1;
    for (int row = 0; row < EditorForm::RowCount; ++row) {
        // Text in every field lets the typing below tell whether it was selected: over a selection
        // "new" replaces "old", otherwise both would remain.
        SetWindowTextW(frame->Form().Field(row), u"old");
    }
    QWindow* window = FrameWidget()->windowHandle();
    struct Case {
        const char* label;
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int to;
    };
    const Case cases[] = {
        {"Tab", 0, Qt::Key_Tab, Qt::NoModifier, 1},
        {"Shift+Tab", 2, Qt::Key_Backtab, Qt::ShiftModifier, 1},
        {"Tab wrapping to the first", last, Qt::Key_Tab, Qt::NoModifier, 0},
        {"Shift+Tab wrapping to the last", 0, Qt::Key_Backtab, Qt::ShiftModifier, last},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QLineEdit* from = FieldEdit(c.from);
        from->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return from->hasFocus(); }));
        QTest::keyClick(window, c.key, c.modifiers);
        ASSERT_TRUE(FieldEdit(c.to)->hasFocus());
        TypeInto(window, "new");
        EXPECT_EQ(FieldEdit(c.to)->text(), QStringLiteral("new"));
        EXPECT_EQ(from->text(), QStringLiteral("old"));
        // Cases share fields, so the text is put back. The third case types into row 0, and the
        // fourth starts from row 0 and expects to find "old" there.
        SetWindowTextW(frame->Form().Field(c.to), u"old");
    }

    // A click at the end of the text puts the caret there, and typing adds to the text.
    QLineEdit* clicked = FieldEdit(4);
    // Four pixels in from the right edge lies beyond the short text "old", so the caret goes after
    // it. If the click selected the text, typing would give "er" instead of "older".
    QTest::mouseClick(clicked, Qt::LeftButton, {},
                      QPoint(clicked->width() - 4, clicked->height() / 2));
    ASSERT_TRUE(clicked->hasFocus());
    EXPECT_FALSE(clicked->hasSelectedText());
    TypeInto(window, "er");
    EXPECT_EQ(clicked->text(), QStringLiteral("older"));
}

TEST_F(EditorFrameTest, ToolbarClipboardCommandsActOnTheLastFocusedField) {
    QLineEdit* score = FieldEdit(8);
    QLineEdit* next = FieldEdit(9);
    score->setFocus();
    QTest::keyClicks(score, "Points");
    score->setSelection(0, 3);
    ASSERT_EQ(frame->Form().ActiveField(), frame->Form().Field(8));

    QTest::mouseClick(ToolButton(ID_EDIT_COPY), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Poi"));
    EXPECT_TRUE(score->hasFocus());

    // Copying left the selection in place, so the cut takes the same three letters and leaves
    // "nts".
    QTest::mouseClick(ToolButton(ID_EDIT_CUT), Qt::LeftButton);
    EXPECT_EQ(score->text(), QStringLiteral("nts"));

    // Moving the focus changes the target: the paste must go to this empty field and not to the
    // one the text was cut from.
    next->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return next->hasFocus(); }));
    QTest::mouseClick(ToolButton(ID_EDIT_PASTE), Qt::LeftButton);
    EXPECT_EQ(next->text(), QStringLiteral("Poi"));
    EXPECT_EQ(score->text(), QStringLiteral("nts"));
}

// A field takes what the pack file keeps of a value: of a paste its first line, of anything
// at most 259 characters, and beyond that nothing more whichever way the text comes.
TEST_F(EditorFrameTest, AFieldTakesOneLineAndNoMoreThanTheFileKeeps) {
    constexpr int Room = 259;
    QLineEdit* start = FieldEdit(1);
    start->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return start->hasFocus(); }));
    QTest::keyClicks(start, "ab");
    // With the caret between a and b the first paste gives "aoneb" and leaves the caret after the
    // e. The Edit command then pastes at that place, which gives "aoneoneb".
    start->setCursorPosition(1);
    QApplication::clipboard()->setText(QStringLiteral("one\r\ntwo\nthree"));
    QTest::keyClick(start, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(start->text(), QStringLiteral("aoneb")) << "Ctrl+V";
    SendMessageW(frame->hwnd, WM_COMMAND, ID_EDIT_PASTE, 0);
    EXPECT_EQ(start->text(), QStringLiteral("aoneoneb")) << "Edit > Paste";

    QLineEdit* pause = FieldEdit(3);
    pause->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pause->hasFocus(); }));
    // Of the 300 typed characters the last 41 find no room.
    QTest::keyClicks(pause, QString(300, u'x'));
    EXPECT_EQ(pause->text(), QString(Room, u'x')) << "typed";
    // The caret is put inside the full text, so a paste that made room by pushing characters off
    // the end would show up as well.
    pause->setCursorPosition(10);
    QApplication::clipboard()->setText(QStringLiteral("yy"));
    QTest::keyClick(pause, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pause->text(), QString(Room, u'x')) << "pasted into a full field";

    // Hangul, pasted over the whole text: its first 259 characters.
    pause->selectAll();
    // Replacing the selection frees all 259 places; the paste fills them again and drops the other
    // 9741 characters.
    QApplication::clipboard()->setText(QString(10000, QChar(0xD55C)));
    QTest::keyClick(pause, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pause->text(), QString(Room, QChar(0xD55C)));

    QTest::keyClick(pause, Qt::Key_S, Qt::ControlModifier);
    // The limit counts characters, not bytes: this Hangul syllable takes 3 bytes in UTF-8, so the
    // saved value is 259 x 3 = 777 bytes long.
    EXPECT_EQ(ReadFile(Path("VelkZobrel.ini")), "[VelkZobrel]\r\nSTART=aoneoneb\r\nPAUSE=" +
                                                    QString(Room, QChar(0xD55C)).toStdString() +
                                                    "\r\n");
}

// Opened by the keyboard, the Edit menu takes the keyboard to the menu bar: its commands still
// act on the selection the field had.
TEST_F(EditorFrameTest, EditCommandsByKeyboardActOnTheFieldsSelection) {
    auto* bar = static_cast<QMenuBar*>(Widget(frame->CommandBar()));
    QLineEdit* score = FieldEdit(8);
    score->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return score->hasFocus(); }));
    QTest::keyClicks(score, "Points");
    score->setSelection(2, 3);
    // Cleared so that the text found later can only come from the Copy command.
    QApplication::clipboard()->clear();
    QTest::keyClick(bar->window()->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
    Pump(20);
    ASSERT_TRUE(bar->hasFocus());
    EXPECT_EQ(score->selectedText(), QStringLiteral("int"));
    // The menu bar holds the focus while the action runs, so the command has to find the field
    // that had it before. Cutting "int" from "Points" then leaves "Pos".
    MenuAction(bar, ID_EDIT_COPY)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("int"));
    MenuAction(bar, ID_EDIT_CUT)->trigger();
    EXPECT_EQ(score->text(), QStringLiteral("Pos"));
}

TEST_F(EditorFrameTest, CtrlSSavesWhileAFieldHasTheFocus) {
    QLineEdit* start = FieldEdit(1);
    start->setFocus();
    QTest::keyClicks(start, "Go");
    QTest::keyClick(start, Qt::Key_S, Qt::ControlModifier);
    // Only the field that was filled in is written; the empty ones leave no line in the file.
    EXPECT_EQ(ReadFile(Path("VelkZobrel.ini")), "[VelkZobrel]\r\nSTART=Go\r\n");
    EXPECT_EQ(start->text(), QStringLiteral("Go"));
}

enum class AboutOpener { F1Key, HelpMenu, ToolbarButton };
enum class AboutCloser { Escape, OkButton, Enter };

// One parameter of AboutBoxTest. The label serves both as the end of the test's name and as the
// printed form of the parameter.
struct AboutBoxWay {
    const char* label;
    AboutOpener opener;
    AboutCloser closer;
};

// GoogleTest finds this by its name and argument types and uses it to print the parameter;
// otherwise it would fall back on the raw bytes of the struct.
void PrintTo(const AboutBoxWay& way, std::ostream* out) {
    *out << way.label;
}

// Answers every About box that becomes active: notes where it stands, then closes it the way it
// was told to, with real input. More than one sighting means the box opened twice.
class AboutBoxWatcher {
public:
    explicit AboutBoxWatcher(AboutCloser closer) : closer(closer) {
        poll.setInterval(10);
        // poll is a member, so the connection that captures this ends with the watcher.
        QObject::connect(&poll, &QTimer::timeout, [this] { Poll(); });
        poll.start();
        // A box that did not close must fail the test, not hang it.
        QTimer::singleShot(5000, &poll, [] {
            // poll is the context object of the single shot, so this does not run once the watcher
            // is gone. Ending the dialog lets the call that opened it return, and the test can go
            // on to report its failure.
            if (HWND dialog = GetActiveWindow();
                dialog != nullptr && LiveWindow(dialog)->isDialog) {
                ADD_FAILURE() << "the About box is still open";
                EndDialog(dialog, IDABORT);
            }
        });
    }

    // What one look at an open box found. The tests read it after the box has been closed, so it
    // holds copies and no pointers to widgets.
    struct Sighting {
        QRect geometry;
        // The images its image statics show.
        std::vector<QImage> pictures;
        // Pixels of its backing image that reach the desktop not opaque, or -1 without one.
        int notOpaque = -1;
        // Its texts and those of them that do not show whole inside their label and the box.
        QStringList texts;
        QStringList cut;
    };
    std::vector<Sighting> seen;

private:
    // Runs from the timer every 10 milliseconds, also while the input that opened the box is still
    // being handled: the tests check seen directly after sending that input. A box is taken once
    // it is visible, titled About and active.
    void Poll() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible() || widget->windowTitle() != QStringLiteral("About") ||
                !widget->isActiveWindow() || answered.contains(widget)) {
                continue;
            }
            // Noted before Close, whose input can process events and let the timer fire again. The
            // list holds QPointers, which become null when a widget is destroyed, so a second box
            // at a reused address still counts as new.
            answered << widget;
            Sighting sighting{widget->frameGeometry(), {}, -1, {}, {}};
            for (QLabel* label : widget->findChildren<QLabel*>()) {
                if (!label->text().isEmpty()) {
                    NoteText(*widget, *label, sighting);
                }
                if (!label->pixmap().isNull()) {
                    sighting.pictures.push_back(
                        label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32));
                    // A label of another size would crop its picture or leave space around it.
                    EXPECT_EQ(label->size(), label->pixmap().size());
                }
            }
            // Paints at once, so that the backing image read next holds the box's current content.
            widget->repaint();
            if (const QImage* backing = BackingImage(*widget)) {
                sighting.notOpaque = NotOpaquePixels(*backing);
            }
            seen.push_back(std::move(sighting));
            Close(*widget);
        }
    }

    static void NoteText(const QWidget& dialog, const QLabel& label, Sighting& sighting) {
        sighting.texts << label.text();
        const QRect room = label.contentsRect();
        // Measures the text at the label's width in a space 0x10000 (65536) pixels high. Wrapped
        // text grows downwards and shows in the height, while text that cannot wrap shows in the
        // width.
        const QRect needed = label.fontMetrics().boundingRect(
            QRect(0, 0, room.width(), 0x10000),
            static_cast<int>(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0),
            label.text());
        const QRect shown(label.mapTo(&dialog, QPoint(0, 0)), label.size());
        // A text counts as cut if it is wider or higher than the label's contents, and also if the
        // label reaches outside the dialog although the text fits the label.
        if (needed.width() > room.width() || needed.height() > room.height() ||
            !dialog.rect().contains(shown)) {
            sighting.cut << QStringLiteral("%1 (needs %2 x %3, has %4 x %5)")
                                .arg(label.text())
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(room.width())
                                .arg(room.height());
        }
    }

    void Close(QWidget& dialog) {
        switch (closer) {
        case AboutCloser::Escape:
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
            break;
        case AboutCloser::Enter:
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
            break;
        case AboutCloser::OkButton:
            for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
                // The caption has to match exactly. If no button does, the box stays open until
                // the five-second timer ends it with a failure.
                if (button->text() == QStringLiteral("OK")) {
                    QTest::mouseClick(button, Qt::LeftButton);
                }
            }
            break;
        }
    }

    AboutCloser closer;
    QTimer poll;
    QList<QPointer<QWidget>> answered;
};

class AboutBoxTest : public EditorFixture, public testing::WithParamInterface<AboutBoxWay> {
protected:
    // Opens the box by simulated input. On the menu route the item's position is used only once
    // the menu is visible. The ASSERT there leaves only this function, but the test then finds no
    // sighting and stops itself.
    void Open(AboutOpener opener) {
        switch (opener) {
        case AboutOpener::F1Key:
            QTest::keyClick(FrameWidget()->windowHandle(), Qt::Key_F1);
            break;
        case AboutOpener::HelpMenu: {
            auto* bar = static_cast<QMenuBar*>(Widget(frame->CommandBar()));
            QAction* title = bar->actions().at(3);
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
            QMenu* help = title->menu();
            ASSERT_TRUE(QTest::qWaitFor([&] { return help->isVisible(); }));
            QAction* about = MenuAction(bar, ID_APP_ABOUT);
            QTest::mouseClick(help, Qt::LeftButton, {}, help->actionGeometry(about).center());
            break;
        }
        case AboutOpener::ToolbarButton:
            QTest::mouseClick(ToolButton(ID_APP_ABOUT), Qt::LeftButton);
            break;
        }
    }
};

// The three rows use each opener and each closer once, not all nine combinations. The labels end
// up in the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Ways, AboutBoxTest,
    testing::Values(AboutBoxWay{"F1ThenEscape", AboutOpener::F1Key, AboutCloser::Escape},
                    AboutBoxWay{"HelpMenuThenOk", AboutOpener::HelpMenu, AboutCloser::OkButton},
                    AboutBoxWay{"ToolbarThenEnter", AboutOpener::ToolbarButton,
                                AboutCloser::Enter}),
    [](const testing::TestParamInfo<AboutBoxWay>& way) { return std::string(way.param.label); });

TEST_P(AboutBoxTest, OpensOnceCentredOverTheFrameAndGivesTheKeyboardBack) {
    // The focus is put on a field first, because getting it back there is part of the test.
    QLineEdit* pause = FieldEdit(3);
    pause->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pause->hasFocus(); }));
    const QRect frameRect = FrameWidget()->frameGeometry();

    AboutBoxWatcher watcher(GetParam().closer);
    Open(GetParam().opener);

    ASSERT_EQ(watcher.seen.size(), 1u);
    // Two pixels in total are allowed, since halving odd widths and heights can shift a centre by
    // one in each direction.
    EXPECT_LE((watcher.seen.front().geometry.center() - frameRect.center()).manhattanLength(), 2);
    // Expecting 0 also rules out the -1 that stands for a box without a backing image.
    EXPECT_EQ(watcher.seen.front().notOpaque, 0) << "its picture and icon reach the desktop opaque";
    // The picture (bitmap 101) and the program's icon at the desktop's icon size.
    const std::vector<QImage>& pictures = watcher.seen.front().pictures;
    ASSERT_EQ(pictures.size(), 2u);
    // The order of the two labels is not assumed: the picture is told from the icon by its width.
    const bool pictureFirst = pictures[0].width() == editor_resources::EditorAboutPictureWidth;
    ExpectShowsDrawing(pictures[pictureFirst ? 0 : 1], editor_resources::DrawEditorAboutPicture());
    ExpectShowsDrawing(pictures[pictureFirst ? 1 : 0], editor_resources::DrawEditorIcon(32));

    EXPECT_TRUE(QTest::qWaitForWindowActive(FrameWidget()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pause->hasFocus(); }));
    // None of the input that opened or closed the box may end up as text in the field.
    EXPECT_TRUE(pause->text().isEmpty());
}

// The name, the version and the copyright line show whole in the desktop's font, whichever it
// is (the Korean locale's is wider); this test runs again under a Korean locale.
TEST_F(EditorFrameTest, TheAboutBoxShowsAllItsTextsWhole) {
    AboutBoxWatcher watcher(AboutCloser::Escape);
    QTest::keyClick(FrameWidget()->windowHandle(), Qt::Key_F1);
    ASSERT_EQ(watcher.seen.size(), 1u);
    const AboutBoxWatcher::Sighting& about = watcher.seen.front();
    // Finding a known line shows first that texts were read at all; otherwise an empty cut list
    // would prove nothing.
    EXPECT_TRUE(about.texts.join('\n').contains(QStringLiteral("the Velk Zobrel developers")))
        << about.texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(about.cut.isEmpty()) << about.cut.join(QStringLiteral(" | ")).toStdString();
}

TEST_F(EditorFrameTest, ExitClosesAtOnceWithoutAsking) {
    QTest::keyClicks(FieldEdit(0), "unsaved");
    SendMessageW(frame->hwnd, WM_COMMAND, ID_APP_EXIT, 0);
    Pump(20);
    EXPECT_FALSE(IsWindow(frame->hwnd));
    // Run must still return although the window is already gone, with 0 as the exit code.
    EXPECT_EQ(loop->Run(), 0);
    // The typed text is dropped: closing must not create the pack file.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("VelkZobrel.ini"))));
}

} // namespace
