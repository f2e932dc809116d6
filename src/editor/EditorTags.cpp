#include "editor/EditorTags.h"

#include "app/SharedState.h"
#include "editor/EditorState.h"
#include "tagattr/ID3VX.h"
#include "tags/Genres.h"
#include "tags/M4ATags.h"
#include "tags/clsID3.h"

#include <QDir>
#include <QFileInfo>

namespace editor {

TagComponentFields& TagComponent()
{
    static TagComponentFields fields;
    return fields;
}

QString GenreTableName(int index)
{
    // the table holds 201 names; numbers outside it (an MP4 genre byte of 0, 255 "none") name nothing
    return index >= 0 && index <= 200 ? genres::GenreName(index) : QString();
}

void ClearID()
{
    TagComponentFields& c = TagComponent();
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
    if (app::EditTagGenre.isEmpty())
        app::EditTagGenre = GenreTableName(tag.GenreID());
    app::EditTagComment = tag.Comments();
    app::EditTagYear = tag.Year();
    app::EditTagTrack = tag.TrackNumber();
}

void GetM4AID3(const QString& path)
{
    const tags::M4ATags read = tags::ReadM4ATags(path);
    // gnre holds the ID3v1 number + 1; without it the free-text genre stands (index 255)
    const int genreIndex = read.hasGenre ? read.genreCode - 1 : 255;
    const QString genre = read.hasGenre ? GenreTableName(genreIndex) : read.genreText;
    TagComponentFields& c = TagComponent();
    c.Track = read.track & 0xFFFF;
    c.Album = read.album;
    c.Artist = read.artist;
    c.GenreIndex = genreIndex;
    c.Genre = genre;
    c.Comment = read.comment;
    bool ok = false;
    const long year = read.year.trimmed().toLong(&ok);
    if (ok)
        c.Year = year;
    c.Title = read.title.isEmpty() ? QFileInfo(path).completeBaseName() : read.title;

    app::EditTagTrack = QString::number(read.track);
    app::EditTagAlbum = read.album;
    app::EditTagArtist = read.artist;
    app::EditTagGenre = genre;
    app::EditTagComment = read.comment;
    app::EditTagYear = read.year;
    app::EditTagTitle = read.title;
}

namespace {

// A string attribute's value comes quoted ("\"text\""); other kinds as "value,TYPE".
QString AttributeText(const QString& type, const QString& value)
{
    if (type == QLatin1String("STRING"))
        return value.size() >= 2 ? value.mid(1, value.size() - 2) : QString();
    return value.section(QLatin1Char(','), 0, 0);
}

} // namespace

void LoadTagsIntoEntry(const QString& path)
{
    TagComponentFields& c = TagComponent();
    tagattr::ID3VX reader;
    QObject::connect(&reader, &tagattr::ID3VX::ReadTags,
                     [&c](int, const QString& name, int, int, const QString& type, const QString& value) {
                         const QString text = AttributeText(type, value);
                         if (name == QLatin1String("Title"))
                             c.Title = text;
                         else if (name == QLatin1String("Author"))
                             c.Artist = text;
                         else if (name == QLatin1String("WM/AlbumTitle"))
                             c.Album = text;
                         else if (name == QLatin1String("Description"))
                             c.Comment = text;
                         else if (name == QLatin1String("WM/Year"))
                             c.Year = text.trimmed().toLong();
                         else if (name == QLatin1String("WM/TrackNumber"))
                             c.Track = text.trimmed().toInt();
                         else if (name == QLatin1String("WM/Genre"))
                             c.Genre = text;
                     });
    reader.ReadAttributes(path, 0);
    app::EditTagAlbum = c.Album;
    app::EditTagArtist = c.Artist;
    if (!c.Genre.isEmpty())
        app::EditTagGenre = c.Genre;
    else if (c.GenreIndex >= 0 && c.GenreIndex <= 200)
        app::EditTagGenre = GenreTableName(c.GenreIndex);
    app::EditTagComment = c.Comment;
    app::EditTagYear = QString::number(c.Year);
    app::EditTagTitle = c.Title;
    app::EditTagTrack = QString::number(c.Track);
}

void GetCover()
{
    EditorCoverFile.clear();
    if (EditorSourceFolder.isEmpty())
        return;
    const QDir folder(EditorSourceFolder);
    for (const char* pattern : {"*.gif", "*.jpg"}) {
        const QStringList found = folder.entryList({QString::fromLatin1(pattern)}, QDir::Files, QDir::Name);
        if (!found.isEmpty()) {
            EditorCoverFile = folder.filePath(found.first());
            return;
        }
    }
}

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
    tag.UpdateID3Tags();
}

void SaveWMATag(const QString& path)
{
    TagComponentFields& c = TagComponent();
    c.Album = app::EditTagAlbum;
    c.Artist = app::EditTagArtist;
    c.Title = app::EditTagTitle;
    const struct {
        const char* name;
        QString value;
    } fields[] = {
        {"Title", c.Title},
        {"Author", c.Artist},
        {"WM/AlbumTitle", c.Album},
        {"Description", c.Comment},
        {"WM/Genre", c.Genre},
        {"WM/TrackNumber", c.Track > 0 ? QString::number(c.Track) : QString()},
        {"WM/Year", app::EditTagYear},
    };
    tagattr::ID3VX tags;
    if (tags.BeginUpdate(path) != 0)
        return;
    for (const auto& f : fields) {
        if (!f.value.isEmpty())
            tags.AddAttribute(path, 0, QString::fromLatin1(f.name), 1, f.value, 0);
    }
    tags.CommitUpdate();
}

} // namespace editor
