/*
 * Runs the main window: the well's view on the left and a column of buttons, check boxes, score
 * and preview on the right. Button clicks arrive through the message map, change the game through
 * the view, switch which buttons are shown and set the text that the frame puts in its status bar.
 * The view reports back with WM_GAMENOTIFY. Both paths end in DescribeWell, which keeps the
 * accessible description equal to what the screen shows, using the shared shownScore, gameOver and
 * nextShown.
 */
#include "shell/MainFrame.h"

#include "platform/windows/core/objects/ClassRegistration.h"
#include "platform/windows/core/state/Styles.h"
#include "platform/windows/operations/Accessibility.h"
#include "platform/windows/operations/WindowOperations.h"
#include "play/PlayControl.h"
#include "shell/AboutDialog.h"
#include "shell/TouchPlay.h"
#include "shell/WellDescription.h"
#include "texts/ScoreLabel.h"
#include "view/GameView.h"
#include "view/NextBrickWindow.h"

#include <array>
#include <cstdint>
#include <iterator>

namespace {

// The buttons, the boxes and the well are the stops of Tab (DesktopKeys).
constexpr DWORD PushButtonShown = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// Cancel, Pause and Continue start hidden, because no game runs when the window is made.
constexpr DWORD PushButtonHidden = WS_CHILD | WS_TABSTOP;
constexpr DWORD CheckBoxStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD ScoreLabelStyle = WS_CHILD | WS_VISIBLE | SS_CENTER;
constexpr DWORD NextLabelStyle = WS_CHILD | WS_VISIBLE;
constexpr DWORD PreviewStyle =
    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER;

// The control column: 88 x 25 controls, 15 pixels in from the right edge, 40 pixels apart.
constexpr int ColumnLeftFromRight = 103;
constexpr int ColumnRightFromRight = 15;
// The column's left edge at 103 plus a gap of 15 between it and the view.
constexpr int ViewRightFromRight = 118;
constexpr int Margin = 15;
constexpr int RowTop = 15;
constexpr int RowBottom = 40;
constexpr int RowStep = 40;
constexpr int PreviewGap = 26;
constexpr int PreviewSide = 88;

// Rectangle of a row of the column, counted from 0, for a client width cx. With cx = 533, row 2 is
// left 430, top 95, right 518, bottom 120.
RECT ColumnRow(int cx, int row) {
    return {cx - ColumnLeftFromRight, RowTop + row * RowStep, cx - ColumnRightFromRight,
            RowBottom + row * RowStep};
}

void MoveTo(HWND window, const RECT& r) {
    MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void OffsetDown(RECT& r, int dy) {
    r.top += dy;
    r.bottom += dy;
}

bool IsChecked(HWND box) {
    return SendMessageW(box, BM_GETCHECK, 0, 0) == static_cast<LRESULT>(BST_CHECKED);
}

LANGID UserLanguage() {
    return PRIMARYLANGID(GetSystemDefaultLangID());
}

// Copies at most as many colours as both the array and the brick hold; places without a cell stay
// 0.
std::array<std::uint8_t, 3> ColoursOf(const Brick& brick) {
    std::array<std::uint8_t, 3> colours{};
    for (std::size_t i = 0; i < colours.size() && i < std::size(brick.cells); ++i) {
        colours[i] = brick.cells[i].colour;
    }
    return colours;
}

} // namespace

const MessageMapEntry<MainFrame> MainFrame::MessageMap[] = {
    OnMessage<MainFrame>(WM_GAMENOTIFY, &MainFrame::OnGameNotify),
    OnMessage<MainFrame>(WM_SIZE, &MainFrame::OnSize),
    OnNotification<MainFrame>(BN_CLICKED, StartButtonId, StartButtonId, &MainFrame::OnStart),
    OnNotification<MainFrame>(BN_CLICKED, CancelButtonId, CancelButtonId, &MainFrame::OnCancel),
    OnNotification<MainFrame>(BN_CLICKED, PauseButtonId, PauseButtonId, &MainFrame::OnPause),
    OnNotification<MainFrame>(BN_CLICKED, ContinueButtonId, ContinueButtonId,
                              &MainFrame::OnContinue),
    OnNotification<MainFrame>(BN_CLICKED, GridCheckId, GridCheckId, &MainFrame::OnGrid),
    OnNotification<MainFrame>(BN_CLICKED, SoundCheckId, SoundCheckId, &MainFrame::OnSound),
    OnNotification<MainFrame>(BN_CLICKED, ShowNextCheckId, ShowNextCheckId, &MainFrame::OnShowNext),
    OnMessage<MainFrame>(WM_CREATE, &MainFrame::OnCreate),
    OnMessage<MainFrame>(WM_HELP, &MainFrame::OnHelp),
};

MainFrame::MainFrame()
    : gameView(std::make_unique<GameView>(WM_GAMENOTIFY, true)),
      nextBrickWindow(std::make_unique<NextBrickWindow>(WM_GAMENOTIFY)),
      texts(LoadTextTable(PRIMARYLANGID(GetSystemDefaultLangID()))) {}

// The touch handling was given the view's window, so it goes before the view does.
MainFrame::~MainFrame() {
    touchPlay.reset();
    nextBrickWindow.reset();
    gameView.reset();
}

HWND MainFrame::CreateMain(HWND parent, DWORD style, DWORD exStyle) {
    EnsureWindowClass(ClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS);
    return CreateEx(exStyle, ClassName, u"", style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, parent, 0);
}

LRESULT MainFrame::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    return DispatchMessageMap<MainFrame>(*this, MessageMap, message, wParam, lParam, handled);
}

