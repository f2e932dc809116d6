// The player's CD panel: listing at insertion, the CD database answer and the title cache.
#include <QTimer>

#include "PlayerTestSupport.h"

#include "app/AppFolder.h"
#include "common/FakeCddb.h"
#include "common/Fixtures.h"
#include "recorder/ActiveSoundRecorder.h"

#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Punctuation is planted here to show what the names lose. In the expected texts the artist before
// the slash is gone, a dot vanishes, a colon or bracket turns into a space and a slash into a
// dash, so "../Third" is listed as "-Third".
const QByteArray Read = "210 rock 00000000 follows\r\nDTITLE=The Band / An Album. (Live)\r\nDYEAR=2001\r\n"
                        "TTITLE0=First: song\r\nTTITLE1=Second\r\nTTITLE2=../Third\r\n.\r\n";

class CDPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three tracks of 150 sectors each. At 75 sectors a second each lasts two seconds, which
        // is the 00:02 that the engine's own track names show.
        cue = fixtures::WriteCdImage(QStringLiteral("panel"), {150, 150, 150});
        qputenv("KORVANE_CD_IMAGE", cue.toLocal8Bit());
        // A cache file left by an earlier run would answer for the same disc, and the tests that
        // wait for a request would time out.
        QDir(app::CacheFolder()).removeRecursively();
        window = std::make_unique<player::frmPlayerMain>();
        recorder = window->ActiveSoundRecorder1;
        recorder->setCddbServer(server.address());
    }
    void TearDown() override { qunsetenv("KORVANE_CD_IMAGE"); }

    // Reports an insertion and waits for the answer it asks for, if any.
    bool insert(bool expectRequest)
    {
        int answers = 0;
        const QMetaObject::Connection c =
            QObject::connect(recorder, &recorder::ActiveSoundRecorder::CddbInfoReady, [&] { ++answers; });
        // The counter is connected before this call, so an answer that comes quickly is still
        // counted.
        window->CdDiscChanged(0, 2);
        // Without an expected request this returns true at once and waits for nothing, so a caller
        // that wants to prove silence must wait by itself.
        const bool ok = !expectRequest || app::WaitUntil([&] { return answers > 0; }, 15000);
        // The lambda holds a reference to the local counter, so it must not outlive this call.
        QObject::disconnect(c);
        return ok;
    }
    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < window->lstCD->count(); ++i)
            out << window->lstCD->item(i)->text();
        return out;
    }
    // The name comes from the disc that is in the drive at the time of the call, so it changes
    // when the image is rewritten.
    QString cacheFile() const { return app::CacheFolder() + QLatin1Char('/') + recorder->CdDiscId(0, 1) + ".txt"; }

    fixtures::FakeCddb server;
    QString cue;
    std::unique_ptr<player::frmPlayerMain> window;
    recorder::ActiveSoundRecorder* recorder = nullptr;
};

} // namespace

TEST_F(CDPanel, AnAnswerWritesTheCacheAndTheNextInsertionListsFromItWithoutARequest)
{
    fixtures::StandardReplies(server, "200 rock 00000000 x\r\n", Read);
    ASSERT_TRUE(insert(true));
    EXPECT_FALSE(window->PanelCD->isHidden());
    EXPECT_FALSE(window->btnCD->isHidden());
    EXPECT_EQ(window->lblCDTitle->text(), QStringLiteral("An Album  Live"));
    EXPECT_EQ(listed(),
              QStringList({QStringLiteral("First  song"), QStringLiteral("Second"), QStringLiteral("-Third")}));
    // The cache holds the cleaned album title on its first line and then one line per track, each
    // ended by CR LF.
    EXPECT_EQ(fixtures::ReadFile(cacheFile()), QByteArray("An Album  Live\r\nFirst  song\r\nSecond\r\n-Third\r\n"));

    window->CdDiscChanged(0, 0);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(window->lblCDTitle->text().isEmpty());
    EXPECT_TRUE(window->PanelCD->isHidden());
    EXPECT_TRUE(window->btnCD->isHidden());

    const int sent = int(server.received.size());
    ASSERT_TRUE(insert(false));
    EXPECT_EQ(listed().size(), 3);
    EXPECT_EQ(window->lblCDTitle->text(), QStringLiteral("An Album  Live"));
    // The condition is never true, so this lets the full 300 ms pass and gives a stray request
    // time to reach the server before the count is compared.
    app::WaitUntil([] { return false; }, 300);
    EXPECT_EQ(server.received.size(), sent) << "no request for a disc in the cache";
}

TEST_F(CDPanel, AFailedAnswerLeavesNoCacheAndTheEngineNames)
{
    fixtures::StandardReplies(server, "202 No match\r\n", QByteArray());
    ASSERT_TRUE(insert(true));
    EXPECT_EQ(listed().first(), QStringLiteral("Track 01 (00:02)"));
    EXPECT_FALSE(QFile::exists(cacheFile()));

    // A later insertion asks again.
    window->CdDiscChanged(0, 0);
    const int sent = int(server.received.size());
    ASSERT_TRUE(insert(true));
    EXPECT_GT(server.received.size(), sent);
}

TEST_F(CDPanel, AnAnswerForADiscThatLeftWritesNoCache)
{
    fixtures::StandardReplies(server, "200 rock 00000000 x\r\n", Read);
    int answers = 0;
    QObject::connect(recorder, &recorder::ActiveSoundRecorder::CddbInfoReady, [&] { ++answers; });
    window->CdDiscChanged(0, 2);
    // Taken before the swap, because afterwards cacheFile() gives the name for the new disc.
    const QString firstCache = cacheFile();
    // Swapped for another disc before the answer arrives.
    fixtures::WriteCdImage(QStringLiteral("panel"), {300, 75});
    ASSERT_TRUE(app::WaitUntil([&] { return answers > 0; }, 15000));
    EXPECT_FALSE(QFile::exists(firstCache));
    // The late answer must not be stored under the new disc's name either, or that disc would be
    // listed with the wrong titles.
    EXPECT_FALSE(QFile::exists(cacheFile()));
}
