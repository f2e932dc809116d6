// The lyrics panel's controls, show rules and switch, and the full-screen lyrics window: the copy of the lyrics and
// the info line, text size and bold, play, scroll, opening and closing.
#include "SongViewTestSupport.h"

#include "app/Twips.h"
#include "player/playlist/PlayListModel.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "player/window/frmLyricsFullScreen.h"
#include "tags/PlayerTags.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

using namespace player;

namespace {

// Tests the lyrics panel of the player window and the full-screen window frmLyricsFullScreen that
// copies its text. The panel's box is filled when a song is selected; UpdateBigLyrics then carries
// the text and the selected row's names over to the big window. LyricsFullScreen() creates that
// window at the first call and returns the same one until it is closed. Switch, sizes, weights and
// the playing flag are globals, so tests set the ones they depend on before they act.
class Lyrics : public SongViewTest {};

// The point size and weight of the first character of the box.
std::pair<double, bool> firstCharFormat(QTextEdit* box)
{
    QTextCursor cursor(box->document());
    // charFormat() describes the character before the cursor's position, so the step to position 1
    // makes it the first character's format.
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    const QTextCharFormat format = cursor.charFormat();
    return {format.fontPointSize(), format.fontWeight() == QFont::Bold};
}

} // namespace

TEST_F(Lyrics, PanelShowsOnlyForLyricsWithTheSwitchOn)
{
    const struct {
        const char* lyrics;
        int showLyrics;
        bool shown;
    } cases[] = {{"Words", 1, true}, {"Words", 0, false}, {"", 1, false}, {"", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lyrics);
        SCOPED_TRACE(c.showLyrics);
        // Hiding the panel first keeps one case from leaking into the next: whatever is visible
        // afterwards was shown by LyricsOn().
        window->PanelLyrics->hide();
        window->Tags->CurrentLyrics = QLatin1String(c.lyrics);
        ShowLyrics = c.showLyrics;
        window->LyricsOn();
        EXPECT_EQ(!window->PanelLyrics->isHidden(), c.shown);
    }

    // The switch: off hides the panel and the full-screen window, on shows the panel for lyrics at hand.
    ShowLyrics = 1;
    window->Tags->CurrentLyrics = QStringLiteral("Words");
    window->LyricsOn();
    // The first switch calls the handler directly, the second goes through a real mouse click and
    // so also proves that the button is connected. The lyrics are still at hand, so the panel
    // returns without another LyricsOn().
    window->btnShowLyrics_Click();
    EXPECT_EQ(ShowLyrics, 0);
    EXPECT_EQ(window->lblShowLyrics->text(), QStringLiteral("Lyrics Off"));
    EXPECT_EQ(window->btnShowLyrics->Picture(), 18);
    EXPECT_TRUE(window->PanelLyrics->isHidden());
    QTest::mouseClick(window->btnShowLyrics, Qt::LeftButton);
    EXPECT_EQ(ShowLyrics, 1);
    EXPECT_EQ(window->lblShowLyrics->text(), QStringLiteral("Lyrics On"));
    EXPECT_EQ(window->btnShowLyrics->Picture(), 17);
    EXPECT_FALSE(window->PanelLyrics->isHidden());

    // A song read for the selection fills the box in the panel's size and weight.
    LyricsFontSize = 16;
    LyricsBold = 0;
    const QString song = WriteTaggedMp3(QStringLiteral("ly-song.mp3"),
                                        {.title = QStringLiteral("Sung"), .lyrics = QStringLiteral("One\nTwo")});
    load({song});
    arrange();
    window->SelectSong(0);
    EXPECT_EQ(window->txtLyrics->toPlainText(), QStringLiteral("One\nTwo"));
    EXPECT_EQ(firstCharFormat(window->txtLyrics), std::make_pair(16.0, false));
    // The caret stands at the start, so the lyrics are shown from their first line.
    EXPECT_EQ(window->txtLyrics->textCursor().position(), 0);
}

