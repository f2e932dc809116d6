/*
 * Moves song information between audio files, the shared tag component and the tag-entry values.
 * Depending on the format, reading fills the tag entry alone or the component as well, and saving
 * starts from the tag entry. The component and the entry are separate copies, so a change to one
 * doesn't show in the other until a function here copies it. The cover search depends on the
 * source folder having been set first.
 */
#include "editor/EditorTags.h"

#include "app/SharedState.h"
#include "editor/EditorState.h"
#include "id3component/ID3TagComponent.h"
#include "tagattr/ID3VX.h"
#include "tags/GenreTable.h"
#include "tags/M4ATags.h"
#include "tags/clsID3.h"

#include <QDir>
#include <QFileInfo>

namespace editor {

// The component's Track and Genre text and all tag-entry values stay as they were.
void ClearID()
{
    id3component::ID3TagComponent& c = id3component::TagComponent();
    c.Album.clear();
    c.Artist.clear();
    c.Comment.clear();
    c.Title.clear();
    c.Year = 0;
    c.GenreIndex = 0;
    EditorCoverFile.clear();
}

void GetIDV2(const QString& path)
{
    clsID3 tag;
    tag.setFileName(path);
    app::EditTagAlbum = tag.Album();
    app::EditTagArtist = tag.Artist();
    app::EditTagTitle = tag.Title();
    app::EditTagGenre = tag.Genre();
    // the table names 0 to 200; 255 ("none") and the rest name nothing
    if (app::EditTagGenre.isEmpty())
        app::EditTagGenre = genres::GenreTableName(tag.GenreID());
    app::EditTagComment = tag.Comments();
    app::EditTagYear = tag.Year();
    app::EditTagTrack = tag.TrackNumber();
}

void GetM4AID3(const QString& path)
{
    const tags::M4ATags read = tags::ReadM4ATags(path);
    // gnre holds the ID3v1 number + 1; without it the free-text genre stands (index 255)
    const int genreIndex = read.hasGenre ? read.genreCode - 1 : id3component::ID3TagComponent::NoGenre;
    const QString genre = read.hasGenre ? genres::GenreTableName(genreIndex) : read.genreText;
    id3component::ID3TagComponent& c = id3component::TagComponent();
    // Keeps the low 16 bits to fit the field: 65537 becomes 1. The tag entry below gets the full
    // number.
    c.Track = static_cast<qint16>(read.track & 0xFFFF);
    c.Album = read.album;
    c.Artist = read.artist;
    c.GenreIndex = static_cast<qint16>(genreIndex);
    c.Genre = genre;
    c.Comment = read.comment;
    bool ok = false;
    // Only a plain whole number counts: " 2004 " gives 2004, but "2004-05-01" fails and leaves the
    // component's year unchanged. The tag entry takes the text as it stands.
    const qint32 year = read.year.trimmed().toInt(&ok);
    if (ok)
        c.Year = year;
    // An untitled file lends the component its name without the last extension, so "a.b.m4a" gives
    // "a.b"; the tag entry's title stays empty.
    c.Title = read.title.isEmpty() ? QFileInfo(path).completeBaseName() : read.title;

    app::EditTagTrack = QString::number(read.track);
    app::EditTagAlbum = read.album;
    app::EditTagArtist = read.artist;
    app::EditTagGenre = genre;
    app::EditTagComment = read.comment;
    app::EditTagYear = read.year;
    app::EditTagTitle = read.title;
}

void LoadTagsIntoEntry(const QString& path)
{
    id3component::ID3TagComponent& c = id3component::TagComponent();
    c.LoadTags(path);
    app::EditTagAlbum = c.Album;
    app::EditTagArtist = c.Artist;
    // The written genre wins; the number is looked up only when there is no text.
    if (!c.Genre.isEmpty())
        app::EditTagGenre = c.Genre;
    else
        app::EditTagGenre = genres::GenreTableName(c.GenreIndex);
    app::EditTagComment = c.Comment;
    app::EditTagYear = QString::number(c.Year);
    app::EditTagTitle = c.Title;
    app::EditTagTrack = QString::number(c.Track);
}

void GetCover()
{
    // Cleared first so that an unset folder or a fruitless search leaves no earlier cover behind.
    EditorCoverFile.clear();
    if (EditorSourceFolder.isEmpty())
        return;
    const QDir folder(EditorSourceFolder);
    // The pattern order outranks the name order: "b.gif" is taken before "a.jpg".
    for (const char* pattern : {"*.gif", "*.jpg"}) {
        const QStringList found = folder.entryList({QString::fromLatin1(pattern)}, QDir::Files, QDir::Name);
        if (!found.isEmpty()) {
            EditorCoverFile = folder.filePath(found.first());
            return;
        }
    }
}

// The track number is written along with the other values. UpdateID3Tags comes last because it has
// to see the file name and all the fields.
void SaveIDV2(const QString& path)
{
    clsID3 tag;
    tag.setFileName(path);
    tag.setTitle(app::EditTagTitle);
    tag.setArtist(app::EditTagArtist);
    tag.setAlbum(app::EditTagAlbum);
    tag.setGenre(app::EditTagGenre);
    tag.setYear(app::EditTagYear);
    tag.setComments(app::EditTagComment);
    tag.setTrackNumber(app::EditTagTrack);
    tag.UpdateID3Tags();
}

void SaveWMATag(const QString& path)
{
    // Comment, genre and the other fields go out as the component holds them; only these three are
    // taken from the tag entry first.
    id3component::ID3TagComponent& c = id3component::TagComponent();
    c.Album = app::EditTagAlbum;
    c.Artist = app::EditTagArtist;
    c.Title = app::EditTagTitle;
    c.SaveTags(path);
    tagattr::ID3VX tags;
    tags.AddAttribute(path, 0, QStringLiteral("WM/Year"), 1, app::EditTagYear, 0);
}

} // namespace editor
