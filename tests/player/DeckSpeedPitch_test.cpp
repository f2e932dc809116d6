// Speed and pitch knobs on the real engine, the back-to-normal buttons, Memorise and Reset, the memory
// applied when a deck starts, and SpeedPitch.dat under a decimal-comma locale.
#include "DeckTestSupport.h"

#include "app/Twips.h"
#include "app/Wait.h"
#include "player/skin/SkinImage.h"
#include "player/state/PlayerSettingsFiles.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace player;

namespace {

// Row 1 of the play list is songs[0] and row 2 is songs[1]. Both knobs have a groove of 0 to 200
// pixels with normal at 100, and five pixels make one unit of speed or pitch.
class DeckSpeedPitch : public DeckTest {
protected:
    void SetUp() override
    {
        DeckTest::SetUp();
        QFile::remove(SpeedPitchPath());
        window->BeatMatchOn = 0;
        songs << addSong(QStringLiteral("Tune, with comma"), 3) << addSong(QStringLiteral("Other"), 3);
    }

    // The default locale belongs to the whole process, so without this the German one would leak
    // into later tests. gtest runs TearDown even after a failed ASSERT.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Takes the knob with the cursor on its left edge, slides it to `x` pixels and lets go.
    void slide(SkinImage* knob, int x)
    {
        const bool speed = knob == window->btnSpeed;
        // The cursor starts at 300 plus the knob's present place and ends at 300 plus `x`, so the
        // knob lands on `x` from wherever it was left: from 100 to 112 the cursor goes from 400 to
        // 412.
        const QPoint grab(300 + knob->x(), 200);
        QCursor::setPos(grab);
        speed ? window->btnSpeed_MouseDown(1, 0, 0, 0) : window->btnBposn_MouseDown(1, 0, 0, 0);
        QCursor::setPos(QPoint(300 + x, 200));
        speed ? window->btnSpeed_MouseMove(1, 0, 0, 0) : window->btnBposn_MouseMove(1, 0, 0, 0);
        speed ? window->btnSpeed_MouseUp(1, 0, 0, 0) : window->btnBposn_MouseUp(1, 0, 0, 0);
    }

    // Answers the next system message box with `button`.
    void answerNextQuestion(QMessageBox::StandardButton button)
    {
        // Must be set up before the click that opens the box, as that click does not return until
        // the box is answered: the timer then fires inside the box's own event loop. If no box
        // shows up within 5 seconds, nothing is clicked.
        QTimer::singleShot(0, [button] {
            app::WaitUntil([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
                           5000);
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                question = box->text();
                box->button(button)->click();
            }
        });
    }

    QStringList songs;
    static inline QString question;
};

} // namespace

