// The player's MP4/M4A and WMA readers and the deck-start reader on files made by ffmpeg and mutagen.
#include "tags/PlayerTags.h"
#include "tags/TagValues.h"
#include "tags/TempoCache.h"

#include "PlayerHost.h"
#include "TaggedFiles.h"
#include "app/AppFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tags;

namespace {

// Path of a cover file that the readers leave in the application folder.
QString Side(const char* name) { return app::AppFolder() + QLatin1Char('/') + QLatin1String(name); }

// Items for a fully tagged M4A file, keyed by atom name. The number in gnre counts from 1, so 1
// stands for genre 0, Blues. There is no tempo item, which the cache check further down relies on.
QJsonObject M4AItems()
{
    return {{QStringLiteral("\u00A9nam"), QStringLiteral("Тема")},
            {QStringLiteral("\u00A9ART"), QStringLiteral("Artist")},
            {QStringLiteral("\u00A9alb"), QStringLiteral("Album")},
            {QStringLiteral("\u00A9cmt"), QStringLiteral("Comment")},
            {QStringLiteral("\u00A9day"), QStringLiteral("2001")},
            {QStringLiteral("\u00A9lyr"), QStringLiteral("La la")},
            {QStringLiteral("gnre"), 1}};
}

} // namespace

// Reads one file for a panel with each pairing of cover format and declared type. With type 0 the
// file does not say what the cover is, so the format has to come from the image bytes.
TEST(PlayerTagsMedia, M4AReaderForAPanelShowsTheCoverAndWritesItsSideFiles)
{
    const QByteArray jpeg = taggedfiles::Picture("JPEG", 24, 16);
    const QByteArray png = taggedfiles::Picture("PNG", 12, 10, Qt::blue);
    const struct {
        const char* name;
        QByteArray cover;
        int type;
    } cases[] = {{"jpeg.m4a", jpeg, 13}, {"png.m4a", png, 14}, {"jpeg0.m4a", jpeg, 0}, {"png0.m4a", png, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = fixtures::TempPath(QString::fromLatin1(c.name));
        ASSERT_TRUE(taggedfiles::MakeM4A(path, M4AItems(), c.cover, c.type)); // 0: the implicit type some taggers use
        // A file left by an earlier case would otherwise satisfy the checks below.
        QFile::remove(Side("AAC.jpg"));
        PlayerHost host;
        PlayerTags reader(host);
        // A panel number with ReadingSelected left alone makes this a read for that panel: the
        // cover goes to the host and the lyrics are left out.
        reader.PanelBeingFilled = 2;
        // The Tag values are shared by the readers and outlive them, so a stale text shows whether
        // the read clears it.
        TagLyrics = QStringLiteral("stale");
        reader.GetM4AID3(path);
        EXPECT_EQ(reader.ReadTitle, QStringLiteral("Тема"));
        EXPECT_EQ(reader.ReadArtist, QStringLiteral("Artist"));
        EXPECT_EQ(reader.ReadAlbum, QStringLiteral("Album"));
        EXPECT_EQ(TagComment, QStringLiteral("Comment"));
        EXPECT_EQ(TagYear, QStringLiteral("2001"));
        EXPECT_EQ(TagGenreID, 0);
        EXPECT_EQ(TagGenre, QStringLiteral("Blues"));
        EXPECT_EQ(TagLyrics, QString()) << "a panel read leaves the lyrics out";
        EXPECT_TRUE(host.lyricsShown.isEmpty());
        // -1 marks a cover as found; the selected song's read below leaves 0.
        EXPECT_EQ(reader.CoverFound, -1);
        EXPECT_EQ(host.albumCoverClears, 1);
        ASSERT_EQ(host.panelCovers.size(), 1);
        EXPECT_EQ(host.panelCovers[0].first, 2);
        EXPECT_EQ(host.panelCovers[0].second.size(), QImage::fromData(c.cover).size());
        EXPECT_TRUE(host.coverSearchHidden.contains(2));
        // AAC.jpg has to be a real JPEG even when the cover is a PNG, so the format is given here
        // rather than guessed from the content.
        const QImage sideJpeg(Side("AAC.jpg"), "JPEG");
        EXPECT_EQ(sideJpeg.size(), QImage::fromData(c.cover).size());
        // A JPEG cover is saved byte for byte. A PNG cover is converted for AAC.jpg, and its own
        // bytes go to AAC.png.
        if (c.cover == jpeg) {
            EXPECT_EQ(fixtures::ReadFile(Side("AAC.jpg")), c.cover);
        } else {
            EXPECT_EQ(fixtures::ReadFile(Side("AAC.png")), c.cover);
        }
    }
}

// The counterpart of the panel read: with ReadingSelected at -1 the lyrics reach the host, and the
// cover is neither shown nor cleared although the file has one.
TEST(PlayerTagsMedia, M4AReaderForTheSelectedSongShowsLyricsAndLeavesTheCover)
{
    const QString path = fixtures::TempPath(QStringLiteral("selected.m4a"));
    ASSERT_TRUE(taggedfiles::MakeM4A(path, M4AItems(), taggedfiles::Picture("JPEG")));
    PlayerHost host;
    host.bpmMode = 1;
    // Has to be stored under the same path before the read. The file itself carries no tempo, so
    // 121 can come only from the cache.
    BPMCache.Store(path, QStringLiteral("121"));
    PlayerTags reader(host);
    reader.ReadingSelected = -1;
    reader.GetM4AID3(path);
    EXPECT_EQ(TagLyrics, QStringLiteral("La la"));
    EXPECT_EQ(reader.CurrentLyrics, QStringLiteral("La la"));
    EXPECT_EQ(host.lyricsShown, QStringList{QStringLiteral("La la")});
    EXPECT_EQ(host.albumCoverClears, 0);
    EXPECT_TRUE(host.panelCovers.isEmpty());
    EXPECT_EQ(reader.CoverFound, 0);
    EXPECT_EQ(TagBPM, QStringLiteral("121")) << "tempo mode consults the cache";

    // The list reader: texts only, and the file name when there is no title.
    const QString untitled = fixtures::TempPath(QStringLiteral("Untitled Song.m4a"));
    ASSERT_TRUE(taggedfiles::MakeM4A(untitled, {{QStringLiteral("\u00A9ART"), QStringLiteral("A")}}));
    // The same host and reader serve the second half, so tempo mode is switched off before the
    // list reader runs.
    host.bpmMode = 0;
    TagBPM = QStringLiteral("untouched");
    reader.GetM4ABasic(untitled);
    // The title falls back to the file name without folder and extension.
    EXPECT_EQ(reader.ReadTitle, QStringLiteral("Untitled Song"));
    EXPECT_EQ(reader.ReadArtist, QStringLiteral("A"));
    EXPECT_EQ(TagBPM, QStringLiteral("untouched"));
}

// Runs both M4A readers over the same files, as they have to agree on the genre.
TEST(PlayerTagsMedia, M4AGenreIsTheNumberElseTheFreeText)
{
    const QString free = QStringLiteral("\u00A9gen");
    // The number wins when both items are present: 36 counts from 1 and gives genre 35, House.
    // Free text alone gives 255, the value for no number. With neither, the id stays as it was and
    // the text is empty.
    const struct {
        const char* name;
        QJsonObject items;
        int id;
        const char* genre;
    } cases[] = {
        {"number.m4a", {{QStringLiteral("gnre"), 36}, {free, QStringLiteral("Audiobook")}}, 35, "House"},
        {"text.m4a", {{free, QStringLiteral("Audiobook")}}, 255, "Audiobook"},
        {"none.m4a", {{QStringLiteral("\u00A9nam"), QStringLiteral("T")}}, -7, ""},
    };
    PlayerHost host;
    PlayerTags reader(host);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = fixtures::TempPath(QString::fromLatin1(c.name));
        ASSERT_TRUE(taggedfiles::MakeM4A(path, c.items));
        // Set again before each reader; otherwise the second would pass on the id the first one
        // left. The -7 also shows when a reader leaves the id alone. The last case follows
        // Audiobook, so its empty genre proves that the old text was cleared.
        TagGenreID = -7;
        reader.GetM4ABasic(path);
        EXPECT_EQ(TagGenreID, c.id);
        EXPECT_EQ(TagGenre, QString::fromLatin1(c.genre));
        TagGenreID = -7;
        reader.GetM4AID3(path);
        EXPECT_EQ(TagGenreID, c.id);
        EXPECT_EQ(TagGenre, QString::fromLatin1(c.genre));
    }
}

