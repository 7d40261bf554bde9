/*
 * Creates the game's frame, finds the widget behind each window handle and sends it mouse and key
 * input, then reads texts, check states, rectangles and pixels back for tests to compare. Calls to
 * the game go from the frame through its view to the play control and its board. They are valid
 * only while the frame lives, so nothing may use them once the closing call has released it. Input
 * only queues work in places, so a test has to pump or wait before it looks at the result.
 */
#include "tests/shell/support/GameWindow.h"

#include "engine/Board.h"
#include "platform/windows/core/loop/MessageLoop.h"
#include "platform/windows/core/objects/WindowObject.h"
#include "platform/windows/core/state/Styles.h"
#include "platform/windows/operations/WindowOperations.h"
#include "play/PlayControl.h"
#include "view/GameSurfaces.h"
#include "view/GameView.h"
#include "view/TileSet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <gtest/gtest.h>

GameWindow::GameWindow(unsigned seed, bool soundOn) {
    frame = std::make_unique<AppFrame>();
    std::srand(seed);
    HWND window = frame->CreateFrame();
    EXPECT_NE(window, nullptr);
    ShowWindow(window, SW_SHOW);
    QWidget* top = WidgetOf(window);
    if (top != nullptr) {
        top->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(top));
    }
    Pump(0);
    if (!soundOn) {
        // The click toggles the box, so this turns the sound off only because the box starts out
        // checked.
        Click(Controls().soundCheck);
    }
}

GameWindow::~GameWindow() {
    if (!closed) {
        CloseAndRunLoop();
    }
}

int GameWindow::CloseAndRunLoop() {
    // Set before the frame goes, so that the destructor does not close it and run the loop a
    // second time after a test has called this itself.
    closed = true;
    frame.reset();
    // The frame posted the quit as it was destroyed: the loop returns at once with its code.
    return MessageLoop::Current()->Run();
}

GameView& GameWindow::View() {
    return Main().View();
}

PlayControl& GameWindow::Play() {
    return View().Play();
}

Board& GameWindow::BoardForSetup() {
    return Play().GetBoardForSetup();
}

QWidget* GameWindow::WidgetOf(HWND window) {
    WindowObject* object = LiveWindow(window);
    return object != nullptr ? object->widget.data() : nullptr;
}

std::u16string GameWindow::TextOf(HWND window) {
    // The zeroed buffer reads as an empty string if the call writes nothing.
    char16_t buffer[256] = {};
    GetWindowTextW(window, buffer, 256);
    return buffer;
}

std::vector<std::u16string> GameWindow::TitleAndColumnTexts() {
    const MainFrame::Controls& c = Controls();
    std::vector<std::u16string> texts{TextOf(Frame().hwnd)};
    for (HWND control : {c.startButton, c.cancelButton, c.pauseButton, c.continueButton,
                         c.gridCheck, c.soundCheck, c.showNextCheck, c.scoreLabel, c.nextLabel}) {
        texts.push_back(TextOf(control));
    }
    return texts;
}

bool GameWindow::Visible(HWND window) {
    return IsWindowVisible(window) != FALSE;
}

bool GameWindow::Checked(HWND box) {
    return SendMessageW(box, BM_GETCHECK, 0, 0) == static_cast<LRESULT>(BST_CHECKED);
}

RECT GameWindow::RectInParent(HWND child) {
    HWND parent = GetParent(child);
    RECT outer{};
    RECT parentOuter{};
    RECT parentClient{};
    GetWindowRect(child, &outer);
    GetWindowRect(parent, &parentOuter);
    GetClientRect(parent, &parentClient);
    // Borders are the same on every side.
    const int edge = ((parentOuter.right - parentOuter.left) - parentClient.right) / 2;
    // The window rectangles are in screen coordinates, so the parent's client origin is its outer
    // corner plus the border. With an outer width of 210 and a client width of 200 the border is
    // 5, and a child at screen x 125 in a parent at 100 gets left 20.
    const int left = parentOuter.left + edge;
    const int top = parentOuter.top + edge;
    return {outer.left - left, outer.top - top, outer.right - left, outer.bottom - top};
}

void GameWindow::Click(HWND control) {
    QWidget* widget = WidgetOf(control);
    // A failed assertion leaves only this function: the calling test runs on without the click.
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(6, widget->height() / 2));
}

void GameWindow::PressKey(int qtKey) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, static_cast<Qt::Key>(qtKey));
}

void GameWindow::Pump(int milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (milliseconds > 0) {
        QTest::qWait(milliseconds);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool GameWindow::WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of 0, and each wait is followed by one more test before giving up.
    while (!condition()) {
        if (clock.elapsed() > timeoutMs) {
            return false;
        }
        QTest::qWait(10);
    }
    return true;
}

QImage GameWindow::ClientPicture(HWND window) {
    QWidget* widget = WidgetOf(window);
    if (widget == nullptr) {
        return {};
    }
    RECT outer{};
    RECT client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    const int edge = ((outer.right - outer.left) - client.right) / 2;
    // The grab works in widget coordinates, which include the border, so the client area starts at
    // (edge, edge).
    const QPixmap shown = widget->grab(QRect(edge, edge, client.right, client.bottom));
    return shown.toImage().convertToFormat(QImage::Format_RGB32);
}

QRgb GameWindow::CellCentre(int column, int row) {
    const QImage picture = ClientPicture(View().hwnd);
    // Scene coordinates are scaled to the size of the picture: in one twice as wide as the scene,
    // x doubles. Multiplying before dividing keeps the integer division from losing the scale.
    const int x = (TileSize * column + TileSize / 2) * picture.width() / GameSurfaces::SceneWidth;
    const int y = (TileSize * row + TileSize / 2) * picture.height() / GameSurfaces::SceneHeight;
    // Drops the alpha byte, so that the result compares equal to the plain RGB values of
    // FillColour.
    return picture.pixel(x, y) & 0xFFFFFFu;
}

bool GameWindow::WaitForFallingBrick() {
    return WaitUntil([this] { return Play().IsBrickVisible(); }, 3000);
}

void GameWindow::BlockEntryColumn() {
    Board& board = BoardForSetup();
    // Row 1 gets 1, rows 2 and 3 get 2, rows 4 and 5 get 1, and so on down to 2 in row 14: no more
    // than two equal cells touch in the column.
    for (int row = 1; row <= 14; ++row) {
        board.SetCell(4, row, static_cast<std::uint8_t>(1 + (row / 2) % 2));
    }
}

QRgb FillColour(std::uint8_t colour) {
    static constexpr QRgb Fills[] = {0xFFFFFF, 0xFF0000, 0xFFFF00, 0x0000FF,
                                     0x00FF00, 0xFF00FF, 0x00FFFF, 0x8642BD};
    // A value past the table gives 0, which is none of the fills and so matches no tile.
    return colour < 8 ? Fills[colour] : 0;
}
