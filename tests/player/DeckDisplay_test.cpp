// The deck display on the real engine: the 100 ms tick (time text, position knob, near-end colour and
// alert, knob blink, deck button frames, lyrics jump) and the now-playing cover with its reflection.
#include "DeckTestSupport.h"

#include "app/Twips.h"
#include "pictureviewer/PictureViewer.h"
#include "player/skin/SkinImage.h"
#include "player/window/DeckParts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QTextEdit>

using namespace player;

namespace {

class DeckDisplay : public DeckTest {
protected:
    void SetUp() override
    {
        DeckTest::SetUp();
        addSong(QStringLiteral("Ten"), 10);
        addSong(QStringLiteral("Other"), 10);
    }

    void seekPercent(int deck, int percent)
    {
        engine->PositionUnit = Amp3dj::UnitPercent;
        engine->Seek(deck, percent);
        render(0.01);
    }

    QColor timeColour(int deck) const { return window->lblTime[deck]->palette().color(QPalette::WindowText); }

    int knobX(int deck) const { return window->btnSliderPos[deck]->x(); }
};

// Bands of flat colour ten rows high, so that every row's place shows in its colour.
QImage BandedCover(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    QPainter painter(&image);
    for (int band = 0; band * 10 < size; ++band)
        painter.fillRect(0, band * 10, size, 10, QColor(band * 13 % 256, 255 - band * 7 % 256, 60 + band * 11 % 196));
    return image;
}

} // namespace

TEST_F(DeckDisplay, TickShowsTimeKnobAndNearEndOfEachDeck)
{
    SongEndAlert = 1;
    playRow(0, 1);
    window->btnSliderPos[1]->move(33, window->btnSliderPos[1]->y());

    window->tmrDuration_Timer();
    EXPECT_EQ(window->lblTime[0]->text(), QStringLiteral("00:10 / 00:00"));
    EXPECT_EQ(timeColour(0), QColor(219, 219, 219));
    EXPECT_EQ(window->lblTime[1]->text(), QStringLiteral("00:00 / 00:00")) << "an idle deck is refreshed too";
    EXPECT_EQ(knobX(1), 33) << "at 0 % the knob stays where it is";

    seekPercent(0, 50);
    window->tmrDuration_Timer();
    EXPECT_EQ(window->lblTime[0]->text(), QStringLiteral("00:10 / 00:05"));
    EXPECT_NEAR(app::Tw(knobX(0)), 50 * 4.7 * 15, 15);

    seekPercent(0, 90);
    window->tmrDuration_Timer();
    EXPECT_EQ(timeColour(0), QColor(255, 0, 0));
    EXPECT_EQ(window->DeckAAlertShown, 1);
    EXPECT_EQ(window->DeckBAlertShown, 0);
    window->DeckAAlertShown = 1;
    window->tmrDuration_Timer();
    EXPECT_EQ(window->DeckAAlertShown, 1) << "shown once in a stretch at or above 90 %";

    // Back below 90 % re-arms it; the next pass shows it again.
    seekPercent(0, 60);
    window->tmrDuration_Timer();
    EXPECT_EQ(window->DeckAAlertShown, 0);
    EXPECT_EQ(timeColour(0), QColor(219, 219, 219));
    seekPercent(0, 95);
    window->tmrDuration_Timer();
    EXPECT_EQ(window->DeckAAlertShown, 1);

    // Without the alert switch the colour still turns, and no alert is marked.
    SongEndAlert = 0;
    playRow(1, 2);
    seekPercent(1, 92);
    window->tmrDuration_Timer();
    EXPECT_EQ(timeColour(1), QColor(255, 0, 0));
    EXPECT_EQ(window->DeckBAlertShown, 0);

    // The engine's position reset puts the knob home and greys the time.
    engine->Stop(1);
    render(0.01);
    EXPECT_EQ(knobX(1), 0);
    EXPECT_EQ(timeColour(1), QColor(219, 219, 219));
}

