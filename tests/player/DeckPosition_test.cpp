// Position knobs on the real engine: dragging, the seek on release, the scratch sounds on the clip player,
// and the display swap button.
#include "DeckTestSupport.h"

#include "app/AppFolder.h"
#include "app/Twips.h"
#include "player/skin/SkinImage.h"

#include <QCursor>
#include <QTimer>

using namespace player;

namespace {

constexpr int ClipPlayer = 3;

// Both songs last ten seconds, so one percent of a song is 0.1 second. The handlers are called
// directly with zero coordinates and the real cursor is moved instead, because the knob's travel
// is taken from the cursor position.
class DeckPosition : public DeckTest {
protected:
    void SetUp() override
    {
        DeckTest::SetUp();
        addSong(QStringLiteral("Ten"), 10);
        addSong(QStringLiteral("Other"), 10);
        // Scratch sounds of 1 to 4 seconds, so the clip player's length tells which one it holds.
        for (int level = 1; level <= 4; ++level) {
            // A fatal failure here makes gtest skip the test body, so no test runs without its
            // sounds. The number in the file name is both the SliderSoundLevel that picks it and
            // its length in seconds.
            ASSERT_TRUE(fixtures::WriteToneWav(app::AppFolder() + QStringLiteral("/Slider%1.mp3").arg(level), 800,
                                               level, 44100, 2, 0.2));
        }
    }

    SkinImage* knob(int deck) const { return window->btnSliderPos[deck]; }

    // Takes the knob with the cursor at its left edge, moves it by `dx` pixels and lets go.
    void dragBy(int deck, int dx, int button = 1)
    {
        // Only the distance between this point and the later one counts. The cursor must be here
        // before the press, which fixes the grab point.
        const QPoint start(400, 300);
        QCursor::setPos(start);
        window->btnSliderPos_MouseDown(deck, button, 0, 0, 0);
        QCursor::setPos(start + QPoint(dx, 0));
        window->btnSliderPos_MouseMove(deck, button, 0, 0, 0);
        window->btnSliderPos_MouseUp(deck, button, 0, 0, 0);
    }

    QString clipHeld() { return engine->DurationText(ClipPlayer); }
};

} // namespace

TEST_F(DeckPosition, DraggingHoldsTheDisplayAndReleasingSeeksToTheKnobsPercent)
{
    playRow(0, 1);
    SliderSound = 0;
    ASSERT_TRUE(window->tmrDuration->isActive());
    knob(0)->move(0, knob(0)->y());

    const QPoint start(400, 300);
    QCursor::setPos(start);
    window->btnSliderPos_MouseDown(0, 1, 0, 0, 0);
    EXPECT_EQ(window->KnobDragging, -1);
    EXPECT_EQ(knob(0)->Picture(), 67);
    EXPECT_EQ(window->SeekRestart, -1) << "deck A's knob marks the restart";
    QCursor::setPos(start + QPoint(900, 0));
    window->btnSliderPos_MouseMove(0, 1, 0, 0, 0);
    EXPECT_EQ(app::Tw(knob(0)->x()), 7050) << "the groove ends at 470 pixels";
    EXPECT_FALSE(window->tmrDuration->isActive());
    QCursor::setPos(start + QPoint(-50, 0));
    window->btnSliderPos_MouseMove(0, 1, 0, 0, 0);
    EXPECT_EQ(knob(0)->x(), 0);
    // The place is worked out from the grab point, not added up from move to move: after hitting
    // both ends, 3 pixels from the start still gives 3.
    QCursor::setPos(start + QPoint(3, 0));
    window->btnSliderPos_MouseMove(0, 1, 0, 0, 0);
    EXPECT_EQ(knob(0)->x(), 3);
    window->btnSliderPos_MouseUp(0, 1, 0, 0, 0);
    EXPECT_EQ(engine->PositionUnit, Amp3dj::UnitMilliseconds);
    EXPECT_TRUE(window->tmrDuration->isActive());
    EXPECT_EQ(knob(0)->Picture(), 68);
    EXPECT_EQ(window->KnobDragging, 0);
    // The seek goes to a whole percent, 0.1 second into the song; the tolerance of 0.05 is tight
    // enough to reject an unrounded 0.64.
    EXPECT_NEAR(engine->PositionPercent(0), 1.0, 0.05) << "3 / 4.7 = 0.64 rounds to 1 %";

    // A grab part-way along the knob keeps that offset while it moves.
    QCursor::setPos(start);
    // The cursor is at 400 and the knob at 200, so the 35 pixels must be added to 200. The result,
    // 235, is exactly half of the 470 pixel groove, hence 50 %.
    knob(0)->move(200, knob(0)->y());
    window->btnSliderPos_MouseDown(0, 1, 0, 0, 0);
    QCursor::setPos(start + QPoint(35, 0));
    window->btnSliderPos_MouseMove(0, 1, 0, 0, 0);
    window->btnSliderPos_MouseUp(0, 1, 0, 0, 0);
    EXPECT_EQ(knob(0)->x(), 235);
    EXPECT_NEAR(engine->PositionPercent(0), 50.0, 0.05);
}