// wParam names the event and lParam carries its value. Each known event first updates the flags or
// the score and only then the description, which is built from them.
LRESULT MainFrame::OnGameNotify(UINT, WPARAM wParam, LPARAM lParam, bool&) {
    switch (wParam) {
    case NOTIFY_GAMEOVER:
        gameOver = true;
        ShowWindow(controls.startButton, SW_SHOW);
        ShowWindow(controls.cancelButton, SW_HIDE);
        ShowWindow(controls.pauseButton, SW_HIDE);
        ShowWindow(controls.continueButton, SW_HIDE);
        // Posted rather than sent, so the preview handles it after this handler has returned.
        PostMessageW(nextBrickWindow->hwnd, WM_GAMENOTIFY, wParam, lParam);
        nextShown = false;
        // The description says "Game over" by itself.
        Tell(DescribeGameOver(UserLanguage(), shownScore), false);
        break;
    case NOTIFY_SCORE:
        ShowScore();
        // A positive value is announced as a removal; any other only refreshes the label and the
        // description.
        if (lParam > 0) {
            Tell(DescribeRemoval(UserLanguage(), static_cast<std::int32_t>(lParam)), true);
        } else {
            DescribeWell();
        }
        break;
    case NOTIFY_NEXTBRICK:
        PostMessageW(nextBrickWindow->hwnd, WM_GAMENOTIFY, wParam, lParam);
        nextShown = true;
        // The last removal's text belonged to the previous brick and must not be read out with the
        // new one.
        toldInDescription.clear();
        DescribeWell();
        break;
    default:
        break;
    }
    return 0;
}