TEST_F(Lyrics, PanelCaptionAndButtonsSitAtTheirPlaces)
{
    const QLabel* caption = window->PanelLyrics->findChild<QLabel*>(QStringLiteral("Thetxt(0)"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("Lyrics"));
    // isHidden() reads the control's own state. isVisible() would also be false whenever the panel
    // or the window around it is not shown.
    EXPECT_FALSE(caption->isHidden());
    EXPECT_TRUE(caption->font().bold());
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(0x5A, 0x78, 0x8F));
    const struct {
        const char* name;
        double left, top, width, height;
    } places[] = {
        {"Thetxt(0)", 30, 60, 735, 210},          {"btnHideLyrics(2)", 795, 30, 270, 270},
        {"btnHideLyrics(3)", 1770, 30, 270, 270}, {"btnHideLyrics(4)", 2160, 15, 300, 300},
        {"btnHideLyrics(7)", 2580, 30, 270, 285}, {"btnHideLyrics(0)", 4395, 60, 210, 210},
        {"btnHideLyrics(1)", 4725, 60, 210, 210},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.name);
        const QWidget* control = window->PanelLyrics->findChild<QWidget*>(QLatin1String(p.name));
        ASSERT_NE(control, nullptr);
        EXPECT_FALSE(control->isHidden());
        // The places are given in twips and pass through the same conversion to pixels as
        // app::TwipsRect does for any caller, so rounding is part of the expected value.
        EXPECT_EQ(control->geometry(), app::TwipsRect(p.left, p.top, p.width, p.height));
    }
    for (int hidden : {5, 6, 8, 9})
        EXPECT_TRUE(window->btnHideLyrics[hidden]->isHidden()) << hidden;
    EXPECT_EQ(window->btnHideLyrics[4]->toolTip(), QStringLiteral(" Text Bold  "));
}