TEST_F(DeckSpeedPitch, KnobPlacesGiveSpeedAndPitch)
{
    playRow(0, 1);
    // Speed is (x - 100) / 5 with one decimal; pitch is the same value cut to a whole number
    // towards zero. At 1 pixel that is -99 / 5 = -19.8 for speed and -19 for pitch, and from 96 to
    // 104 pitch stays 0. The row for 0 pixels is the exception: speed is -20.0 there, but pitch is
    // 0.
    const struct {
        int x;
        const char* speedText;
        float speed;
        const char* pitchText;
        int pitch;
    } cases[] = {
        {0, "-20.0", -20, "0", 0},  {1, "-19.8", -19.8f, "-19", -19}, {50, "-10.0", -10, "-10", -10},
        {95, "-1.0", -1, "-1", -1}, {96, "-0.8", -0.8f, "0", 0},      {99, "-0.2", -0.2f, "0", 0},
        {100, "0.0", 0, "0", 0},    {101, "0.2", 0.2f, "0", 0},       {104, "0.8", 0.8f, "0", 0},
        {105, "1.0", 1, "1", 1},    {200, "20.0", 20, "20", 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        slide(window->btnSpeed, c.x);
        slide(window->btnBposn, c.x);
        EXPECT_EQ(window->btnSpeed->x(), c.x);
        EXPECT_EQ(window->btnBposn->x(), c.x);
        EXPECT_EQ(window->lblSPeed->text(), QLatin1String(c.speedText));
        EXPECT_EQ(window->lblPitch->text(), QLatin1String(c.pitchText));
        EXPECT_NEAR(engine->GetTempo(0), c.speed, 1e-4);
        EXPECT_EQ(engine->GetPitch(0), c.pitch);
        EXPECT_EQ(window->btnSpeed->Picture(), 84);
        EXPECT_EQ(window->KnobDragging, 0);
    }
    // The knobs end at their groove's ends.
    slide(window->btnSpeed, 260);
    EXPECT_EQ(window->btnSpeed->x(), 200);
    slide(window->btnBposn, -30);
    EXPECT_EQ(window->lblPitch->text(), QStringLiteral("0"));

    // Both buttons centre their knob at 100 pixels (1500 twips) and write a bare "0", where the
    // speed knob slid to its centre writes "0.0".
    window->ClearSpeedA_Click();
    window->btnPitch_Click();
    EXPECT_EQ(app::Tw(window->btnSpeed->x()), 1500);
    EXPECT_EQ(app::Tw(window->btnBposn->x()), 1500);
    EXPECT_EQ(window->lblSPeed->text(), QStringLiteral("0"));
    EXPECT_EQ(window->lblPitch->text(), QStringLiteral("0"));
    EXPECT_EQ(engine->GetTempo(0), 0.0f);
    EXPECT_EQ(engine->GetPitch(0), 0);
}

TEST_F(DeckSpeedPitch, BeatMatchingHoldsTheSpeedKnobOnly)
{
    playRow(0, 1);
    window->BeatMatchOn = 1;
    BoxAnswerer boxes({});
    slide(window->btnSpeed, 150);
    EXPECT_EQ(boxes.captions, QStringList{QStringLiteral("Beat Match On")});
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Disable Beat Match to adjust speed")});
    EXPECT_EQ(window->btnSpeed->x(), 100);
    EXPECT_EQ(engine->GetTempo(0), 0.0f);
    slide(window->btnBposn, 125);
    EXPECT_EQ(engine->GetPitch(0), 5);

    // A memorised song started with beat matching on gets its pitch but not its speed.
    window->lblSPeed->setText(QStringLiteral("4.0"));
    window->cmdMemorise_Click();
    engine->SetPitch(0, 0);
    window->AdjustSpeedPitch(0);
    EXPECT_EQ(engine->GetTempo(0), 0.0f);
    EXPECT_EQ(engine->GetPitch(0), 5);
}

TEST_F(DeckSpeedPitch, MemoriseKeepsOneRowPerSongAndTheStartAppliesIt)
{
    playRow(0, 1);
    slide(window->btnSpeed, 112);
    slide(window->btnBposn, 85);
    window->cmdMemorise_Click();
    EXPECT_FALSE(window->lblMem->isHidden());
    EXPECT_TRUE(window->tmrMem->isActive());
    window->tmrMem_Timer();
    EXPECT_TRUE(window->lblMem->isHidden());
    EXPECT_FALSE(window->tmrMem->isActive());
    // At 90 pixels the speed is -2.0. Memorising the same song again must replace its 2.4, not add
    // a second row.
    slide(window->btnSpeed, 90);
    window->cmdMemorise_Click();
    // Index 0 of the three lists is an empty placeholder, so the first song is at 1.
    ASSERT_EQ(SpeedPitchCount(), 1);
    EXPECT_EQ(SpeedPitchPaths[1], songs[0]);
    EXPECT_EQ(SpeedPitchSpeeds[1], QStringLiteral("-2.0"));
    EXPECT_EQ(SpeedPitchPitches[1], QStringLiteral("-3"));

    // A song that is not memorised starts at normal speed and pitch, whatever the deck had.
    window->btnPlay_MouseUp(1, 0, 0, 0);
    playRow(0, 2);
    EXPECT_EQ(engine->GetTempo(0), 0.0f);
    EXPECT_EQ(engine->GetPitch(0), 0);
    EXPECT_EQ(window->lblSPeed->text(), QStringLiteral("0.0"));
    EXPECT_EQ(window->btnSpeed->x(), 100);

    // The memorised song gets its values back, and the knobs show them.
    window->btnPlay_MouseUp(1, 0, 0, 0);
    playRow(0, 1);
    EXPECT_NEAR(engine->GetTempo(0), -2.0, 1e-4);
    EXPECT_EQ(engine->GetPitch(0), -3);
    EXPECT_EQ(window->lblSPeed->text(), QStringLiteral("-2.0"));
    EXPECT_EQ(window->lblPitch->text(), QStringLiteral("-3"));
    // The way back is 100 + 5 * value: -2.0 gives 90 pixels or 1350 twips, -3 gives 85 pixels or
    // 1275 twips.
    EXPECT_EQ(app::Tw(window->btnSpeed->x()), 1350);
    EXPECT_EQ(app::Tw(window->btnBposn->x()), 1275);
}

TEST_F(DeckSpeedPitch, ResetAsksAndForgetsOnlyOnYes)
{
    playRow(0, 1);
    slide(window->btnSpeed, 110);
    window->cmdMemorise_Click();
    window->SaveSpeedPitch();
    ASSERT_TRUE(QFile::exists(SpeedPitchPath()));

    answerNextQuestion(QMessageBox::No);
    window->cmdReset_Click();
    EXPECT_EQ(question, QStringLiteral("Reset Speed and Pitch for all songs?"));
    EXPECT_EQ(SpeedPitchCount(), 1);
    EXPECT_TRUE(QFile::exists(SpeedPitchPath()));
    EXPECT_NEAR(engine->GetTempo(0), 2.0, 1e-4);

    answerNextQuestion(QMessageBox::Yes);
    window->cmdReset_Click();
    EXPECT_EQ(SpeedPitchCount(), 0);
    EXPECT_FALSE(QFile::exists(SpeedPitchPath()));
    EXPECT_EQ(engine->GetTempo(0), 0.0f);
    EXPECT_EQ(window->lblSPeed->text(), QStringLiteral("0"));
    EXPECT_EQ(window->btnSpeed->x(), 100);
    // An empty memory writes no file.
    window->SaveSpeedPitch();
    EXPECT_FALSE(QFile::exists(SpeedPitchPath()));
}

TEST_F(DeckSpeedPitch, FileRoundTripUnderADecimalCommaLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    playRow(0, 1);
    slide(window->btnSpeed, 112);
    slide(window->btnBposn, 85);
    EXPECT_EQ(window->lblSPeed->text(), QStringLiteral("2,4"));
    window->cmdMemorise_Click();
    window->SaveSpeedPitch();
    // The label follows the locale, the file does not: each song takes three lines ended by CR LF,
    // its path, its speed with a decimal point and its pitch.
    EXPECT_EQ(fixtures::ReadFile(SpeedPitchPath()), songs[0].toUtf8() + "\r\n2.4\r\n-3\r\n");

    // A file from a build that wrote the system's separator reads the same.
    ASSERT_TRUE(fixtures::WriteFile(SpeedPitchPath(),
                                    songs[0].toUtf8() + "\r\n2,4\r\n-3\r\n" + songs[1].toUtf8() + "\r\nfast\r\n7\r\n"));
    // The lists go back to the bare placeholder, so the two rows counted next come from the file.
    SpeedPitchPaths = SpeedPitchSpeeds = SpeedPitchPitches = QStringList{QString()};
    window->LoadSpeedPitch();
    ASSERT_EQ(SpeedPitchCount(), 2);
    EXPECT_EQ(SpeedPitchPaths[1], songs[0]) << "a path with a comma comes back whole";
    window->DeckSongPath = songs[0];
    window->AdjustSpeedPitch(0);
    EXPECT_NEAR(engine->GetTempo(0), 2.4, 1e-4);
    EXPECT_EQ(engine->GetPitch(0), -3);
    window->ShowSpeedPitch(0);
    EXPECT_EQ(window->lblSPeed->text(), QStringLiteral("2,4"));
    EXPECT_EQ(window->btnSpeed->x(), 112);

    // A speed that is no number is not sent; the pitch still is.
    window->DeckSongPath = songs[1];
    window->AdjustSpeedPitch(0);
    EXPECT_NEAR(engine->GetTempo(0), 2.4, 1e-4);
    EXPECT_EQ(engine->GetPitch(0), 7);
}

TEST_F(DeckSpeedPitch, KnobsShowTheEnginesValuesAtTheirEnds)
{
    playRow(0, 1);
    // The values go straight to the engine and ShowSpeedPitch reads them back. Pitch 35 would put
    // the knob at 100 + 5 * 35 = 275, so it stops at 200 while the label still tells the true 35.
    engine->SetTempo(0, -20);
    engine->SetPitch(0, 35);
    window->ShowSpeedPitch(0);
    EXPECT_EQ(window->lblSPeed->text(), QStringLiteral("-20.0"));
    EXPECT_EQ(window->btnSpeed->x(), 0) << "the left end, not the centre";
    EXPECT_EQ(window->lblPitch->text(), QStringLiteral("35"));
    EXPECT_EQ(window->btnBposn->x(), 200);
}