TEST(PlayerTagsMedia, AudiobookAndVideoFormsGoThroughTheMp4Reader)
{
    PlayerHost host;
    PlayerTags reader(host);
    for (const char* name : {"book.m4b", "clip.m4v"}) {
        SCOPED_TRACE(name);
        const QString path = fixtures::TempPath(QString::fromLatin1(name));
        ASSERT_TRUE(taggedfiles::MakeM4A(path, {{QStringLiteral("\u00A9nam"), QStringLiteral("Chapter")},
                                                {QStringLiteral("\u00A9gen"), QStringLiteral("Audiobook")}},
                                         taggedfiles::Picture("PNG", 7, 3)));
        // Both files have the same genre, so without this the second could pass on the text left
        // by the first.
        TagGenre.clear();
        reader.GetSongTags(path);
        EXPECT_EQ(reader.ReadTitle, QStringLiteral("Chapter"));
        EXPECT_EQ(TagGenre, QStringLiteral("Audiobook"));
        // The deck-start reader takes the same route for these extensions and puts the embedded
        // cover into RemImage.
        reader.GetPlayingCover(path);
        EXPECT_EQ(reader.ReadTitle, QStringLiteral("Chapter"));
        EXPECT_EQ(reader.RemImage.size(), QSize(7, 3));
    }
}

