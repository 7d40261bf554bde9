#pragma once

#include "platform/Types.h"
#include "shell/AppFrame.h"

#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class Board;
class GameView;
class PlayControl;

// The game's real windows under the offscreen platform, driven through their widgets.
class GameWindow {
public:
    // Builds and shows the frame with the random generator seeded with `seed` (after the frame
    // object is built, as the program does) and waits until it has the keyboard. With soundOn
    // false the Sound box is clicked off, so landings do not wait for their sounds.
    explicit GameWindow(unsigned seed = 7, bool soundOn = false);
    // Closes the frame and lets the message loop take the quit it posts.
    ~GameWindow();

    AppFrame& Frame() { return *frame; }
    MainFrame& Main() { return frame->Main(); }
    GameView& View();
    PlayControl& Play();
    Board& BoardForSetup();
    const MainFrame::Controls& Controls() { return Main().ControlHandles(); }

    // The exit code that the loop returned for the quit posted when the frame closed.
    int CloseAndRunLoop();

    static QWidget* WidgetOf(HWND window);
    static std::u16string TextOf(HWND window);
    // The frame's title, then the texts of the control column from top to bottom.
    std::vector<std::u16string> TitleAndColumnTexts();
    static bool Visible(HWND window);
    static bool Checked(HWND box);
    // The rectangle of a child in its parent's client coordinates.
    static RECT RectInParent(HWND child);

    // A left click near the control's left edge, where a check box has its box.
    static void Click(HWND control);
    // A key press and release sent to the widget that has the keyboard focus.
    static void PressKey(int qtKey);
    // Lets events, posted messages and timers run.
    static void Pump(int milliseconds);
    static bool WaitUntil(const std::function<bool()>& condition, int timeoutMs);

    // The client area of a window as shown, in device pixels.
    static QImage ClientPicture(HWND window);
    // The colour that the view shows at the centre of well cell (column, row), border included.
    QRgb CellCentre(int column, int row);

    // Waits for the first tick of a started game: a brick is falling.
    bool WaitForFallingBrick();
    // Fills the entry column from top to bottom with cells that make no run, so that no next
    // brick can enter: the game ends at the next brick.
    void BlockEntryColumn();

private:
    std::unique_ptr<AppFrame> frame;
    bool closed = false;
};

// The fill colour of the tile of cell value `colour` (1 to 7), or white for an empty cell.
QRgb FillColour(std::uint8_t colour);
