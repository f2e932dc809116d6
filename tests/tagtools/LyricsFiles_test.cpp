// The lyrics editor's reading and writing on real files: the block appended to M4A and MP4 files (checked
// byte for byte against python's struct, and by ffprobe), WMA lyrics through the ASF header (made and
// read back by mutagen), MP3 lyrics in the ID3v2 tag.
#include "../player/BoxAnswerer.h"
#include "LyricsFiles.h"
#include "common/DiskLimits.h"

#include "player/state/PlayerState.h"
#include "tagtools/frmLyrics.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextEdit>

#include <gtest/gtest.h>

using tagtools::frmLyrics;

namespace {

// Songs made on the spot are opened in the editor window, changed through its text box and saved,
// and the file is then compared with what the window claims. The song's path reaches the window
// through the global player::LyricsSongFile, set by OpenIn around Open. FileHasLyrics carries the
// state between reading and writing: 0 when no lyrics were found, -1 once an M4A, MP4 or WMA file
// is known to hold them, after which Update refuses to add more. A BoxAnswerer must be in place
// before the call whose message boxes it is to record.
class LyricsFiles : public lyricsfiles::LyricsTest {
protected:
    // A new window that opened path, as Open does for a passed file.
    static void OpenIn(frmLyrics& window, const QString& path)
    {
        // Open takes no argument and reads this global, so it is set just before the call. It is
        // cleared again so that a window made later in the same test does not pick the path up.
        player::LyricsSongFile = path;
        window.Open();
        player::LyricsSongFile.clear();
    }
};

QString Cyrillic()
{
    // Two lines of non-Latin text: a reader that counts characters as bytes cuts it short, since
    // these letters take two bytes in both UTF-8 and UTF-16.
    return QStringLiteral("Ой, то не вечер, то не вечер\nМне малым-мало спалось");
}

} // namespace

TEST_F(LyricsFiles, M4AAndMP4GetTheBlockAppendedOnceAndReadItBack)
{
    // The block adds 24 bytes of headers before the text and 2048 bytes after it, so "ten" makes
    // one of 24 + 10 + 2048 = 2082 bytes. The long text stays at 3000 characters, because the
    // newline takes the place of the character at index 1000.
    const struct {
        const char* name;
        QString text;
    } texts[] = {
        {"empty", QString()},
        {"ten", QStringLiteral("0123456789")},
        {"long", QString(3000, QLatin1Char('a')).replace(1000, 1, QLatin1Char('\n'))},
        {"cyrillic", Cyrillic()},
    };
    for (const char* type : {"m4a", "mp4"}) {
        const QString original = Path(QStringLiteral("original.%1").arg(QLatin1String(type)));
        ASSERT_TRUE(lyricsfiles::MakeSong(original)) << type;
        // Measured once on the untouched song; every case must still probe to this length after
        // its lyrics are written.
        const double duration = fixtures::ProbeDuration(original);
        for (const auto& t : texts) {
            SCOPED_TRACE(std::string(type) + " " + t.name);
            const QString song = Path(QStringLiteral("%1.%2").arg(QLatin1String(t.name), QLatin1String(type)));
            // QFile::copy does not overwrite, so an existing target would fail the assertion
            // below.
            QFile::remove(song);
            ASSERT_TRUE(QFile::copy(original, song));
            {
                frmLyrics window;
                OpenIn(window, song);
                EXPECT_EQ(window.FileHasLyrics, 0);
                window.txtLyrics->setPlainText(t.text);
                window.Update();
                // With the empty text the file must equal the original plus the block. With other
                // texts only the ending and the lyrics item are compared, as the item changes
                // bytes further up.
                EXPECT_TRUE(lyricsfiles::HasLyricsItemAndBlock(original, song, t.text));
                EXPECT_NEAR(fixtures::ProbeDuration(song), duration, 1e-6);

                // A second Update in the same window adds nothing.
                const QByteArray once = fixtures::ReadFile(song);
                BoxAnswerer boxes({});
                window.Update();
                EXPECT_EQ(boxes.captions, QStringList{QStringLiteral("Add Lyrics")});
                EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Lyrics already added")});
                EXPECT_EQ(fixtures::ReadFile(song), once);
            }
            frmLyrics again;
            // The empty case depends on this: its block must replace the old text with nothing,
            // which an empty box at the start could not show.
            again.txtLyrics->setPlainText(QStringLiteral("left over"));
            OpenIn(again, song);
            EXPECT_EQ(again.txtLyrics->toPlainText(), t.text);
            EXPECT_EQ(again.FileHasLyrics, -1);
        }
    }
}

