#include "platform/windows/operations/WindowOperations.h"
#include "play/PlayControl.h"
#include "tests/platform/support/BackingImage.h"
#include "tests/shell/support/GameWindow.h"
#include "view/GameView.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QWidget* ShownAboutBox() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->windowTitle() == QStringLiteral("About")) {
            return top;
        }
    }
    return nullptr;
}

struct Seen {
    bool opened = false;
    bool ownerDisabled = false;
    int aboutBoxes = 0;
    // Pixels of the About box's backing image that are not opaque, or -1 without one.
    int notOpaque = -1;
};

// Presses F1 on `target`; while the About box runs its own loop, checks it and closes it with
// `closeKey`.
Seen HelpAndClose(GameWindow& game, QWidget* target, Qt::Key closeKey) {
    Seen seen;
    // The timer ends with this call, so it never fires into a later test.
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* about = ShownAboutBox();
        seen.opened = about != nullptr;
        if (about == nullptr) {
            return;
        }
        seen.ownerDisabled = !GameWindow::WidgetOf(game.Frame().hwnd)->isEnabled();
        about->repaint();
        if (const QImage* backing = BackingImage(*about)) {
            seen.notOpaque = NotOpaquePixels(*backing);
        }
        // A second F1 goes to the About box, whose owner does not answer it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        for (QWidget* top : QApplication::topLevelWidgets()) {
            seen.aboutBoxes += top->isVisible() && top->windowTitle() == QStringLiteral("About");
        }
        QTest::keyClick(QApplication::focusWidget(), closeKey);
    });
    closer.start(200);
    QTest::keyClick(target, Qt::Key_F1);
    return seen;
}

} // namespace

TEST(AboutBox, F1OpensItFromTheViewAndFromAButton) {
    GameWindow game;
    struct Case {
        const char* name;
        HWND focus;
        Qt::Key closeKey;
    };
    const Case cases[] = {
        {"view, Esc", game.View().hwnd, Qt::Key_Escape},
        {"view, Enter", game.View().hwnd, Qt::Key_Return},
        {"Start button, Esc", game.Controls().startButton, Qt::Key_Escape},
        {"Grid box, Enter", game.Controls().gridCheck, Qt::Key_Return},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetFocus(c.focus);
        GameWindow::Pump(20);
        const Seen seen = HelpAndClose(game, GameWindow::WidgetOf(c.focus), c.closeKey);
        GameWindow::Pump(20);
        EXPECT_TRUE(seen.opened);
        EXPECT_TRUE(seen.ownerDisabled);
        EXPECT_EQ(seen.aboutBoxes, 1);
        EXPECT_EQ(seen.notOpaque, 0) << "its icon and texts reach the desktop opaque";
        EXPECT_EQ(ShownAboutBox(), nullptr);
        EXPECT_TRUE(GameWindow::WidgetOf(game.Frame().hwnd)->isEnabled());
    }
}

TEST(AboutBox, AGameGoesOnWhileItIsOpen) {
    GameWindow game;
    GameWindow::Click(game.Controls().startButton);
    GameWindow::Pump(20);
    bool brickArrived = false;
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        brickArrived = game.Play().IsBrickVisible();
        if (ShownAboutBox() != nullptr) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
    });
    closer.start(1400);
    QTest::keyClick(GameWindow::WidgetOf(game.View().hwnd), Qt::Key_F1);
    EXPECT_TRUE(brickArrived) << "the play timer kept ticking in the About box's loop";
    EXPECT_TRUE(game.Play().IsRunning());
    EXPECT_EQ(ShownAboutBox(), nullptr);
}

// The box is laid out in the desktop font's dialog units while its texts are drawn in the game's
// compact font: every text shows whole, on the lines its control gives it.
TEST(AboutBox, EveryTextShowsWhole) {
    GameWindow game;
    SetFocus(game.View().hwnd);
    GameWindow::Pump(20);
    QStringList cut;
    int texts = 0;
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* about = ShownAboutBox();
        if (about == nullptr) {
            return;
        }
        for (QLabel* label : about->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty()) {
                continue;
            }
            ++texts;
            const QRect room = label->contentsRect();
            const QRect needed = label->fontMetrics().boundingRect(
                QRect(0, 0, room.width(), 0x10000), static_cast<int>(label->alignment()),
                label->text());
            const QRect shown = QRect(label->mapTo(about, QPoint(0, 0)), label->size());
            if (needed.width() > room.width() || needed.height() > room.height() ||
                !about->rect().contains(shown)) {
                cut << label->text();
            }
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    closer.start(200);
    QTest::keyClick(GameWindow::WidgetOf(game.View().hwnd), Qt::Key_F1);
    EXPECT_GE(texts, 1);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(", ")).toStdString();
}
