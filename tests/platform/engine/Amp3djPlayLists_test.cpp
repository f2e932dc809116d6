// Play lists: inserting, removing, items, and M3U / PLS / WPL round trips.
#include "EngineTestSupport.h"

#include "common/Fixtures.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {
const QString Odd = QStringLiteral("/music/Café, \"Señor\" ÄÖ/01 – Ünïcode, \"quoted\".mp3");
}

TEST(Amp3djPlayLists, AddInsertsRemoveDropsAndItemsAreSafe)
{
    Amp3dj engine;
    EXPECT_EQ(engine.PlayListAdd(0, QStringLiteral("/a/one.mp3"), 0), 0);
    EXPECT_EQ(engine.PlayListAdd(0, QStringLiteral("/a/three.mp3"), 5), 0); // past the end: appends
    EXPECT_EQ(engine.PlayListAdd(0, QStringLiteral("/a/two.mp3"), 1), 0);
    EXPECT_EQ(engine.PlayListAdd(0, QStringLiteral("/a/zero.mp3"), 0), 0);
    ASSERT_EQ(engine.PlayListCount(0), 4);
    EXPECT_EQ(engine.PlayListItem(0, 0, 0), QStringLiteral("/a/zero.mp3"));
    EXPECT_EQ(engine.PlayListItem(0, 2, 0), QStringLiteral("/a/two.mp3"));
    EXPECT_EQ(engine.PlayListItem(0, 3, 1), QStringLiteral("three.mp3"));
    EXPECT_EQ(engine.PlayListItem(0, 3, 10), QString()); // no such file: no title
    EXPECT_EQ(engine.PlayListItem(0, 4, 0), QString());
    EXPECT_EQ(engine.PlayListItem(0, -1, 0), QString());
    EXPECT_EQ(engine.PlayListItem(0, 0, 7), QString());
    EXPECT_EQ(engine.PlayListItem(9, 0, 0), QString());
    EXPECT_EQ(engine.PlayListCount(2), 0);
    EXPECT_EQ(engine.PlayListRemove(0, 1), 0);
    EXPECT_EQ(engine.PlayListItem(0, 1, 0), QStringLiteral("/a/two.mp3"));
    EXPECT_NE(engine.PlayListRemove(0, 3), 0);
    EXPECT_EQ(engine.PlayListRemove(0, -1), 0);
    EXPECT_EQ(engine.PlayListReset(0), 0);
    EXPECT_EQ(engine.PlayListCount(0), 0);
}

TEST(Amp3djPlayLists, TitleComesFromTheFileTags)
{
    const QString wav = fixtures::TempPath("plain.wav");
    const QString tagged = fixtures::TempPath("tagged.mp3");
    ASSERT_TRUE(fixtures::WriteToneWav(wav, 440, 0.5));
    ASSERT_TRUE(
        fixtures::FfmpegConvert(wav, tagged, {QStringLiteral("-metadata"), QStringLiteral("title=Night Drive")}));
    Amp3dj engine;
    engine.PlayListAdd(0, tagged, 0);
    engine.PlayListAdd(0, wav, 1);
    EXPECT_EQ(engine.PlayListItem(0, 0, 10), QStringLiteral("Night Drive"));
    EXPECT_EQ(engine.PlayListItem(0, 1, 10), QString());
}

TEST(Amp3djPlayLists, AllThreeFormsRoundTripAnAwkwardPath)
{
    Amp3dj engine;
    const QStringList paths = {QStringLiteral("/music/plain.mp3"), Odd, QStringLiteral("/music/last.flac")};
    for (int i = 0; i < paths.size(); ++i)
        engine.PlayListAdd(2, paths[i], i);
    for (int form = 0; form <= 2; ++form) {
        SCOPED_TRACE(form);
        const QString file = fixtures::TempPath(QStringLiteral("list%1.%2")
                                                    .arg(form)
                                                    .arg(form == 0   ? "m3u"
                                                         : form == 1 ? "pls"
                                                                     : "wpl"));
        ASSERT_EQ(engine.PlayListSave(2, file, form), 0);
        ASSERT_EQ(engine.PlayListAdd(0, QStringLiteral("/stale.mp3"), 0), 0);
        ASSERT_EQ(engine.PlayListLoad(0, file, 0), 0);
        ASSERT_EQ(engine.PlayListCount(0), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(engine.PlayListItem(0, i, 0), paths[i]);
        if (form == 0) {
            QByteArray expected;
            for (const QString& p : paths)
                expected += p.toUtf8() + "\r\n";
            EXPECT_EQ(fixtures::ReadFile(file), expected);
        }
    }
}

TEST(Amp3djPlayLists, ReadsForeignListsAndFailsWithoutTouchingTheList)
{
    const QString folder = fixtures::TempDir();
    const QString m3u = fixtures::TempPath("foreign.m3u");
    ASSERT_TRUE(
        fixtures::WriteFile(m3u, "#EXTM3U\n#EXTINF:123,Someone - Song\nsub/song one.mp3\r\n\r\n# note\r/abs/two.ogg"));
    const QString pls = fixtures::TempPath("foreign.pls");
    ASSERT_TRUE(fixtures::WriteFile(pls, "[playlist]\nFile2=/b.mp3\nTitle2=B\nFile1=a.mp3\nNumberOfEntries=2\n"));
    const QString broken = fixtures::TempPath("broken.wpl");
    ASSERT_TRUE(fixtures::WriteFile(broken, "<?wpl version=\"1.0\"?><smil><body><seq><media src=\"/x.mp3\"/>"));

    Amp3dj engine;
    ASSERT_EQ(engine.PlayListLoad(0, m3u, 0), 0);
    ASSERT_EQ(engine.PlayListCount(0), 2);
    EXPECT_EQ(engine.PlayListItem(0, 0, 0), QDir(folder).filePath(QStringLiteral("sub/song one.mp3")));
    EXPECT_EQ(engine.PlayListItem(0, 1, 0), QStringLiteral("/abs/two.ogg"));
    ASSERT_EQ(engine.PlayListLoad(1, pls, 0), 0);
    ASSERT_EQ(engine.PlayListCount(1), 2);
    EXPECT_EQ(engine.PlayListItem(1, 0, 0), QDir(folder).filePath(QStringLiteral("a.mp3")));
    EXPECT_EQ(engine.PlayListItem(1, 1, 0), QStringLiteral("/b.mp3"));

    EXPECT_NE(engine.PlayListLoad(0, broken, 0), 0);
    EXPECT_NE(engine.PlayListLoad(0, fixtures::TempPath("missing.m3u"), 0), 0);
    EXPECT_NE(engine.PlayListLoad(5, m3u, 0), 0);
    EXPECT_EQ(engine.PlayListCount(0), 2); // unchanged by the failures
    EXPECT_NE(engine.PlayListSave(0, fixtures::TempPath("no/such/folder/x.m3u"), 0), 0);
    EXPECT_NE(engine.PlayListSave(0, fixtures::TempPath("x.m3u"), 3), 0);
}