TEST_F(LyricsFiles, M4AReaderTakesTheFirstBlockOfSmallFilesAndOlderAnsiBlocks)
{
    // A song of a few hundredths of a second stays under 4900 bytes with its block.
    const QString small = Path(QStringLiteral("small.m4a"));
    ASSERT_TRUE(lyricsfiles::MakeSong(small, 0.02));
    const QString plain = Path(QStringLiteral("plain.m4a"));
    // Copied before the block is appended to small.m4a, so this one stays without lyrics for the
    // "kept" case.
    ASSERT_TRUE(QFile::copy(small, plain));
    // The single byte E9 is "é" in the Western ANSI code page but not valid UTF-8 at the end of a
    // text, so the reader must not rely on UTF-8 alone.
    ASSERT_TRUE(lyricsfiles::AppendAnsiBlock(small, "caf\xE9"));
    ASSERT_LT(QFileInfo(small).size(), 4900);
    const QString two = Path(QStringLiteral("two.mp4"));
    ASSERT_TRUE(lyricsfiles::MakeSong(two));
    ASSERT_TRUE(lyricsfiles::AppendAnsiBlock(two, "first"));
    // The last block is 24 + 6 + 2048 = 2078 bytes long and the one before it 2077, so the reader
    // has to look past the last one, 4155 bytes back from the end, to show "first".
    ASSERT_TRUE(lyricsfiles::AppendAnsiBlock(two, "second"));
    // ffmpeg's own lyrics item, inside its box tree at the end of the file.
    const QString wav = Path(QStringLiteral("tone.wav"));
    const QString tagged = Path(QStringLiteral("tagged.m4a"));
    ASSERT_TRUE(fixtures::WriteToneWav(wav, 330, 0.5, 22050, 1));
    ASSERT_TRUE(fixtures::FfmpegConvert(
        wav, tagged, {QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-metadata"),
                      QStringLiteral("lyrics=Written by ffmpeg – café")}));

    const struct {
        QString path;
        QString shown;
        int hasLyrics;
    } cases[] = {
        {small, QStringLiteral("café"), -1},
        {two, QStringLiteral("first"), -1},
        {tagged, QStringLiteral("Written by ffmpeg – café"), -1},
        // no block: the text box keeps its text
        {plain, QStringLiteral("kept"), 0},
        {Path(QStringLiteral("missing.m4a")), QStringLiteral("kept"), 0},
    };
    for (const auto& c : cases) {
        frmLyrics window;
        // Set before Open, so a row that expects "kept" proves that Open left the box alone. WMA
        // files behave differently: without lyrics they empty the box.
        window.txtLyrics->setPlainText(QStringLiteral("kept"));
        OpenIn(window, c.path);
        EXPECT_EQ(window.txtLyrics->toPlainText(), c.shown) << c.path.toStdString();
        EXPECT_EQ(window.FileHasLyrics, c.hasLyrics) << c.path.toStdString();
    }
}

