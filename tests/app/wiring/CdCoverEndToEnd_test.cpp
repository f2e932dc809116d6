// The album cover after Get Info, through the program's wiring: the CD database answers on 127.0.0.1,
// the recorder asks the lookup's album-art service (also on 127.0.0.1) for the album's cover, and the CD
// window shows it and saves CoverPhoto.jpg for the converter.
#include "common/FakeCddb.h"
#include "common/LookupServer.h"

#include "app/AppFolder.h"
#include "app/SharedState.h"
#include "cd/frmRipCD.h"
#include "player/window/frmPlayerMain.h"
#include "recorder/ActiveSoundRecorder.h"
#include "ripper/Quillon.h"
#include "wiring/ProgramWiring.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

// Runs one album lookup from disc image to saved cover against two local servers. The fake CD
// database supplies artist and album, the lookup service then gets a text query and after it a
// picture request, and the picture ends up in the window's label at full size and on disk at the
// reduced size. Disc image, servers and wiring are set up before the click, because the click
// starts the whole chain.
TEST(CdCoverEndToEnd, GetInfoBringsTheAlbumsCoverIntoTheCdWindowAndCoverPhoto)
{
    const QString cue = fixtures::WriteCdImage(QStringLiteral("cover"), {150, 150});
    qputenv("KORVANE_CD_IMAGE", cue.toLocal8Bit());
    quillon::SetDiscImage(cue);

    fixtures::FakeCddb cddb;
    fixtures::StandardReplies(
        cddb, "200 rock 00000000 x\r\n",
        "210 rock 00000000 follows\r\nDTITLE=The Band / Night\r\nTTITLE0=A\r\nTTITLE1=B\r\n.\r\n");
    QImage cover(300, 300, QImage::Format_RGB32);
    cover.fill(QColor(30, 160, 60));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    cover.save(&buffer, "JPG");
    lookuptest::LookupServer service;
    service.UseForBothHosts();
    // The first reply names the cover 7/night, which the second request must then fetch as
    // /cover/7/night.
    service.replies = {{lookuptest::Ok("<METADATA><MDR-CD><albumTitle>Night</albumTitle><largeCoverParams>7/night"
                                       "</largeCoverParams></MDR-CD></METADATA>")},
                       {lookuptest::Ok(jpeg)}};

    app::WireProgram();
    // Differs from the picture's 300 pixels, so the size checks below tell the shown picture from
    // the saved one.
    app::CoverSize = 100;
    app::CDCoverFound = 0;
    const QString saved = app::ProgramFile(QStringLiteral("CoverPhoto.jpg"));
    // A file left by an earlier run would satisfy half of the wait below.
    QFile::remove(saved);
    {
        player::frmPlayerMain player;
        player.ActiveSoundRecorder1->setCddbServer(cddb.address());
        cdwin::frmRipCD window(player);
        window.Form_Load();
        window.show();
        window.cmdCDDB_Click();
        ASSERT_TRUE(app::WaitUntil([&] { return app::CDCoverFound == 1 && QFile::exists(saved); }, 20000));
        EXPECT_TRUE(window.cmdFullSize->isEnabled());
        EXPECT_EQ(window.PicAlbum->pixmap().size(), QSize(300, 300));
        EXPECT_EQ(QImageReader(saved).size(), QSize(100, 100));
        ASSERT_EQ(service.requests.size(), 2);
        EXPECT_TRUE(service.requests[0].contains("<text>Night</text>"));
        EXPECT_TRUE(service.requests[1].startsWith("GET /cover/7/night "));
    }
    qunsetenv("KORVANE_CD_IMAGE");
}
