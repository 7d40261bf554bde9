/*
 * Checks that under a Korean locale the window texts, the status bar and the descriptions for
 * screen readers come out in Korean. It reads the texts of a fresh window first, then starts a
 * game and sets both bricks' colours, so that the full spoken sentence is known.
 */
#include "engine/Board.h"
#include "tests/shell/support/GameWindow.h"
#include "texts/SystemLocale.h"
#include "view/GameView.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

// Runs in its own registration with a Korean locale.
TEST(KoreanTexts, TheWindowsSpeakKorean) {
    if (PRIMARYLANGID(GetSystemDefaultLangID()) != LANG_KOREAN) {
        GTEST_SKIP() << "needs a Korean locale (LANG=ko_KR.UTF-8)";
    }
    GameWindow game;
    const auto& c = game.Controls();
    EXPECT_EQ(game.TitleAndColumnTexts(),
              (std::vector<std::u16string>{u"벨크 조브렐 1.0", u"시작", u"취소", u"일시정지",
                                           u"계속", u"도움선", u"소리", u"다음 브릭 보이기",
                                           u"점수: 0", u"다음 브릭"}));

    // The Hangul is drawn: the label shows dark glyph pixels on its background.
    const QImage label = GameWindow::WidgetOf(c.nextLabel)->grab().toImage();
    // Counts pixels with a grey value below 100 of 255. An empty light label would give none, so
    // more than 20 means that glyphs were drawn.
    int dark = 0;
    for (int y = 0; y < label.height(); ++y) {
        for (int x = 0; x < label.width(); ++x) {
            dark += qGray(label.pixel(x, y)) < 100;
        }
    }
    EXPECT_GT(dark, 20);

    GameWindow::Click(c.startButton);
    GameWindow::Pump(20);
    EXPECT_EQ(GameWindow::TextOf(game.Frame().StatusBar()), u"시작");
    // Screen readers hear the well's state in the texts' language.
    const QAccessibleInterface* well =
        QAccessible::queryAccessibleInterface(GameWindow::WidgetOf(game.View().hwnd));
    EXPECT_EQ(well->text(QAccessible::Name), QString::fromUtf8("벨크 조브렐 1.0"));
    EXPECT_EQ(well->text(QAccessible::Description).toStdString(), "게임 진행 중, 점수: 0, 레벨 1");
    ASSERT_TRUE(game.WaitForFallingBrick());
    game.BoardForSetup().SetCurrentColours(1, 2, 3);
    game.BoardForSetup().SetNextColours(4, 5, 6);
    // Colours 1 to 3 name the falling brick and 4 to 6 the next one, each from the top; column 4
    // is where the brick enters.
    const std::string expected =
        "게임 진행 중, 점수: 0, 레벨 1, 브릭 빨강, 노랑, 파랑, 4열, 다음 브릭 초록, 자홍, 청록";
    // The description is updated some time after the colours are set, so it is polled for up to
    // two seconds.
    EXPECT_TRUE(GameWindow::WaitUntil(
        [&] { return well->text(QAccessible::Description).toStdString() == expected; }, 2000))
        << well->text(QAccessible::Description).toStdString();
}