TEST_F(LyricsFiles, WmaLyricsAreReadWholeWhereverTheyLie)
{
    // 1250 characters are 2500 bytes in the UTF-16 text of an ASF header, enough to push the next
    // attribute close to byte 2900.
    const QString padding = QString(1250, QLatin1Char('p'));
    const struct {
        const char* name;
        QStringList pairs;
        QString lyrics;
    } cases[] = {
        {"accented", {QStringLiteral("WM/Lyrics=Déjà vu, naïve café")}, QStringLiteral("Déjà vu, naïve café")},
        {"cyrillic", {QStringLiteral("WM/Lyrics=") + Cyrillic()}, Cyrillic()},
        // A long value before it moves the lyrics across byte 2900; another value follows them.
        {"across",
         {QStringLiteral("WM/AlbumArtist=") + padding, QStringLiteral("WM/Lyrics=Über ") + Cyrillic(),
          QStringLiteral("WM/Composer=After")},
         QStringLiteral("Über ") + Cyrillic()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString song = Path(QString::fromLatin1(c.name) + QStringLiteral(".wma"));
        ASSERT_TRUE(lyricsfiles::MakeSong(song));
        ASSERT_TRUE(lyricsfiles::TagWma(song, c.pairs));
        const QByteArray bytes = fixtures::ReadFile(song);
        if (QLatin1String(c.name) == QLatin1String("across")) {
            // The length is given because the pattern holds zero bytes: 6 letters and 5 zeros
            // between them. Without it the search would stop at the first zero and look for "L"
            // alone.
            const qsizetype key = bytes.indexOf(QByteArray("L\0y\0r\0i\0c\0s", 11));
            ASSERT_GT(key, 0);
            ASSERT_LT(key, 2900);
            // From the start of "Lyrics" to its value are 12 bytes of name, 2 of terminator, 2 of
            // type and 2 of length, 18 in all. The 56 characters here add 112 bytes, so the name
            // has to start after byte 2770 and before 2900 for the value to cross the line.
            ASSERT_GT(key + 18 + c.lyrics.size() * 2, 2900);
            // With a value after the lyrics, a reader that ignores the stored length would run on
            // into it.
            ASSERT_GT(bytes.indexOf(QByteArray("C\0o\0m\0p\0o\0s\0e\0r", 15)), key);
        }
        frmLyrics window;
        OpenIn(window, song);
        EXPECT_EQ(window.txtLyrics->toPlainText(), c.lyrics);
        EXPECT_EQ(window.FileHasLyrics, -1);

        // Lyrics are added, never replaced.
        window.txtLyrics->setPlainText(QStringLiteral("new"));
        BoxAnswerer boxes({});
        window.Update();
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Lyrics already added")});
        EXPECT_EQ(fixtures::ReadFile(song), bytes);
    }
}

TEST_F(LyricsFiles, WmaWithoutLyricsGetsThemAsAnAttribute)
{
    const QString song = Path(QStringLiteral("plain.wma"));
    ASSERT_TRUE(lyricsfiles::MakeSong(song));
    ASSERT_TRUE(lyricsfiles::TagWma(song, {QStringLiteral("Title=Kept Title")}));
    frmLyrics window;
    window.txtLyrics->setPlainText(QStringLiteral("left over"));
    OpenIn(window, song);
    EXPECT_TRUE(window.txtLyrics->toPlainText().isEmpty());
    EXPECT_EQ(window.FileHasLyrics, 0);

    // "ë" and Cyrillic letters do not share an ANSI code page, so this text survives only if it is
    // stored as Unicode.
    const QString text = QStringLiteral("Zoë sings\n") + Cyrillic();
    window.txtLyrics->setPlainText(text);
    window.Update();
    EXPECT_EQ(lyricsfiles::AsfValue(song, QStringLiteral("WM/Lyrics")), text);
    EXPECT_EQ(lyricsfiles::AsfValue(song, QStringLiteral("Title")), QStringLiteral("Kept Title"));
    EXPECT_EQ(window.txtLyrics->toPlainText(), text);
    // Update itself turns the state to -1, with no second Open, so another Update in this window
    // would count the lyrics as present.
    EXPECT_EQ(window.FileHasLyrics, -1);
}

TEST_F(LyricsFiles, Mp3LyricsAreReplacedAndTheOtherFramesKept)
{
    const QString song = Path(QStringLiteral("song.mp3"));
    ASSERT_TRUE(lyricsfiles::MakeSong(song));
    ASSERT_TRUE(lyricsfiles::TagMp3(song, QStringLiteral("Old words")));
    // Taken before the window touches the file, as the reference for the frames that must survive.
    // The picture appears as "APIC=front 48", its description and byte count, so its contents are
    // not compared.
    const QStringList before = lyricsfiles::Mp3Frames(song);
    ASSERT_TRUE(before.contains(QStringLiteral("USLT=Old words"))) << before.join(QLatin1Char(',')).toStdString();

    frmLyrics window;
    OpenIn(window, song);
    EXPECT_EQ(window.txtLyrics->toPlainText(), QStringLiteral("Old words"));
    const QString text = QStringLiteral("New words\n") + Cyrillic();
    window.txtLyrics->setPlainText(text);
    BoxAnswerer boxes({});
    window.Update();
    // Unlike the other formats, an MP3 that already has lyrics is overwritten without a message.
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(window.txtLyrics->toPlainText(), text);

    // Every frame read before is written back as it was (the tag class may add its own), the lyrics once.
    const QStringList after = lyricsfiles::Mp3Frames(song);
    for (const QString& frame : before) {
        if (!frame.startsWith(QStringLiteral("USLT="))) {
            EXPECT_TRUE(after.contains(frame)) << frame.toStdString();
        }
    }
    // One entry exactly: a second USLT frame beside the old one would make the list longer.
    // Mp3Frames writes line breaks as "|", so the expected text is changed the same way, on a copy
    // because replace works in place.
    EXPECT_EQ(after.filter(QRegularExpression(QStringLiteral("^USLT="))),
              QStringList{QStringLiteral("USLT=") + QString(text).replace(QLatin1Char('\n'), QLatin1Char('|'))});
}

TEST_F(LyricsFiles, AFileThatRefusesTheLyricsKeepsTheTextAndSaysSo)
{
    const QString garbage = Path(QStringLiteral("garbage.wma"));
    // A run of one repeated byte holds no ASF header, so this file is refused for its contents and
    // the other two for their permissions.
    ASSERT_TRUE(fixtures::WriteFile(garbage, QByteArray(5000, '\x5A')));
    const QString m4a = Path(QStringLiteral("locked.m4a"));
    const QString mp3 = Path(QStringLiteral("locked.mp3"));
    ASSERT_TRUE(lyricsfiles::MakeSong(m4a));
    ASSERT_TRUE(lyricsfiles::MakeSong(mp3));
    ASSERT_TRUE(lyricsfiles::TagMp3(mp3, QStringLiteral("Old words")));
    // No write permission bit at all: refused even to root.
    for (const QString& song : {m4a, mp3})
        ASSERT_TRUE(QFile::setPermissions(song, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    for (const QString& song : {garbage, m4a, mp3}) {
        SCOPED_TRACE(song.toStdString());
        const QByteArray bytes = fixtures::ReadFile(song);
        frmLyrics window;
        OpenIn(window, song);
        // Typed after Open, which would otherwise replace it with the file's own lyrics, as for
        // the MP3.
        window.txtLyrics->setPlainText(QStringLiteral("Typed words"));
        BoxAnswerer boxes({});
        window.UpdateClick();
        // An assertion that stops the test, because first() below needs a non-empty list.
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts.first().startsWith(QStringLiteral("The lyrics could not be written to ")));
        EXPECT_EQ(window.txtLyrics->toPlainText(), QStringLiteral("Typed words"));
        EXPECT_EQ(window.FileUpdated, 0);
        // The MP3 holds "Old words" and still gives 0 here, so for that type the field does not
        // tell whether the tag has lyrics.
        EXPECT_EQ(window.FileHasLyrics, 0);
        EXPECT_EQ(fixtures::ReadFile(song), bytes);
    }
}

// An M4A on a small file system of its own with room for a copy of the song but not for the lyrics: the
// song stays byte for byte as it was, the editor says the lyrics could not be written and keeps them typed.
// With room again the same Update writes the item and the block.
TEST_F(LyricsFiles, AnM4AOnADiskThatFillsIsLeftAsItWasAndTheEditorSaysSo)
{
    // Declared before the window, so the file system outlives the window that has a song open on
    // it.
    fixtures::SmallDisk disk(QStringLiteral("lyricsfull"), 2 << 20);
    if (!disk.mounted())
        GTEST_SKIP() << "no file system of its own can be mounted here";
    const QString song = disk.path() + QStringLiteral("/song.m4a");
    ASSERT_TRUE(lyricsfiles::MakeSong(song));
    const QString original = Path(QStringLiteral("original.m4a"));
    // The reference copy goes to the test's own folder and takes no room on the small disk.
    ASSERT_TRUE(QFile::copy(song, original));
    const QByteArray bytes = fixtures::ReadFile(song);
    const QString words = QString(200 * 1024, QLatin1Char('w'));
    // Free space is the song's size plus 102,400 bytes. A plain copy fits, but the 204,800 bytes
    // of lyrics do not, so the write fails part way and not at its start.
    ASSERT_TRUE(disk.Fill(bytes.size() + 100 * 1024));

    frmLyrics window;
    OpenIn(window, song);
    window.txtLyrics->setPlainText(words);
    {
        BoxAnswerer boxes({});
        window.UpdateClick();
        EXPECT_EQ(boxes.texts,
                  QStringList{QStringLiteral("The lyrics could not be written to ") + QDir::toNativeSeparators(song)});
    }
    EXPECT_EQ(fixtures::ReadFile(song), bytes);
    EXPECT_EQ(window.txtLyrics->toPlainText(), words);
    EXPECT_EQ(window.FileHasLyrics, 0);

    // Removing the file that took up the space lets the retry succeed. The window is the same one,
    // with its text still typed.
    QFile::remove(disk.path() + QStringLiteral("/filler"));
    {
        BoxAnswerer boxes({});
        window.UpdateClick();
        // Other messages are allowed here; only the failure text must be absent.
        EXPECT_FALSE(boxes.texts.join(QLatin1Char('\n')).contains(QLatin1String("could not be written")));
    }
    EXPECT_TRUE(lyricsfiles::HasLyricsItemAndBlock(original, song, words));
    EXPECT_EQ(window.FileHasLyrics, -1);
}
