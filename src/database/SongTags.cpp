/*
 * Fills a record's song fields from a file's tags. ReadSongTags picks the reader by suffix; each
 * reader takes the title through SetTitle and brings the tempo to the same digit form, from the
 * tag for clsID3 and from the tempo cache for the others. Genre is written only when a usable text
 * or number was found.
 */
#include "database/SongTags.h"

#include "app/RuntimeText.h"
#include "tags/GenreTable.h"
#include "tags/M4ATags.h"
#include "tags/TempoCache.h"
#include "tags/WMATags.h"
#include "tags/clsID3.h"

#include <QFileInfo>

namespace database {

namespace {

QString FileNameTitle(const QString& path) { return QFileInfo(path).completeBaseName(); }

void SetTitle(SongRecord& record, const QString& title, const QString& path)
{
    // An empty title gives way to the file name without its last suffix.
    record.set(SongTitle, title.isEmpty() ? FileNameTitle(path) : title);
}

void SetCachedTempo(SongRecord& record, const QString& path)
{
    const QString cached = GetBPMOther(path);
    // GetBPMOther has already rounded the number, so it is read back as a whole one.
    record.set(Tempo, cached.isEmpty() ? ThreeDigitTempo(0) : ThreeDigitTempo(cached.toLongLong()));
}

} // namespace

// Three is a minimum width: 95 gives "095", while 1200 stays "1200".
QString ThreeDigitTempo(qint64 bpm) { return QStringLiteral("%1").arg(bpm, 3, 10, QLatin1Char('0')); }

QString TagTempo(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The upper bound keeps absurd tag values out of the rounding; they count as no tempo.
    if (!ok || value <= 0 || value > 1e6)
        return ThreeDigitTempo(0);
    // Example: "126.5" gives "126" and "127.5" gives "128".
    return ThreeDigitTempo(app::RoundHalfEven(value));
}

QString GetBPMOther(const QString& path)
{
    const tags::TempoCache::Row* row = tags::BPMCache.Find(path);
    if (!row)
        return {};
    bool ok = false;
    const double value = row->tempo.trimmed().toDouble(&ok);
    return ok ? QString::number(app::RoundHalfEven(value)) : QString();
}

void GetIDV2(const QString& path, SongRecord& record)
{
    clsID3 tag;
    tag.setFileName(path);
    SetTitle(record, tag.Title(), path);
    record.set(Artist, tag.Artist());
    record.set(Year, tag.Year());
    record.set(Album, tag.Album());
    record.set(Comment, tag.Comments());
    record.set(Tempo, TagTempo(tag.BeatsPerMinute()));
    // Genre text wins over the number. With neither usable, the field stays null.
    if (!tag.Genre().isEmpty())
        record.set(Genre, tag.Genre());
    else if (tag.GenreID() >= 0 && tag.GenreID() <= 200)
        record.set(Genre, genres::GenreTableName(tag.GenreID()));
}

void GetWMABasicTag(const QString& path, SongRecord& record)
{
    const tags::WMATags read = tags::ReadWMATags(path);
    SetTitle(record, read.title, path);
    record.set(Artist, read.author);
    // Keeps the year of a full date: "2004-05-01" becomes "2004".
    record.set(Year, read.year.left(4));
    record.set(Album, read.album);
    SetCachedTempo(record, path);
    if (!read.genre.isEmpty())
        record.set(Genre, read.genre);
}

void GetM4ABasic(const QString& path, SongRecord& record)
{
    const tags::M4ATags read = tags::ReadM4ATags(path);
    SetTitle(record, read.title, path);
    record.set(Artist, read.artist);
    record.set(Year, read.year);
    record.set(Album, read.album);
    SetCachedTempo(record, path);
    // gnre holds the number + 1; without it the free text stands.
    if (read.hasGenre) {
        // A stored 18 looks up number 17. A number outside the range leaves Genre null, even when
        // free text exists.
        if (read.genreCode - 1 >= 0 && read.genreCode - 1 <= 200)
            record.set(Genre, genres::GenreTableName(read.genreCode - 1));
    } else if (!read.genreText.isEmpty()) {
        record.set(Genre, read.genreText);
    }
}

void ReadSongTags(const QString& path, SongRecord& record)
{
    const QString type = QFileInfo(path).suffix().toUpper();
    if (type == QLatin1String("MP3") || type == QLatin1String("MP2"))
        GetIDV2(path, record);
    else if (tags::IsMp4Type(type))
        GetM4ABasic(path, record);
    else if (type == QLatin1String("WMA"))
        GetWMABasicTag(path, record);
    else {
        // A name such as ".wav" has an empty base name and so gets "No Title".
        const QString title = FileNameTitle(path);
        record.set(SongTitle, title.isEmpty() ? QStringLiteral("No Title") : title);
    }
}

} // namespace database