TEST_F(DeckPosition, KnobsAreDeadWhileNoSongPlays)
{
    window->btnSliderPos_MouseDown(1, 1, 0, 0, 0);
    EXPECT_EQ(window->KnobDragging, 0);
    EXPECT_EQ(knob(1)->Picture(), 68);
    window->btnSliderPos_MouseMove(1, 1, 0, 0, 0);
    EXPECT_EQ(window->SliderTouched, 0);
    EXPECT_EQ(knob(1)->x(), 0);

    // A move over the knob of a playing song marks it touched, without a drag.
    playRow(1, 1);
    window->btnSliderPos_MouseMove(1, 0, 0, 0, 0);
    EXPECT_EQ(window->SliderTouched, -1);
    EXPECT_TRUE(window->tmrDuration->isActive());

    // The song ends during a drag: the release only ends the drag.
    window->btnSliderPos_MouseDown(1, 1, 0, 0, 0);
    EXPECT_EQ(window->SeekRestart, 0) << "deck B's knob leaves it alone";
    // The end of the song is imitated by clearing the flag and stopping the timer. The release
    // must then neither seek nor start the timer again; since nothing is rendered in between, the
    // position can be compared exactly.
    SongPlaying = 0;
    window->tmrDuration->stop();
    const double before = engine->PositionPercent(1);
    window->btnSliderPos_MouseUp(1, 1, 0, 0, 0);
    EXPECT_EQ(window->KnobDragging, 0);
    EXPECT_EQ(knob(1)->Picture(), 68);
    EXPECT_FALSE(window->tmrDuration->isActive());
    EXPECT_EQ(engine->PositionPercent(1), before);
}

TEST_F(DeckPosition, ScratchSoundRules)
{
    const struct {
        // A scratch starts when the dragged deck is the only one playing and either SliderSound is
        // on or button 2 is used. So the fourth row is silent because both decks play, and the
        // fifth because deck A's knob is dragged while deck B plays. Level 7 has no sound file,
        // yet still sets ClipPlaying.
        int sliderSound, button, aPlaying, bPlaying, deck, level;
        const char* clip; // the scratch held by the clip player, "" for none
    } cases[] = {
        {1, 1, -1, 0, 0, 4, "00:04"}, {0, 1, -1, 0, 0, 4, ""},      {0, 2, -1, 0, 0, 4, "00:04"},
        {1, 1, -1, -1, 0, 4, ""},     {1, 1, 0, -1, 0, 4, ""},      {1, 1, 0, -1, 1, 2, "00:02"},
        {1, 1, -1, 0, 0, 1, "00:01"}, {1, 1, -1, 0, 0, 7, "00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "sound " << c.sliderSound << " button " << c.button << " playing "
                                        << c.aPlaying << c.bPlaying << " deck " << c.deck << " level " << c.level);
        // Each row starts with an unloaded clip player; a sound left from the row before would
        // otherwise be taken for this row's result.
        engine->LoadSound(ClipPlayer, QString());
        window->ClipPlaying = 0;
        SongPlaying = 1;
        SliderSound = c.sliderSound;
        SliderSoundLevel = c.level;
        DeckAPlaying = c.aPlaying;
        DeckBPlaying = c.bPlaying;
        dragBy(c.deck, 10, c.button);
        const bool played = QLatin1String(c.clip) != QLatin1String("");
        EXPECT_EQ(window->ClipPlaying, played ? -1 : 0);
        if (played) {
            EXPECT_EQ(clipHeld(), QLatin1String(c.clip));
            // An empty path unloads the clip player: nothing is heard.
            EXPECT_EQ(engine->PlayerStatus(ClipPlayer), c.level == 7 ? Amp3dj::StatusEmpty : Amp3dj::StatusPlaying);
        } else {
            EXPECT_EQ(engine->PlayerStatus(ClipPlayer), Amp3dj::StatusEmpty);
        }
    }
}

TEST_F(DeckPosition, SwapButtonSwitchesBothDecksBetweenTheirDisplays)
{
    // One click switches both decks together, and the two views of a deck are enabled in turn, not
    // at once.
    window->btnSwapSpectrum_Click();
    EXPECT_EQ(window->SpectrumSwapped, 1);
    EXPECT_EQ(window->btnSwapSpectrum->Picture(), 80);
    for (int deck = 0; deck < 2; ++deck) {
        EXPECT_FALSE(engine->SpectrumView.isEnabled(deck));
        EXPECT_TRUE(engine->AltSpectrumView.isEnabled(deck));
    }
    window->btnSwapSpectrum_Click();
    EXPECT_EQ(window->SpectrumSwapped, 0);
    EXPECT_EQ(window->btnSwapSpectrum->Picture(), 79);
    for (int deck = 0; deck < 2; ++deck) {
        EXPECT_TRUE(engine->SpectrumView.isEnabled(deck));
        EXPECT_FALSE(engine->AltSpectrumView.isEnabled(deck));
    }
}