// Three reads of one file with one host: the list reader's texts, a panel read with the cover, and
// the selected song's read with the lyrics. The recordings carry over from one read to the next.
TEST(PlayerTagsMedia, WMAReadersGiveTextsCoverAndLyrics)
{
    const QString path = fixtures::TempPath(QStringLiteral("song.wma"));
    const QByteArray png = taggedfiles::Picture("PNG", 9, 7, Qt::green);
    ASSERT_TRUE(taggedfiles::MakeWMA(path,
                                     {{QStringLiteral("Title"), QStringLiteral("Šárka")},
                                      {QStringLiteral("Author"), QStringLiteral("Автор")},
                                      {QStringLiteral("WM/AlbumTitle"), QStringLiteral("Album")},
                                      {QStringLiteral("WM/Year"), QStringLiteral("2003")},
                                      {QStringLiteral("WM/Genre"), QStringLiteral("Jazz")},
                                      {QStringLiteral("WM/Lyrics"), QStringLiteral("Paroles été")}},
                                     png, QStringLiteral("image/png")));
    PlayerHost host;
    PlayerTags reader(host);
    reader.GetWMABasicTag(path);
    EXPECT_EQ(reader.ReadTitle, QStringLiteral("Šárka"));
    EXPECT_EQ(reader.ReadArtist, QStringLiteral("Автор"));
    EXPECT_EQ(reader.ReadAlbum, QStringLiteral("Album"));
    EXPECT_EQ(TagYear, QStringLiteral("2003"));
    EXPECT_EQ(TagGenre, QStringLiteral("Jazz"));

    reader.PanelBeingFilled = 4;
    reader.GetWMATag(path);
    EXPECT_EQ(reader.CoverFound, -1);
    // Stops the test here if no cover was shown, since the next line takes the first entry.
    ASSERT_EQ(host.panelCovers.size(), 1);
    EXPECT_EQ(host.panelCovers[0].first, 4);
    EXPECT_EQ(QImage(Side("WMA.jpg"), "JPEG").size(), QSize(9, 7)) << "a PNG picture is kept as a JPEG";
    EXPECT_TRUE(host.lyricsShown.isEmpty());

    // PanelBeingFilled is still 4, so this also shows that a read for the selected song takes
    // precedence over the panel.
    reader.ReadingSelected = -1;
    reader.GetWMATag(path);
    EXPECT_EQ(host.lyricsShown, QStringList{QStringLiteral("Paroles été")});
    // Still the one cover from the panel read.
    EXPECT_EQ(host.panelCovers.size(), 1) << "the selected song's read leaves the cover";
}

