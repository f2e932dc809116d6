// Play lists: inserting, removing, items, and M3U / PLS / WPL round trips.
#include "EngineTestSupport.h"

#include "app/AppFolder.h"
#include "common/Fixtures.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {
// Mixes accented letters, a comma, a long dash and double quotes, so the round trip needs working
// text encoding in all three forms and attribute escaping in the XML one.
const QString Odd = QStringLiteral("/music/Café, \"Señor\" ÄÖ/01 – Ünïcode, \"quoted\".mp3");
}

// The list grows as one; one, three; one, two, three; zero, one, two, three. An index beyond the
// end appends, and an index inside the list pushes later entries back.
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
    // Field 1 is the bare file name, where field 0 gives the whole path and field 10 the title.
    EXPECT_EQ(engine.PlayListItem(0, 3, 1), QStringLiteral("three.mp3"));
    EXPECT_EQ(engine.PlayListItem(0, 3, 10), QString()); // no such file: no title
    // With four entries, 4 is the first index past the end. A bad index, field or deck yields an
    // empty string, so callers need no range check of their own.
    EXPECT_EQ(engine.PlayListItem(0, 4, 0), QString());
    EXPECT_EQ(engine.PlayListItem(0, -1, 0), QString());
    EXPECT_EQ(engine.PlayListItem(0, 0, 7), QString());
    EXPECT_EQ(engine.PlayListItem(9, 0, 0), QString());
    EXPECT_EQ(engine.PlayListCount(2), 0);
    EXPECT_EQ(engine.PlayListRemove(0, 1), 0);
    EXPECT_EQ(engine.PlayListItem(0, 1, 0), QStringLiteral("/a/two.mp3"));
    // Three entries remain, so index 3 is refused, while -1 is accepted. Only the return value of
    // the -1 call is checked, because the reset below empties the list anyway.
    EXPECT_NE(engine.PlayListRemove(0, 3), 0);
    EXPECT_EQ(engine.PlayListRemove(0, -1), 0);
    EXPECT_EQ(engine.PlayListReset(0), 0);
    EXPECT_EQ(engine.PlayListCount(0), 0);
}

// An M3U file holds one path per line and treats lines starting with # as comments. Empty or blank
// paths, paths whose first visible character is # and paths with a line break would vanish or
// split on reading, so PlayListAdd turns them away up front.
TEST(Amp3djPlayLists, APathAListFileCannotHoldIsRefusedSoASavedListReadsBackWhole)
{
    Amp3dj engine;
    const struct {
        QString path;
        bool taken;
    } cases[] = {
        {QString(), false},
        {QStringLiteral("   "), false},
        {QStringLiteral("#9 Dream"), false},
        {QStringLiteral("  #EXTINF:1,x"), false},
        {QStringLiteral("/a/one\ntwo.mp3"), false},
        {QStringLiteral("/music/#9 Dream.mp3"), true},
    };
    int taken = 0;
    for (const auto& c : cases) {
        // The running count doubles as the insert index, so each accepted path is appended and a
        // refused one leaves the index where it was.
        EXPECT_EQ(engine.PlayListAdd(0, c.path, taken) == 0, c.taken) << c.path.toStdString();
        taken += c.taken ? 1 : 0;
    }
    // Only the last case is accepted, so the count is 1: a # inside the path is harmless, as the
    // line starts with a slash.
    ASSERT_EQ(engine.PlayListCount(0), taken);
    const QString list = fixtures::TempPath(QStringLiteral("refused.m3u"));
    ASSERT_EQ(engine.PlayListSave(0, list, Amp3dj::FormM3U), 0);
    // Loading into another deck's list shows that the entries come from the file and not from what
    // deck 0 still holds.
    ASSERT_EQ(engine.PlayListLoad(2, list), 0);
    EXPECT_EQ(engine.PlayListCount(2), taken);
    EXPECT_EQ(engine.PlayListItem(2, 0, 0), QStringLiteral("/music/#9 Dream.mp3"));
}