TEST_F(Lyrics, FullScreenCopiesTheLyricsAndNamesTheSelectedRow)
{
    window->SideFileLoaded = -1;
    window->SideTitles << QStringLiteral("Title") << QStringLiteral("Alone");
    window->SideAlbums << QStringLiteral("Album") << QString();
    window->SideArtists << QStringLiteral("Artist") << QString();
    window->SideTempos << QStringLiteral("0") << QStringLiteral("0");
    const QString song = WriteTone(QStringLiteral("ly-row.wav"));
    load({song, song});
    // The model counts rows from 0 and ListView1 from 1, so this row 1 is the one selected as row
    // 2 further down.
    window->ListModel->setCell(1, PlayListModel::ColAlbum, QString()); // a row without album and artist
    window->ListModel->setCell(1, PlayListModel::ColArtist, QString());
    window->txtLyrics->setPlainText(QStringLiteral("Line one\nLine two"));
    // The big window has its own size and weight, apart from LyricsFontSize and LyricsBold of the
    // panel.
    BigLyricsFontSize = 20;
    BigLyricsBold = 0;

    window->ListView1->selectRow(1);
    window->UpdateBigLyrics();
    frmLyricsFullScreen* big = window->LyricsFullScreen();
    EXPECT_EQ(big->txtLyrics->toPlainText(), QStringLiteral("Line one\nLine two"));
    EXPECT_EQ(firstCharFormat(big->txtLyrics), std::make_pair(20.0, false));
    // The mask drops the vertical flags, so only the horizontal alignment is compared.
    EXPECT_EQ(big->txtLyrics->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_EQ(big->lblSongInfo->text(), QStringLiteral("Title - Album - Artist"));
    window->ListView1->selectRow(2);
    // Selecting a row is followed by a new call, which builds the info line from the row selected
    // at that moment.
    window->UpdateBigLyrics();
    EXPECT_EQ(big->lblSongInfo->text(), QStringLiteral("Alone")) << "no separators without album and artist";
    EXPECT_EQ(window->LyricsFullScreen(), big) << "loaded once, at the first reference";
    // Filling the window does not open it.
    EXPECT_TRUE(big->isHidden());
}

TEST_F(Lyrics, FullScreenTextSizeStepsAndBold)
{
    frmLyricsFullScreen* big = window->LyricsFullScreen();
    big->txtLyrics->setPlainText(QStringLiteral("Words"));
    // Sizes move in steps of 4 between 8 and 24. A start of 0 behaves like 8: up gives 12, down
    // gives 8. From 22 a step up would reach 26 and is held at 24. The repeated last sizes check
    // that further clicks at a limit change nothing.
    const struct {
        int start;
        bool up;
        std::vector<int> sizes;
    } cases[] = {
        {0, true, {12, 16, 20, 24, 24}}, {0, false, {8, 8}}, {24, false, {20, 16, 12, 8, 8}}, {22, true, {24}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        BigLyricsFontSize = c.start;
        for (int expected : c.sizes) {
            // Despite its name, cmdForward is the button that makes the text smaller.
            QTest::mouseClick(c.up ? big->cmdTextUp : big->cmdForward, Qt::LeftButton);
            EXPECT_EQ(BigLyricsFontSize, expected);
            EXPECT_EQ(firstCharFormat(big->txtLyrics).first, expected);
        }
    }

    BigLyricsBold = 1;
    big->BigTextBold_Click(0);
    EXPECT_EQ(BigLyricsBold, 0);
    EXPECT_FALSE(firstCharFormat(big->txtLyrics).second);
    // Element 0 is the button that is clicked; elements 1 and 2 supply its pictures for bold on
    // and bold off.
    EXPECT_EQ(big->BigTextBold[0]->Picture(), big->BigTextBold[2]->Picture());
    QTest::mouseClick(big->BigTextBold[0], Qt::LeftButton);
    EXPECT_EQ(BigLyricsBold, 1);
    EXPECT_TRUE(firstCharFormat(big->txtLyrics).second);
    EXPECT_EQ(big->BigTextBold[0]->Picture(), big->BigTextBold[1]->Picture());
}

TEST_F(Lyrics, FullScreenOpensMaximisedWithoutFrameAndItsCloseUnloadsIt)
{
    frmLyricsFullScreen* big = window->LyricsFullScreen();
    QString lines;
    for (int i = 0; i < 200; ++i)
        lines += QStringLiteral("Line %1\n").arg(i);
    window->txtLyrics->setPlainText(lines);
    window->UpdateBigLyrics();
    EXPECT_TRUE(big->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(big->windowTitle(), QStringLiteral("Lyrics"));

    bool wasVisible = false;
    int scrolled = -1;
    // A QPointer turns null when its object is deleted, so it can be tested after the close, when
    // the plain pointer big may no longer be used.
    QPointer<frmLyricsFullScreen> guard(big);
    // exec() blocks until the window closes, so the checks run from a timer inside its event loop.
    // The results go into locals and are compared afterwards. The click on Image1 must come last,
    // since it closes the window and lets exec() return.
    QTimer::singleShot(50, big, [&] {
        wasVisible = big->isVisible() && (big->windowState() & Qt::WindowMaximized);
        window->ScrollBigLyrics();
        scrolled = big->txtLyrics->textCursor().position();
        QTest::mouseClick(big->Image1, Qt::LeftButton);
    });
    big->exec();
    EXPECT_TRUE(wasVisible);
    // characterCount() includes the document's closing paragraph mark, so the last caret position
    // is one less. The count is taken from the panel's box, which holds the same text and still
    // exists.
    EXPECT_EQ(scrolled, window->txtLyrics->document()->characterCount() - 1) << "the caret went to the end";
    EXPECT_TRUE(guard.isNull()) << "closing unloads the window";
    frmLyricsFullScreen* again = window->LyricsFullScreen();
    // The new window is not compared with big, because a new object may be given the address of
    // the deleted one.
    EXPECT_NE(again, nullptr);
    EXPECT_TRUE(again->isHidden());

    // LyricsOff hides it with the panel.
    again->show();
    window->PanelLyrics->show();
    window->LyricsOff();
    EXPECT_TRUE(window->PanelLyrics->isHidden());
    // Asking for the window anew, in place of using again, keeps the check valid whether LyricsOff
    // hides the window or unloads it.
    EXPECT_TRUE(window->LyricsFullScreen()->isHidden());
}

TEST_F(Lyrics, FullScreenPlayPressesDeckAOnlyWhileNothingPlays)
{
    frmLyricsFullScreen* big = window->LyricsFullScreen();
    // The spy listens to the player's own play button: the big window starts a song by making that
    // button send MouseUp.
    QSignalSpy pressed(window->btnPlay, &SkinImage::MouseUp);
    // The flag is set by hand, so both cases can be tested without playing a song.
    SongPlaying = 1;
    big->cmdPlay_Click();
    EXPECT_EQ(pressed.count(), 0);
    SongPlaying = 0;
    big->cmdPlay_Click();
    ASSERT_EQ(pressed.count(), 1);
    // No real mouse is involved, so the signal carries four zeros as its arguments.
    EXPECT_EQ(pressed.at(0), (QList<QVariant>{0, 0, 0, 0}));
}