// The deck-start read delivers its picture in RemImage and shows nothing on a panel. Without an
// embedded cover it takes one of the host's two stock pictures.
TEST(PlayerTagsMedia, DeckStartReaderPutsTheCoverOrTheFallbackIntoRemImage)
{
    const QString withCover = fixtures::TempPath(QStringLiteral("deck.wma"));
    ASSERT_TRUE(taggedfiles::MakeWMA(withCover, {{QStringLiteral("Title"), QStringLiteral("T")}},
                                     taggedfiles::Picture("JPEG", 6, 5)));
    PlayerHost host;
    host.selectedRow = 3;
    PlayerTags reader(host);
    reader.GetPlayingCover(withCover);
    EXPECT_EQ(reader.CoverFound, -1);
    EXPECT_EQ(reader.RemImage.size(), QSize(6, 5));
    // For this WMA file the title is the base name, not the T in its Title item; the MP4 files
    // above give their tagged title.
    EXPECT_EQ(reader.ReadTitle, QStringLiteral("deck"));
    // Taken from the host's selected row, set to 3 above.
    EXPECT_EQ(reader.PlayingPanel, 3);
    // The flag is back at 0 once the read has finished.
    EXPECT_EQ(reader.ReadingPlayingCover, 0);
    // The cover search is hidden on panels 0 to 6, in that order, and not just on the playing one.
    EXPECT_EQ(host.coverSearchHidden, (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(host.panelCovers.isEmpty());

    // A bare WAV file has neither title nor cover, so both fallbacks apply: the base name and a
    // stock picture.
    const QString plain = fixtures::TempPath(QStringLiteral("plain.wav"));
    ASSERT_TRUE(fixtures::WriteSilenceWav(plain, 0.1));
    reader.GetPlayingCover(plain);
    EXPECT_EQ(reader.RemImage, host.noCover);
    EXPECT_EQ(reader.ReadTitle, QStringLiteral("plain"));
    // The view decides between the stock pictures: 0 gives the no-cover picture, 1 the CD.
    host.nowPlayingView = 1;
    reader.GetPlayingCover(plain);
    EXPECT_EQ(reader.RemImage, host.cd);
}

// Both formats hold their texts as Vorbis comments but differ in how they carry the picture, so
// each is made by its own encoder and read in the same way.
TEST(PlayerTagsMedia, FlacAndOggSongsShowTheirVorbisCommentsLyricsAndPicture)
{
    const QByteArray cover = taggedfiles::Picture("PNG", 14, 12, Qt::green);
    const QString picture = fixtures::TempPath(QStringLiteral("vorbis-cover.png"));
    ASSERT_TRUE(fixtures::WriteFile(picture, cover));
    for (const char* codec : {"flac", "libvorbis"}) {
        SCOPED_TRACE(codec);
        // Wrapping one side in QByteArray compares the characters; two plain char pointers would
        // compare addresses.
        const QString path = fixtures::TempPath(QString::fromLatin1(codec == QByteArray("flac") ? "song.flac" : "song.ogg"));
        const QString wav = path + QStringLiteral(".wav");
        ASSERT_TRUE(fixtures::WriteToneWav(wav, 440, 0.3, 8000, 1));
        ASSERT_TRUE(fixtures::FfmpegConvert(wav, path, {QStringLiteral("-c:a"), QString::fromLatin1(codec)}));
        // FLAC has a picture block of its own. Ogg has none, so the same structure is encoded as
        // base64 and stored as a comment, which the reader has to decode before it reaches the
        // image.
        ASSERT_EQ(fixtures::RunPython(QStringLiteral(R"(
import sys, base64
from mutagen import File
from mutagen.flac import Picture
f = File(sys.argv[1])
f['title'] = '夜の歌'; f['artist'] = 'Artiste'; f['album'] = 'Álbum'; f['lyrics'] = 'Words'
p = Picture(); p.type = 3; p.mime = 'image/png'; p.data = open(sys.argv[2], 'rb').read()
if sys.argv[1].endswith('.flac'):
    f.add_picture(p)
else:
    f['metadata_block_picture'] = [base64.b64encode(p.write()).decode()]
f.save()
)"),
                                      {path, picture}),
                  0);
        // A new host for each codec, so the cover count below starts from zero.
        PlayerHost host;
        PlayerTags reader(host);
        reader.PanelBeingFilled = 1;
        reader.GetSongTags(path);
        EXPECT_EQ(reader.ReadTitle, QStringLiteral("夜の歌"));
        EXPECT_EQ(reader.ReadArtist, QStringLiteral("Artiste"));
        EXPECT_EQ(reader.ReadAlbum, QStringLiteral("Álbum"));
        EXPECT_EQ(reader.CoverFound, -1);
        ASSERT_EQ(host.panelCovers.size(), 1);
        EXPECT_EQ(host.panelCovers[0].second.size(), QSize(14, 12));

        // The second read is for the selected song, which is the kind that sends lyrics to the
        // host.
        reader.ReadingSelected = -1;
        reader.GetSongTags(path);
        // value(0) gives an empty string when nothing was recorded, so missing lyrics fail the
        // comparison instead of reading past the end of the list.
        EXPECT_EQ(host.lyricsShown.value(0), QStringLiteral("Words"));
    }
}
