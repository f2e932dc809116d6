// The player's readers of MP4/M4A and WMA files, over the container readers.
#include "tags/PlayerTags.h"

#include "app/AppFolder.h"
#include "tags/Genres.h"
#include "tags/M4ATags.h"
#include "tags/TagValues.h"
#include "tags/WMATags.h"
#include "savefile/SaveFile.h"

#include <QBuffer>
#include <QFile>

namespace tags {
namespace {

constexpr int Yes = -1;
// The TagGenreID given to a genre that comes as free text; it lies outside the 0 to 200 that are
// looked up by name.
constexpr int NoGenre = 255;

QString SideFile(const char* name) { return app::AppFolder() + QLatin1Char('/') + QLatin1String(name); }

bool WriteSideFile(const char* name, const QByteArray& bytes)
{
    return savefile::Save(SideFile(name), bytes).ok();
}

QByteArray AsJpeg(const QImage& image)
{
    // The result is empty when Qt cannot encode the image, a null image included.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "JPEG") ? bytes : QByteArray();
}

// A JPEG stream starts with the bytes FF D8, so the content decides and not a declared type.
bool IsJpeg(const QByteArray& bytes) { return bytes.startsWith("\xFF\xD8"); }

} // namespace

// Callers run ClearSongTexts first: TagGenre is assigned only when the tags hold a usable genre,
// and would otherwise keep the previous song's.
void PlayerTags::TakeM4ATexts(const QString& path, const M4ATags& tags, bool withComment)
{
    ReadTitle = tags.title.isEmpty() ? FileTitle(path) : tags.title;
    ReadAlbum = tags.album;
    ReadArtist = tags.artist;
    TagYear = tags.year;
    if (withComment)
        TagComment = tags.comment;
    if (tags.hasGenre) {
        // The stored code counts from 1: code 18 becomes ID 17. Code 0 becomes -1, fails the range
        // check and leaves TagGenre empty.
        TagGenreID = tags.genreCode - 1;
        if (TagGenreID >= 0 && TagGenreID <= 200)
            TagGenre = genres::GenreName(TagGenreID);
    } else if (!tags.genreText.isEmpty()) {
        TagGenreID = NoGenre;
        TagGenre = tags.genreText;
    }
    if (m_host.BPMMode() == 1)
        GetBPMOther(path);
    m_host.HideCoverSearch(PanelBeingFilled);
}

void PlayerTags::GetM4AID3(const QString& path)
{
    ClearSongTexts();
    const M4ATags tags = ReadM4ATags(path);
    // A cover is handled only for a song that is not the selected one; the selected song gets its
    // lyrics instead.
    if (ReadingSelected != Yes) {
        m_host.ClearAlbumCover();
        if (tags.coverKind != CoverKind::None) {
            CoverFound = Yes;
            // The cover as AAC.jpg for the other windows; a PNG is kept as AAC.png and turned into a JPEG.
            const QImage cover = QImage::fromData(tags.cover);
            if (tags.coverKind == CoverKind::Png) {
                WriteSideFile("AAC.png", tags.cover);
                if (!cover.isNull())
                    WriteSideFile("AAC.jpg", AsJpeg(cover));
            } else {
                // The tag's own bytes are written, so a JPEG cover is not compressed a second
                // time.
                WriteSideFile("AAC.jpg", tags.cover);
            }
            ShowCover(cover);
        }
        // Lyrics are not read on this path, and the earlier song's must not remain.
        TagLyrics.clear();
    } else {
        TagLyrics = tags.lyrics;
        FillLyricsPanel(tags.lyrics);
    }
    TakeM4ATexts(path, tags, true);
}

void PlayerTags::GetM4ABasic(const QString& path)
{
    ClearSongTexts();
    TakeM4ATexts(path, ReadM4ATags(path), false);
}

void PlayerTags::GetWMABasicTag(const QString& path)
{
    ClearSongTexts();
    const WMATags tags = ReadWMATags(path);
    // Unlike the M4A reader, this one may leave the title empty; GetSongTags then turns to
    // GetOthersTag.
    ReadTitle = tags.title;
    ReadArtist = tags.author;
    ReadAlbum = tags.album;
    TagYear = tags.year;
    TagGenre = tags.genre;
}

void PlayerTags::GetWMATag(const QString& path)
{
    // GetWMAImage does nothing for the selected song, so one call here yields either a cover or
    // lyrics, not both.
    GetWMAImage(path);
    if (ReadingSelected == Yes) {
        GetWMALyrics(path);
        FillLyricsPanel(TagLyrics);
    }
    if (m_host.BPMMode() == 1)
        GetBPMOther(path);
}

void PlayerTags::GetWMAImage(const QString& path)
{
    if (ReadingSelected == Yes)
        return;
    // Removed before the tags are read, so a song without a picture does not leave the previous
    // song's cover in the file.
    QFile::remove(SideFile("WMA.jpg"));
    const WMATags tags = ReadWMATags(path);
    if (tags.picture.isEmpty())
        return;
    CoverFound = Yes;
    // the front cover where the song has one, else its first picture
    const QByteArray& shown = tags.frontCover.isEmpty() ? tags.picture : tags.frontCover;
    const QImage cover = QImage::fromData(shown);
    // JPEG bytes are saved unchanged; another format is converted first, and one that cannot be
    // decoded writes no file.
    if (IsJpeg(shown))
        WriteSideFile("WMA.jpg", shown);
    else if (!cover.isNull())
        WriteSideFile("WMA.jpg", AsJpeg(cover));
    ShowCover(cover);
}

void PlayerTags::GetWMALyrics(const QString& path) { TagLyrics = ReadWMATags(path).lyrics; }

} // namespace tags
