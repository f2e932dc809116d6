// CD tracks from a BIN/CUE image of three tones: count, names, and a track read into memory.
#include "EngineTestSupport.h"

#include "app/Wait.h"
#include "common/Fixtures.h"

#include <QSignalSpy>

#include <cmath>

#include <gtest/gtest.h>

// Follows one CD track from the image into a deck and out through the mix. Lookups on good and bad
// track and drive numbers come first, then a load whose signals are collected in order while Play
// is already pending. Rendering then starts the deck, and the pitch of the output tells which
// track was read. Last, the variable is pointed at another path and the same engine has to notice.
TEST(Amp3djCD, ImageGivesThreeTracksAndLoadsTrackTwoWithItsEvents)
{
    // Three tracks of two seconds each: 300, 600 and 900 Hz.
    qputenv("KORVANE_CD_IMAGE", fixtures::WriteCdImage(QStringLiteral("disc"), {150, 150, 150}).toLocal8Bit());
    Amp3dj engine;
    ASSERT_EQ(engine.CDTrackCount(0), 3);
    EXPECT_EQ(engine.CDTrackName(0, 2), QStringLiteral("Track 02 (00:02)"));
    EXPECT_EQ(engine.CDTrackTitle(0, 3), QStringLiteral("Track 03"));
    EXPECT_EQ(engine.CDTrackName(0, 4), QString());
    EXPECT_EQ(engine.CDTrackCount(1), Amp3dj::NoDisc);
    EXPECT_NE(engine.LoadCDTrack(0, 0, 9), 0);

    QStringList order;
    QList<int> percents;
    QObject::connect(&engine, &Amp3dj::BufferingProgress, [&](int p, int track, int percent) {
        EXPECT_EQ(p, 1);
        EXPECT_EQ(track, 2);
        percents << percent;
        // Only consecutive reports are folded, so progress arriving after "done" would add a
        // second entry and fail the comparison below.
        if (order.isEmpty() || order.last() != QLatin1String("progress"))
            order << QStringLiteral("progress");
    });
    QObject::connect(&engine, &Amp3dj::BufferingDone, [&](int p, int) { order << QStringLiteral("done %1").arg(p); });
    QObject::connect(&engine, &Amp3dj::SoundLoaded, [&](int p, int) { order << QStringLiteral("loaded %1").arg(p); });
    QObject::connect(&engine, &Amp3dj::PlayStarted, [&](int p) { order << QStringLiteral("started %1").arg(p); });

    ASSERT_EQ(engine.LoadCDTrack(1, 0, 2), 0);
    // Player 0 is idle, yet it is refused while player 1 loads.
    EXPECT_EQ(engine.LoadCDTrack(0, 0, 1), Amp3dj::ErrBusy); // one read at a time
    ASSERT_EQ(engine.Play(1), 0);                            // starts once the track is in memory
    EXPECT_EQ(engine.PlayerStatus(1), Amp3dj::StatusPlaying);
    ASSERT_TRUE(app::WaitUntil([&] { return order.contains(QStringLiteral("loaded 1")); }, 10000));
    // One second of the two is rendered here; "started" is expected only after "loaded", although
    // Play was called before the data was there.
    engine.RenderOffline(44100);
    EXPECT_EQ(order, QStringList({QStringLiteral("progress"), QStringLiteral("done 1"), QStringLiteral("loaded 1"),
                                  QStringLiteral("started 1")}));
    ASSERT_FALSE(percents.isEmpty());
    EXPECT_EQ(percents.last(), 100);
    // Repeated percentages are allowed, falling ones are not.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(engine.DurationText(1), QStringLiteral("00:02"));

    const std::vector<float> out = enginetest::Render(engine, 0.5);
    // The half second covers 1.0 to 1.5 s of the track, inside its two seconds. Track 1 would give
    // 300 Hz and track 3 900 Hz.
    EXPECT_NEAR(enginetest::ZeroCrossingHz(out, 0, 22050), 600, 3);

    qunsetenv("KORVANE_CD_IMAGE");
    qputenv("KORVANE_CD_IMAGE", fixtures::TempPath("none.cue").toLocal8Bit());
    // No new engine is made: the count has to follow the variable as it stands at the call.
    EXPECT_EQ(engine.CDTrackCount(0), Amp3dj::NoDisc);
    EXPECT_EQ(engine.LoadCDTrack(0, 0, 1), Amp3dj::NoDisc);
}