TEST(Amp3djPlayLists, TitleComesFromTheFileTags)
{
    const QString wav = fixtures::TempPath("plain.wav");
    const QString tagged = fixtures::TempPath("tagged.mp3");
    ASSERT_TRUE(fixtures::WriteToneWav(wav, 440, 0.5));
    // The tone file carries no title of its own; the converted copy gets one through the metadata
    // option.
    ASSERT_TRUE(
        fixtures::FfmpegConvert(wav, tagged, {QStringLiteral("-metadata"), QStringLiteral("title=Night Drive")}));
    Amp3dj engine;
    engine.PlayListAdd(0, tagged, 0);
    engine.PlayListAdd(0, wav, 1);
    EXPECT_EQ(engine.PlayListItem(0, 0, 10), QStringLiteral("Night Drive"));
    // A file without a title tag gives an empty title and not its file name, so a caller has to
    // choose its own fallback.
    EXPECT_EQ(engine.PlayListItem(0, 1, 10), QString());
}

TEST(Amp3djPlayLists, AllThreeFormsRoundTripAnAwkwardPath)
{
    Amp3dj engine;
    const QStringList paths = {QStringLiteral("/music/plain.mp3"), Odd, QStringLiteral("/music/last.flac")};
    for (int i = 0; i < paths.size(); ++i)
        engine.PlayListAdd(2, paths[i], i);
    // Form 0 is M3U, 1 is PLS and 2 is WPL; the file extension built below follows the same order.
    for (int form = 0; form <= 2; ++form) {
        SCOPED_TRACE(form);
        const QString file = fixtures::TempPath(QStringLiteral("list%1.%2")
                                                    .arg(form)
                                                    .arg(form == 0   ? "m3u"
                                                         : form == 1 ? "pls"
                                                                     : "wpl"));
        ASSERT_EQ(engine.PlayListSave(2, file, form), 0);
        // The extra entry proves that a load replaces the list. In the first round the list holds
        // just this entry, in later rounds it sits before the three from the round before; the
        // count must be 3 either way.
        ASSERT_EQ(engine.PlayListAdd(0, QStringLiteral("/stale.mp3"), 0), 0);
        // The last argument stays 0 for the PLS and WPL files too, so it does not tell the reader
        // which form to expect.
        ASSERT_EQ(engine.PlayListLoad(0, file, 0), 0);
        ASSERT_EQ(engine.PlayListCount(0), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(engine.PlayListItem(0, i, 0), paths[i]);
        // The M3U output is pinned byte for byte: UTF-8 without a byte order mark or header line,
        // and CR LF after every path, the last one included.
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
    // Mixes LF, CR LF and a lone CR as line ends, with a blank line and a last line that has no
    // ending. Comment lines are dropped, which leaves two entries.
    ASSERT_TRUE(
        fixtures::WriteFile(m3u, "#EXTM3U\n#EXTINF:123,Someone - Song\nsub/song one.mp3\r\n\r\n# note\r/abs/two.ogg"));
    const QString pls = fixtures::TempPath("foreign.pls");
    // File2 stands before File1 on purpose: entries are ordered by their number, not by their
    // place in the file.
    ASSERT_TRUE(fixtures::WriteFile(pls, "[playlist]\nFile2=/b.mp3\nTitle2=B\nFile1=a.mp3\nNumberOfEntries=2\n"));
    const QString broken = fixtures::TempPath("broken.wpl");
    // The XML stops before its elements are closed. The load must fail as a whole, even though one
    // complete media element was already read.
    ASSERT_TRUE(fixtures::WriteFile(broken, "<?wpl version=\"1.0\"?><smil><body><seq><media src=\"/x.mp3\"/>"));

    Amp3dj engine;
    ASSERT_EQ(engine.PlayListLoad(0, m3u, 0), 0);
    ASSERT_EQ(engine.PlayListCount(0), 2);
    // A relative entry is resolved against the folder of the list file, not the working directory;
    // an absolute one is kept as it is.
    EXPECT_EQ(engine.PlayListItem(0, 0, 0), QDir(folder).filePath(QStringLiteral("sub/song one.mp3")));
    EXPECT_EQ(engine.PlayListItem(0, 1, 0), QStringLiteral("/abs/two.ogg"));
    ASSERT_EQ(engine.PlayListLoad(1, pls, 0), 0);
    ASSERT_EQ(engine.PlayListCount(1), 2);
    EXPECT_EQ(engine.PlayListItem(1, 0, 0), QDir(folder).filePath(QStringLiteral("a.mp3")));
    EXPECT_EQ(engine.PlayListItem(1, 1, 0), QStringLiteral("/b.mp3"));

    // Three kinds of failure: malformed content, a file that does not exist and a deck number out
    // of range. The first two aim at deck 0, whose two entries must survive.
    EXPECT_NE(engine.PlayListLoad(0, broken, 0), 0);
    EXPECT_NE(engine.PlayListLoad(0, fixtures::TempPath("missing.m3u"), 0), 0);
    EXPECT_NE(engine.PlayListLoad(5, m3u, 0), 0);
    EXPECT_EQ(engine.PlayListCount(0), 2); // unchanged by the failures
    // Saving does not create missing folders, and form 3 lies just past the last valid form.
    EXPECT_NE(engine.PlayListSave(0, fixtures::TempPath("no/such/folder/x.m3u"), 0), 0);
    EXPECT_NE(engine.PlayListSave(0, fixtures::TempPath("x.m3u"), 3), 0);
}

TEST(Amp3djPlayLists, ListsFromOtherSystemsAndFormsByContent)
{
    // <dir>/lists holds the lists; songs lie beside and below them.
    const QString root = fixtures::TempPath(QStringLiteral("foreign-lists"));
    const QString lists = root + QStringLiteral("/lists");
    for (const char* sub : {"/lists/Rock", "/Music"})
        ASSERT_TRUE(QDir().mkpath(root + QLatin1String(sub)));
    // These files must exist on disk, because a path from another system is matched by looking for
    // its trailing parts. Their content does not matter, as entries are compared as paths only.
    for (const QString& song : {root + QStringLiteral("/Music/x.wav"), lists + QStringLiteral("/Rock/y.wav"),
                                app::ProgramFile(QStringLiteral("z.wav"))})
        ASSERT_TRUE(fixtures::WriteFile(song, "RIFF"));
    const QString url = QStringLiteral("http://radio.example/stream.mp3");
    // In drive.m3u, C:\Users\Me\Music\Rock\y.wav matches by its tail Rock/y.wav beside the list,
    // while missing.wav is found nowhere and falls back to its bare name in the list's folder. The
    // path in parts.m3u has 3013 characters and is still resolved; the one in long.m3u has 4208
    // and is skipped, yet the line after it is read.
    const struct {
        const char* name;
        // Content with zero bytes needs an explicit length, or the array would end at the first
        // zero: 20 bytes for the ten UTF-16 characters of wide.m3u, 28 for binary.m3u. Change the
        // length along with the text.
        QByteArray content;
        QStringList entries; // empty: the load fails
    } cases[] = {
        {"back.m3u", "..\\Music\\x.wav\r\n", {root + QStringLiteral("/Music/x.wav")}},
        {"drive.m3u", "C:\\Users\\Me\\Music\\Rock\\y.wav\r\nD:\\Gone\\missing.wav\r\n\\\\server\\share\\Rock\\y.wav\r\n",
         {lists + QStringLiteral("/Rock/y.wav"), lists + QStringLiteral("/missing.wav"),
          lists + QStringLiteral("/Rock/y.wav")}},
        {"table.m3u", "C:\\Program Files\\Korvane\\z.wav\r\nfile:///C:/Music/Rock/y.wav\r\n",
         {app::ProgramFile(QStringLiteral("z.wav")), lists + QStringLiteral("/Rock/y.wav")}},
        {"upper.wpl",
         "<?wpl version=\"1.0\"?><smil><body><seq><MEDIA SRC=\"..\\Music\\x.wav\"/>"
         "<media Src=\"https://radio.example/b.ogg\"/></seq></body></smil>",
         {root + QStringLiteral("/Music/x.wav"), QStringLiteral("https://radio.example/b.ogg")}},
        {"urls.pls", "[playlist]\r\nFile1=" + url.toUtf8() + "\r\nFile2=Rock/y.wav\r\nNumberOfEntries=2\r\n",
         {url, lists + QStringLiteral("/Rock/y.wav")}},
        {"url.m3u", "#EXTM3U\r\n" + url.toUtf8() + "\r\n", {url}},
        // The form is the content's, whatever the name says.
        {"pls-in.m3u", "[playlist]\r\nFile1=Rock/y.wav\r\nTitle1=Y\r\nLength1=3\r\nNumberOfEntries=1\r\nVersion=2\r\n",
         {lists + QStringLiteral("/Rock/y.wav")}},
        {"m3u-in.pls", "Rock/y.wav\r\n../Music/x.wav\r\n",
         {lists + QStringLiteral("/Rock/y.wav"), root + QStringLiteral("/Music/x.wav")}},
        {"wpl-in.m3u", "<?xml version=\"1.0\"?>\n<smil><body><seq><media src=\"Rock/y.wav\"/></seq></body></smil>",
         {lists + QStringLiteral("/Rock/y.wav")}},
        // Text in the Windows code page and in UTF-16 with its mark.
        {"ansi.m3u", "Caf\xe9 \x96 \x93x\x94.wav\r\n", {lists + QStringLiteral("/Caf\u00e9 \u2013 \u201cx\u201d.wav")}},
        {"wide.m3u", QByteArray("\xff\xfe", 2) + QByteArray("R\0o\0c\0k\0/\0y\0.\0w\0a\0v\0", 20),
         {lists + QStringLiteral("/Rock/y.wav")}},
        // A path of thousands of parts finds its tail in one walk; a line longer than any path is no entry.
        {"deep.m3u", "C:\\" + QByteArray("a\\.\\..\\").repeated(400) + "Rock\\y.wav\r\n",
         {lists + QStringLiteral("/Rock/y.wav")}},
        {"parts.m3u", "C:\\" + QByteArray("a\\").repeated(1500) + "Rock\\y.wav\r\n", {lists + QStringLiteral("/Rock/y.wav")}},
        {"long.m3u", "C:\\" + QByteArray("a\\").repeated(2100) + "b.wav\r\nRock/y.wav\r\n",
         {lists + QStringLiteral("/Rock/y.wav")}},
        {"binary.m3u", QByteArray("ID3\x04\0\0\0\0\0\x10junk\r\nRock/y.wav\r\n", 28), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = lists + QLatin1Char('/') + QLatin1String(c.name);
        ASSERT_TRUE(fixtures::WriteFile(file, c.content));
        Amp3dj engine;
        // This entry tells both outcomes apart: a successful load replaces it, a failed one must
        // leave it as the sole entry.
        engine.PlayListAdd(0, QStringLiteral("/kept.mp3"), 0);
        const bool loaded = engine.PlayListLoad(0, file, 0) == 0;
        EXPECT_EQ(loaded, !c.entries.isEmpty());
        QStringList entries;
        for (int i = 0; i < engine.PlayListCount(0); ++i)
            entries << engine.PlayListItem(0, i, 0);
        EXPECT_EQ(entries, c.entries.isEmpty() ? QStringList{QStringLiteral("/kept.mp3")} : c.entries);
    }

    // An address is an entry that does not load.
    Amp3dj engine;
    EXPECT_NE(engine.LoadSong(0, url), 0);
}