TEST(DeckTime, TextTable)
{
    const struct {
        const char* duration;
        int minutes, seconds;
        const char* text;
    } cases[] = {
        {"04:31", 3, 5, "04:31 / 03:05"},
        {"00:00", -1, -7, "00:00 / 00:00"},
        {"123:45", 100, 9, "123:4 / 100:09"},
        {"05:00", 4, 59, "05:00 / 04:59"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeckTimeText(QLatin1String(c.duration), c.minutes, c.seconds), QLatin1String(c.text));
}

TEST_F(DeckDisplay, KnobAtTheEndStandsAt7050Twips)
{
    playRow(0, 1);
    engine->PositionUnit = Amp3dj::UnitPercent;
    engine->Seek(0, 100);
    window->tmrDuration_Timer();
    EXPECT_EQ(app::Tw(knobX(0)), 7050);
}

TEST_F(DeckDisplay, KnobsBlinkOffCentreAndPlayingDecksAnimateTheirButtons)
{
    window->btnSpeed->move(120, window->btnSpeed->y());
    QList<int> speed, pitch, deckA, deckB;
    DeckAPlaying = -1;
    for (int tick = 0; tick < 5; ++tick) {
        window->tmrDuration_Timer();
        speed << window->btnSpeed->Picture();
        pitch << window->btnBposn->Picture();
        deckA << window->imgArr2[1]->Picture();
        deckB << window->imgArr2[2]->Picture();
    }
    EXPECT_EQ(speed, (QList<int>{85, 84, 85, 84, 85}));
    EXPECT_EQ(pitch, (QList<int>{84, 84, 84, 84, 84}));
    EXPECT_EQ(deckA, (QList<int>{107, 108, 109, 110, 107}));
    EXPECT_EQ(deckB, (QList<int>(5, 111)));
    // Back at the centre the knob stands still; a stopped deck keeps the last frame shown.
    window->btnSpeed->move(100, window->btnSpeed->y());
    DeckAPlaying = 0;
    window->tmrDuration_Timer();
    EXPECT_EQ(window->btnSpeed->Picture(), 84);
    EXPECT_EQ(window->imgArr2[1]->Picture(), 107);
}

TEST_F(DeckDisplay, LyricsJumpToTheirEndOncePastHalfWay)
{
    window->txtLyrics->setPlainText(QStringLiteral("line\n").repeated(200));
    window->txtLyrics->moveCursor(QTextCursor::Start);
    auto atEnd = [this] { return window->txtLyrics->textCursor().atEnd(); };
    playRow(0, 1);
    seekPercent(0, 60);
    LyricsAutoScroll = 0;
    window->tmrDuration_Timer();
    EXPECT_FALSE(atEnd());
    EXPECT_EQ(LyricsJumped, 0);
    LyricsAutoScroll = 1;
    window->tmrDuration_Timer();
    EXPECT_TRUE(atEnd());
    EXPECT_EQ(LyricsJumped, -1);
    window->txtLyrics->moveCursor(QTextCursor::Start);
    window->tmrDuration_Timer();
    EXPECT_FALSE(atEnd()) << "once per stretch";
    seekPercent(0, 10);
    window->tmrDuration_Timer();
    EXPECT_EQ(LyricsJumped, 0);
}

TEST_F(DeckDisplay, CoverIsSizedWithAMirroredDarkStripAndTheClipboardIsLeftAlone)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("the user's copy"));
    const QImage cover = BandedCover(170);
    window->RemImage = cover;
    window->CoverFound = -1;
    window->Thetxt[3]->setText(QStringLiteral("Ten"));
    window->ShowPlayingCover(0);

    const QImage& now = window->PicNow->Picture();
    const QImage& shadow = window->PicNowShadow->Picture();
    ASSERT_EQ(now.size(), QSize(170, 170));
    ASSERT_EQ(shadow.size(), QSize(170, 33));
    EXPECT_EQ(window->DefaultCoverShown, 0);
    // Inside the bevel, the middle of each band is the cover's own colour.
    for (int y = 5; y < 165; y += 10)
        EXPECT_EQ(now.pixel(85, y), cover.pixel(85, y)) << y;
    // Row y of the strip is cover row 169 - y at a fifth of its brightness (99 % then 20 %).
    for (int y = 0; y < 33; ++y) {
        const QRgb source = cover.pixel(40, 169 - y);
        const QRgb strip = shadow.pixel(40, y);
        EXPECT_NEAR(qRed(strip), qRed(source) * 0.99 * 0.2, 1.01) << y;
        EXPECT_NEAR(qGreen(strip), qGreen(source) * 0.99 * 0.2, 1.01) << y;
        EXPECT_NEAR(qBlue(strip), qBlue(source) * 0.99 * 0.2, 1.01) << y;
    }
    EXPECT_FALSE(window->PicNow->isHidden());
    EXPECT_FALSE(window->PicNowShadow->isHidden());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the user's copy"));

    // A larger cover is sized down to the same 170 x 170.
    window->RemImage = BandedCover(500);
    window->ShowPlayingCover(0);
    EXPECT_EQ(window->PicNow->Picture().size(), QSize(170, 170));
}

TEST_F(DeckDisplay, CDTracksAndSongsWithoutCoverShowTheDisc)
{
    window->RemImage = BandedCover(170);
    const struct {
        const char* captionA;
        const char* captionB;
        int startingDeck, coverFound, defaultShown;
    } cases[] = {
        {"CD / Track 01", "Other", 0, -1, -1},
        {"Ten", "Other", 1, 0, -1},
        // The prefix is the starting deck's: deck B's song keeps its cover while deck A holds a CD track.
        {"CD / Track 01", "Other", 1, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.captionA << " / " << c.captionB << " deck " << c.startingDeck);
        window->Thetxt[3]->setText(QLatin1String(c.captionA));
        window->Thetxt[6]->setText(QLatin1String(c.captionB));
        window->CurrentDeck = 0;
        window->CoverFound = c.coverFound;
        window->ShowPlayingCover(c.startingDeck);
        EXPECT_EQ(window->DefaultCoverShown, c.defaultShown);
        const QImage& now = window->PicNow->Picture();
        EXPECT_EQ(now.pixel(85, 45) == window->RemImage.pixel(85, 45), c.defaultShown == 0);
    }
}