LRESULT MainFrame::OnSize(UINT, WPARAM wParam, LPARAM lParam, bool& handled) {
    // Sizes that arrive before OnCreate has finished are ignored, since LayOut moves controls that
    // would not exist yet. Minimizing keeps the layout.
    if (layoutReady && (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED)) {
        const auto size = static_cast<std::uintptr_t>(lParam);
        LayOut(static_cast<std::int16_t>(LOWORD(size)), static_cast<std::int16_t>(HIWORD(size)));
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    handled = false;
    return 0;
}

// Start and Cancel share the first row, Pause and Continue the second, so one of each pair is
// hidden before or as the other is shown.
LRESULT MainFrame::OnStart(UINT, WPARAM, LPARAM, bool&) {
    ShowWindow(controls.startButton, SW_HIDE);
    ShowWindow(controls.cancelButton, SW_SHOW);
    ShowWindow(controls.pauseButton, SW_SHOW);
    ShowWindow(controls.continueButton, SW_HIDE);
    if (showNext) {
        ShowPreview(true);
    }
    gameView->SetRunning(true);
    gameOver = false;
    // The preview's brick is left out of the description until the new game reports one with
    // NOTIFY_NEXTBRICK.
    nextShown = false;
    // The view's score is the new game's from here on; the label would keep the last game's
    // until the first removal.
    ShowScore();
    DescribeWell();
    // Points into the text table rather than copying; the frame's idle step puts the text in the
    // status bar.
    statusText = &texts[TextId::Start];
    return 0;
}

LRESULT MainFrame::OnCancel(UINT, WPARAM, LPARAM, bool&) {
    // When the view answers false, nothing here changes: the buttons, flags and status text stay
    // as they were and only a beep is heard.
    if (!gameView->SetRunning(false)) {
        MessageBeep(MB_ICONINFORMATION);
        return 0;
    }
    ShowWindow(controls.startButton, SW_SHOW);
    ShowWindow(controls.cancelButton, SW_HIDE);
    ShowWindow(controls.pauseButton, SW_HIDE);
    ShowWindow(controls.continueButton, SW_HIDE);
    // Hides the preview without touching showNext, so the next start shows it again if the box is
    // still checked.
    ShowPreview(false);
    gameOver = false;
    nextShown = false;
    DescribeWell();
    statusText = &texts[TextId::Cancel];
    return 0;
}

LRESULT MainFrame::OnPause(UINT, WPARAM, LPARAM, bool&) {
    // The game is paused before the description is refreshed, because ReadWell takes the state
    // from the game itself.
    gameView->SetPaused(true);
    ShowWindow(controls.pauseButton, SW_HIDE);
    ShowWindow(controls.continueButton, SW_SHOW);
    DescribeWell();
    statusText = &texts[TextId::Pause];
    return 0;
}

LRESULT MainFrame::OnContinue(UINT, WPARAM, LPARAM, bool&) {
    gameView->SetPaused(false);
    ShowWindow(controls.pauseButton, SW_SHOW);
    ShowWindow(controls.continueButton, SW_HIDE);
    DescribeWell();
    statusText = &texts[TextId::Continue];
    return 0;
}

LRESULT MainFrame::OnGrid(UINT, WPARAM, LPARAM, bool&) {
    // An automatic check box has already switched when its click is reported, so the state read
    // here is the new one.
    gameView->SetShowGrid(IsChecked(controls.gridCheck));
    return 0;
}

LRESULT MainFrame::OnSound(UINT, WPARAM, LPARAM, bool&) {
    gameView->SetSoundOn(IsChecked(controls.soundCheck));
    return 0;
}

// Works with or without a running game: the choice is kept in showNext for the next start and
// applied to the preview at once.
LRESULT MainFrame::OnShowNext(UINT, WPARAM, LPARAM, bool&) {
    showNext = IsChecked(controls.showNextCheck);
    ShowPreview(showNext);
    DescribeWell();
    return 0;
}

// Builds the children in dependency order from the size given at creation; OnSize lays them out
// again for later sizes. The positions here and in LayOut follow the same rows and must be changed
// together.
LRESULT MainFrame::OnCreate(UINT, WPARAM, LPARAM lParam, bool&) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    const int cx = create->cx;
    const int cy = create->cy;
    // Keeps this window from painting over its children.
    SetWindowLongW(hwnd, GWL_STYLE,
                   GetWindowLongW(hwnd, GWL_STYLE) |
                       static_cast<LONG>(WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    // A class background given as a system colour needs the 1 added, as zero would mean no brush.
    SetClassLongW(hwnd, GCL_HBRBACKGROUND, COLOR_BTNFACE + 1);

    gameView->CreateView(hwnd, {Margin, Margin, cx - ViewRightFromRight, cy - Margin}, ViewStyle,
                         ViewExStyle, GameViewId);
    // Needs the view's window, so it follows CreateView.
    touchPlay = std::make_unique<TouchPlay>(gameView->hwnd);

    // The id goes where a top-level window would have its menu; it comes back with each click and
    // selects the handler in the message map.
    auto control = [this](const char16_t* className, const std::u16string& text, DWORD style,
                          const RECT& r, UINT id) {
        return CreateWindowExW(0, className, text.c_str(), style, r.left, r.top, r.right - r.left,
                               r.bottom - r.top, hwnd, id, nullptr, nullptr);
    };
    controls.startButton =
        control(u"BUTTON", texts[TextId::Start], PushButtonShown, ColumnRow(cx, 0), StartButtonId);
    controls.cancelButton = control(u"BUTTON", texts[TextId::Cancel], PushButtonHidden,
                                    ColumnRow(cx, 0), CancelButtonId);
    controls.pauseButton =
        control(u"BUTTON", texts[TextId::Pause], PushButtonHidden, ColumnRow(cx, 1), PauseButtonId);
    controls.continueButton = control(u"BUTTON", texts[TextId::Continue], PushButtonHidden,
                                      ColumnRow(cx, 1), ContinueButtonId);
    controls.gridCheck =
        control(u"BUTTON", texts[TextId::Grid], CheckBoxStyle, ColumnRow(cx, 2), GridCheckId);
    // BM_SETCHECK sends no click notification, so setting the boxes here does not run OnGrid,
    // OnSound or OnShowNext.
    SendMessageW(controls.gridCheck, BM_SETCHECK, BST_UNCHECKED, 0);
    controls.soundCheck =
        control(u"BUTTON", texts[TextId::Sound], CheckBoxStyle, ColumnRow(cx, 3), SoundCheckId);
    SendMessageW(controls.soundCheck, BM_SETCHECK, BST_CHECKED, 0);
    controls.showNextCheck = control(u"BUTTON", texts[TextId::ShowNext], CheckBoxStyle,
                                     ColumnRow(cx, 4), ShowNextCheckId);
    SendMessageW(controls.showNextCheck, BM_SETCHECK, BST_CHECKED, 0);
    shownScore = ScoreText();
    controls.scoreLabel =
        control(u"STATIC", shownScore, ScoreLabelStyle, ColumnRow(cx, 5), ScoreLabelId);
    controls.nextLabel =
        control(u"STATIC", texts[TextId::Next], NextLabelStyle, ColumnRow(cx, 6), NextLabelId);

    // The preview sits below the label in row 6: the row's top of 255 moves down by 26 to 281, and
    // the side of 88 puts the bottom at 369.
    RECT preview = ColumnRow(cx, 6);
    OffsetDown(preview, PreviewGap);
    preview.bottom = preview.top + PreviewSide;
    nextBrickWindow->CreatePreview(hwnd, preview, PreviewStyle, 0, NextBrickWindowId);
    SetWindowAccessibleName(gameView->hwnd, texts[TextId::Title].c_str());
    // This window has the keyboard whenever no control of its own does (at start-up, after a
    // dialog): it reads as the game and tells what the well does.
    SetWindowAccessibleName(hwnd, texts[TextId::Title].c_str());
    SetWindowAccessibleName(nextBrickWindow->hwnd, texts[TextId::Next].c_str());
    DescribeWell();

    // Set last, when every window that LayOut moves has been created.
    layoutReady = true;
    return 0;
}

// Returns only after the box is closed; the active window is its owner and is disabled meanwhile.
LRESULT MainFrame::OnHelp(UINT, WPARAM, LPARAM, bool&) {
    AboutDialog about;
    about.DoModal(GetActiveWindow());
    return TRUE;
}

void MainFrame::LayOut(int cx, int cy) {
    gameView->MoveView({Margin, Margin, cx - ViewRightFromRight, cy - Margin}, true);
    RECT r = ColumnRow(cx, 0);
    MoveTo(controls.startButton, r);
    MoveTo(controls.cancelButton, r);
    OffsetDown(r, RowStep);
    MoveTo(controls.pauseButton, r);
    // Continue takes the rectangle that Pause was just given, so the row advances only after it.
    // Grid, sound, preview box and score then fill rows 2 to 5, which leaves r at row 6 for the
    // label.
    for (HWND control : {controls.continueButton, controls.gridCheck, controls.soundCheck,
                         controls.showNextCheck, controls.scoreLabel}) {
        MoveTo(control, r);
        OffsetDown(r, RowStep);
    }
    MoveTo(controls.nextLabel, r);
    OffsetDown(r, PreviewGap);
    r.bottom = r.top + PreviewSide;
    MoveTo(nextBrickWindow->hwnd, r);
}

// Sets the accessible description on both the view and this window, but only when the reading or
// the told text has changed. That makes it cheap enough to call after each event and on idle, and
// spares screen readers repeated updates.
void MainFrame::DescribeWell() {
    if (gameView->hwnd == nullptr) {
        return;
    }
    const WellReading reading = ReadWell();
    if (reading.state != described.state) {
        // What was told belongs to the state it happened in.
        toldInDescription.clear();
    }
    if (describedOnce && reading == described && toldInDescription == describedTold) {
        return;
    }
    described = reading;
    describedTold = toldInDescription;
    describedOnce = true;
    // The leading colons select the free function that words the reading, not this method of the
    // same name.
    std::u16string description = ::DescribeWell(UserLanguage(), reading);
    // The told text comes first, separated by a comma, so that the news is read before the state.
    if (!toldInDescription.empty()) {
        description = toldInDescription + u", " + description;
    }
    SetWindowAccessibleDescription(gameView->hwnd, description.c_str());
    SetWindowAccessibleDescription(hwnd, description.c_str());
}

// Collects what a player can see at the moment. The gameOver flag only tells the two idle states
// apart; a running game overrides it with Running or Paused.
WellReading MainFrame::ReadWell() const {
    const PlayControl& play = gameView->Play();
    WellReading reading;
    reading.state = gameOver ? WellState::Over : WellState::NoGame;
    if (play.IsRunning()) {
        reading.state = play.IsPaused() ? WellState::Paused : WellState::Running;
    }
    // What the score label shows, whatever the game's own count is at the moment.
    reading.score = shownScore;
    reading.level = play.GetLevel();
    const Board& board = play.GetBoard();
    if (play.IsRunning() && play.IsBrickVisible()) {
        reading.falling = ColoursOf(board.GetCurrentBrick());
        reading.column = std::int32_t{board.GetPosition().column};
    }
    // The next brick is included only while the preview is switched on and has been given a brick
    // in this game, so the description reveals no more than the screen.
    if (play.IsRunning() && showNext && nextShown) {
        reading.next = ColoursOf(board.GetNextBrick());
    }
    return reading;
}

// Tries a direct announcement first. If that does not succeed and the caller allows it, the text
// is kept in front of the description instead, until a new brick or a change of state clears it.
void MainFrame::Tell(const std::u16string& text, bool inDescription) {
    if (!AnnounceAccessibleText(gameView->hwnd, text.c_str()) && inDescription) {
        toldInDescription = text;
    }
    DescribeWell();
}

// Updates the stored text and the label together; ReadWell uses the stored text, so the
// description and the label agree.
void MainFrame::ShowScore() {
    shownScore = ScoreText();
    SetWindowTextW(controls.scoreLabel, shownScore.c_str());
}

std::u16string MainFrame::ScoreText() const {
    return FormatScoreLabel(texts[TextId::Score], gameView->GetScore());
}

// Label and preview are shown or hidden as a pair. The player's choice in showNext is not changed
// here.
void MainFrame::ShowPreview(bool show) {
    ShowWindow(controls.nextLabel, show ? SW_SHOW : SW_HIDE);
    ShowWindow(nextBrickWindow->hwnd, show ? SW_SHOW : SW_HIDE);
}
