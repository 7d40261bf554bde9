#pragma once

#include "platform/windows/core/state/Styles.h"
#include "platform/windows/operations/WindowImpl.h"
#include "shell/WellDescription.h"
#include "texts/TextTable.h"

#include <memory>
#include <string>

class GameView;
class NextBrickWindow;
class TouchPlay;

// The window the player works with: the well on the left and a column of controls on the
// right (Start or Cancel, Pause or Continue, the three options, the score and the next brick).
// It turns clicks into play commands and follows the game view's notifications.
class MainFrame : public WindowImpl {
public:
    static constexpr const char16_t* ClassName = u"ZobrelMainFrame";

    // The ids of the child windows, sent with their notifications.
    static constexpr UINT GameViewId = 100;
    static constexpr UINT StartButtonId = 101;
    static constexpr UINT CancelButtonId = 102;
    static constexpr UINT PauseButtonId = 103;
    static constexpr UINT ContinueButtonId = 104;
    static constexpr UINT GridCheckId = 105;
    static constexpr UINT SoundCheckId = 106;
    static constexpr UINT ShowNextCheckId = 107;
    static constexpr UINT ScoreLabelId = 108;
    static constexpr UINT NextLabelId = 110;
    static constexpr UINT NextBrickWindowId = 110;

    // A child with a border, and a stop of Tab.
    static constexpr DWORD ViewStyle =
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_TABSTOP;
    static constexpr DWORD ViewExStyle = 0;

    MainFrame();
    // Ends touch play, deletes the preview window object, then the game view object, then the
    // texts.
    ~MainFrame() override;

    // Registers the window class on first use and creates the window as a child of `parent`.
    HWND CreateMain(HWND parent, DWORD style, DWORD exStyle);

    const std::u16string& TitleText() const { return texts[TextId::Title]; }
    // The caption of the last play command, or null before the first.
    const std::u16string* StatusText() const { return statusText; }
    const TextTable& Texts() const { return texts; }

    GameView& View() { return *gameView; }
    NextBrickWindow& Preview() { return *nextBrickWindow; }

    struct Controls {
        HWND startButton = nullptr;
        HWND cancelButton = nullptr;
        HWND pauseButton = nullptr;
        HWND continueButton = nullptr;
        HWND gridCheck = nullptr;
        HWND soundCheck = nullptr;
        HWND showNextCheck = nullptr;
        HWND scoreLabel = nullptr;
        HWND nextLabel = nullptr;
    };
    const Controls& ControlHandles() const { return controls; }

    LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    // Tells assistive technologies what the well shows, through the well's description and the
    // window's own: the falling brick moves by keys, ticks, the controller and touch alike, so
    // the frame calls this at every idle turn of the loop; only a changed reading is described.
    void DescribeWell();

private:
    LRESULT OnGameNotify(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnSize(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnStart(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnCancel(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnPause(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnContinue(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnGrid(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnSound(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnShowNext(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnHelp(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

    void LayOut(int cx, int cy);
    WellReading ReadWell() const;
    // Announces what just happened; where the platform cannot, the well's description begins
    // with it until the next brick enters or the game's state changes.
    void Tell(const std::u16string& text, bool inDescription);
    void ShowScore();
    std::u16string ScoreText() const;
    void ShowPreview(bool show);

    static const MessageMapEntry<MainFrame> MessageMap[];

    std::unique_ptr<GameView> gameView;
    std::unique_ptr<NextBrickWindow> nextBrickWindow;
    std::unique_ptr<TouchPlay> touchPlay;
    TextTable texts;
    Controls controls;
    bool layoutReady = false;
    bool showNext = true;
    const std::u16string* statusText = nullptr;
    // The last game ended by itself, and no game has started or been cancelled since.
    bool gameOver = false;
    // The preview shows the next brick of the game in play.
    bool nextShown = false;
    std::u16string shownScore;
    std::u16string toldInDescription;
    // What the description last told, so that an idle turn with nothing new sets nothing.
    WellReading described;
    std::u16string describedTold;
    bool describedOnce = false;
};
