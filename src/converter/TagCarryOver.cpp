/*
 * Carries tags, lyrics and pictures from a queue entry to its converted file. ReadEntry fills the
 * shared TagComponent and TagLyrics and keeps the full record in m_entry; after the conversion
 * CarryOver takes one of three ways, from the album values, from a decoded entry or from the
 * source itself, and writes to ConvertTargetFile. Pictures arrive through signals: the reader's
 * calls run the two cTags slots, which set PictureFound and fill m_Images2. SavePics turns those
 * images into TemPic files, which AddPics needs on disk. AAC.jpg holds the one cover that the
 * decoded way attaches.
 */
#include "converter/TagCarryOver.h"

#include "converter/ConverterSettings.h"
#include "converter/ConverterState.h"
#include "converter/OutputFolders.h"

#include "app/AppFolder.h"
#include "app/SettingsFile.h"
#include "app/SharedState.h"
#include "id3component/ID3TagComponent.h"
#include "pictureviewer/PictureViewer.h"
#include "player/state/PlayerState.h"
#include "savefile/SaveFile.h"
#include "tagattr/ID3VX.h"
#include "tagattr/TagAttribute.h"
#include "tags/AppendedLyrics.h"
#include "tags/GenreTable.h"
#include "tags/M4ATags.h"
#include "tags/TagValues.h"
#include "tags/WMATags.h"
#include "tags/clsID3.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace converter {

using id3component::TagComponent;
using tags::TagLyrics;

namespace {

const QString PictureName = QStringLiteral("WM/Picture");
const QString PictureMime = QStringLiteral("image\\jpg");
const QString PictureDescription = QStringLiteral("Cover Comment.");

// The single cover the readers leave for decodedWay, which removes it after use.
QString ScratchCover()
{
    return app::ProgramFile(QStringLiteral("AAC.jpg"));
}

// Two digits, so slot 3 is "TemPic03.jpg". SavePics builds the same name without the extension,
// and the two have to stay in step.
QString SlotFile(int slot)
{
    return app::ProgramFile(QStringLiteral("TemPic%1.jpg").arg(slot, 2, 10, QLatin1Char('0')));
}

// A whole number, or nothing: "2005" converts, "2005-03-01", " " and "" do not.
std::optional<int> WholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Zero and negative values count as not set, so a missing track or year becomes empty text and not
// "0".
QString NumberText(int value)
{
    return value > 0 ? QString::number(value) : QString();
}

// The file's name without its extension, the title of a file whose tag has none.
QString BaseTitle(const QString& path)
{
    // Only the last extension goes: "01.Intro.mp3" gives "01.Intro".
    return QFileInfo(path).completeBaseName();
}

bool WriteWhole(const QString& path, const QByteArray& bytes)
{
    return savefile::Save(path, bytes).ok();
}

// The lyrics item that AddLyricsM4A appends: its fixed head, and the padding box that ends the file.
const QByteArray LyricsHead = tags::AppendedLyricsHead();
const QByteArray LyricsTail = tags::AppendedLyricsTail();
// Bounds how much of a file is read into memory: an item whose head starts more than 4 MiB before
// the tail is not found.
constexpr qint64 LyricsSearchLimit = 4 * 1024 * 1024;

// The lyrics of an item appended by AddLyricsM4A, which lies outside the file's box tree; empty when
// the file does not end with one.
QString AppendedLyrics(const QString& path)
{
    QFile file(path);
    // The size test keeps tailAt from going negative on a file shorter than head and tail
    // together.
    if (!file.open(QIODevice::ReadOnly) || file.size() < LyricsHead.size() + LyricsTail.size())
        return {};
    const qint64 tailAt = file.size() - LyricsTail.size();
    if (!file.seek(tailAt) || file.read(LyricsTail.size()) != LyricsTail)
        return {};
    // For a tail at byte 10,000,000 the search starts at byte 5,805,696; for one at 1,000,000 it
    // starts at 0.
    const qint64 from = std::max<qint64>(0, tailAt - LyricsSearchLimit);
    if (!file.seek(from))
        return {};
    const QByteArray region = file.read(tailAt - from);
    // Of several heads in the region the one nearest the end of the file is taken.
    const qsizetype head = region.lastIndexOf(LyricsHead);
    if (head < 0)
        return {};
    QByteArray text = region.mid(head + LyricsHead.size());
    // The text ends at its first zero byte; the bytes between that and the tail are dropped.
    const qsizetype zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    // Items of older versions hold the text in the ANSI code page, as the lyrics editor reads them.
    return app::DecodeText(text);
}

} // namespace

// QFileInfo looks at the file name alone, so a dot in a folder name does not count: "Vol.1/Song"
// gives empty text, "Song.Mp3" gives "MP3".
QString PathType(const QString& path)
{
    return QFileInfo(path).suffix().toUpper();
}

// Moves a file with a rename that itself refuses an existing target, so there is no gap between a
// check and the move in which another file could appear there. The fallback gives the file its
// second name before it drops the first, so the file can be reached throughout. False means that
// `from` still has its name.
bool RenameNoReplace(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // These two errors are how an unsupported flag or system call shows. Others, such as EEXIST
    // for a target that is there, end the attempt without trying the link.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: a hard link fails on an existing target as well.
    if (::link(source.constData(), target.constData()) != 0)
        return false;
    ::unlink(source.constData());
    return true;
}

// The viewer is hidden because it serves here as a picture converter: it loads or is given an
// image and hands back JPEG.
TagCarryOver::TagCarryOver(QWidget* window) : QObject(window)
{
    PicCover = new pictureviewer::PictureViewer(window, QStringLiteral("PicCover"));
    PicCover->hide();
}

// A null reader is allowed: the steps that need one test m_Reader and are left out. Attach the
// same reader once only, because each connect adds another call, and cTags_ReadBinaryTags would
// then count each picture twice.
void TagCarryOver::Attach(tagattr::ID3VX* reader)
{
    m_Reader = reader;
    if (!reader)
        return;
    connect(reader, &tagattr::ID3VX::ReadTags, this, &TagCarryOver::cTags_ReadTags);
    connect(reader, &tagattr::ID3VX::ReadBinaryTags, this, &TagCarryOver::cTags_ReadBinaryTags);
}

// ---- Readers ----

void TagCarryOver::ReadEntry(const QString& path)
{
    if (path.isEmpty())
        return;
    TagLyrics.clear();
    // On a CD run the component keeps what it holds, since cdWay still looks there for a genre.
    if (ConvertingCD != 1)
        TagComponent().Reset();
    // Kept beyond this call: CarryOver compares its path with the converted source, and FinishM4A
    // builds its record from it.
    m_entry = tags::ReadTagRecord(path);
    const QString type = PathType(path);
    if (tags::IsMp4Type(type)) {
        GetM4AID3(path);
    } else if (type == QLatin1String("MP3")) {
        // PictureFound is -1 for found and 0 for none. cTags_ReadTags sets it while ReadAttributes
        // runs, so it has to be reset before that call and tested after it.
        PictureFound = 0;
        if (m_Reader) {
            m_Reader->ReadAttributes(path, 0);
            if (PictureFound == -1)
                ReadBinariesTags(path);
        }
        GetIDV2(path);
    } else if (type == QLatin1String("WMA")) {
        GetWMAImage(path);
        GetWMALyrics(path);
        GetWMABasicTag(path);
        // The attributes give the track number, which the basic fields leave out.
        readWmaCopy(path, false);
    } else if (m_entry.found) {
        takeRecordFields(path);
    }
}

// Reads another entry through the usual ReadEntry, then puts back the component, the lyrics,
// m_entry and the picture members saved at the top. The cover file is not put back: afterwards
// AAC.jpg is the peeked entry's cover, or is absent if none was written.
id3component::ID3TagComponent TagCarryOver::PeekEntry(const QString& path)
{
    const id3component::ID3TagComponent tag = TagComponent();
    const QString lyrics = TagLyrics;
    const tags::TagRecord entry = m_entry;
    const std::array<QImage, SlotCount> pictures = m_Images2;
    const int count = PictureCount;
    const int found = PictureFound;
    // Without this, a cover left by another entry would pass for one of the peeked entry.
    QFile::remove(ScratchCover());
    ReadEntry(path);
    const id3component::ID3TagComponent peek = TagComponent();
    TagComponent() = tag;
    TagLyrics = lyrics;
    m_entry = entry;
    m_Images2 = pictures;
    PictureCount = count;
    PictureFound = found;
    return peek;
}

void TagCarryOver::takeRecordFields(const QString& path)
{
    // FLAC, Ogg, WAV and the other kinds the readers above leave out: a converter must not lose their tags.
    id3component::ID3TagComponent& c = TagComponent();
    c.Title = m_entry.title.isEmpty() ? BaseTitle(path) : m_entry.title;
    c.Artist = m_entry.artist;
    c.Album = m_entry.album;
    c.Comment = m_entry.comment;
    c.Genre = m_entry.genre;
    // An entry without a genre gets the number of no genre instead of a lookup with an empty name.
    c.GenreIndex = m_entry.genre.isEmpty() ? id3component::ID3TagComponent::NoGenre
                                           : static_cast<qint16>(genres::GetGenreNumber(m_entry.genre));
    // A record's year may be a full date: "2005-03-01" is cut to "2005". Text that is no number
    // leaves c.Year as it was.
    if (const auto year = WholeNumber(m_entry.year.left(4)))
        c.Year = *year;
    c.Track = static_cast<qint16>(m_entry.track);
    TagLyrics = m_entry.lyrics;
    // The first picture, for the encoders and the decoded way, as the other readers leave theirs.
    if (!m_entry.pictures.isEmpty()) {
        const QImage cover = QImage::fromData(m_entry.pictures.first().data);
        if (!cover.isNull())
            cover.save(ScratchCover(), "JPEG");
    }
}

// Runs the attributes of a WMA file through the cTags slots. With `pictures` it takes the embedded
// pictures and the lyrics too; ReadEntry passes false because it has already read its cover and
// lyrics.
void TagCarryOver::readWmaCopy(const QString& source, bool pictures)
{
    // A working copy, so that the reader never holds the user's file.
    const QString copy = app::ProgramFile(QStringLiteral("WTemp.wma"));
    // QFile::copy does not overwrite, so a leftover copy would make the next step fail and the
    // read end there.
    QFile::remove(copy);
    if (!QFile::copy(source, copy))
        return;
    if (m_Reader) {
        m_Reader->ReadAttributes(copy, 0);
        if (pictures && PictureFound == -1)
            ReadBinariesTags(copy);
    }
    if (pictures)
        GetWMALyrics(copy);
    QFile::remove(copy);
}

// Album, artist and comment are overwritten even with empty values, and an empty title becomes the
// file's name. Genre, track and year change only when the tag has usable ones, so for these three
// the values sourceWay loaded just before can remain.
void TagCarryOver::GetIDV2(const QString& FileName)
{
    id3component::ID3TagComponent& c = TagComponent();
    TagLyrics.clear();
    clsID3 tag;
    tag.setFileName(FileName);
    if (PathType(FileName) == QLatin1String("MP3"))
        TagLyrics = tag.Lyrics();
    c.Album = tag.Album();
    c.Artist = tag.Artist();
    c.Title = tag.Title().isEmpty() ? BaseTitle(FileName) : tag.Title();
    const int genreId = tag.GenreID();
    // An id outside the table must not reach GenreTableName. The tag's own genre text goes before
    // the name of its id.
    const bool named = genreId >= 0 && genreId < genres::GenreTableSize;
    if (!tag.Genre().isEmpty())
        c.Genre = tag.Genre();
    else if (named)
        c.Genre = genres::GenreTableName(genreId);
    c.Comment = tag.Comments();
    if (const auto track = WholeNumber(tag.TrackNumber()))
        c.Track = static_cast<qint16>(*track);
    if (const auto year = WholeNumber(tag.Year()))
        c.Year = *year;
    if (named)
        tags::TagGenre = genres::GenreTableName(genreId);
    tags::TagComment = tag.Comments();
}

void TagCarryOver::GetM4AID3(const QString& FileName)
{
    TagLyrics.clear();
    const tags::M4ATags read = tags::ReadM4ATags(FileName);
    id3component::ID3TagComponent& c = TagComponent();
    c.Track = static_cast<qint16>(read.track);
    c.Album = read.album;
    c.Artist = read.artist;
    // Without a numeric genre the free-text genre stands, under the number of no genre.
    if (read.hasGenre) {
        // The file's genre codes count from 1 and the table from 0: code 18 becomes index 17. An
        // index outside the table keeps its number but sets no name.
        c.GenreIndex = static_cast<qint16>(read.genreCode - 1);
        if (c.GenreIndex >= 0 && c.GenreIndex < genres::GenreTableSize)
            c.Genre = genres::GenreTableName(c.GenreIndex);
    } else {
        c.GenreIndex = id3component::ID3TagComponent::NoGenre;
        c.Genre = read.genreText;
    }
    c.Comment = read.comment;
    if (const auto year = WholeNumber(read.year))
        c.Year = *year;
    c.Title = read.title.isEmpty() ? BaseTitle(FileName) : read.title;
    // Lyrics inside the tag come first; the end of the file is searched only when there are none.
    TagLyrics = read.lyrics.isEmpty() ? AppendedLyrics(FileName) : read.lyrics;

    if (read.coverKind == tags::CoverKind::Jpeg) {
        WriteWhole(ScratchCover(), read.cover);
    } else if (read.coverKind == tags::CoverKind::Png) {
        // A PNG goes through a file and the viewer, since AAC.jpg has to hold JPEG data. SaveAsJpg
        // is given the name without its extension.
        const QString png = app::ProgramFile(QStringLiteral("AAC.png"));
        if (WriteWhole(png, read.cover) && PicCover->LoadImage(png))
            PicCover->SaveAsJpg(app::ProgramFile(QStringLiteral("AAC")));
    }
}

void TagCarryOver::GetWMABasicTag(const QString& WMAFileName)
{
    tags::TagYear.clear();
    tags::TagGenre.clear();
    const tags::WMATags read = tags::ReadWMATags(WMAFileName);
    id3component::ID3TagComponent& c = TagComponent();
    c.Artist = read.author;
    // An empty title stays empty here; GetIDV2 and GetM4AID3 fall back to the file's name instead.
    c.Title = read.title;
    c.Album = read.album;
    if (const auto year = WholeNumber(read.year))
        c.Year = *year;
    c.Genre = read.genre;
}

void TagCarryOver::GetWMALyrics(const QString& WMAFileName)
{
    TagLyrics = tags::ReadWMATags(WMAFileName).lyrics;
}

void TagCarryOver::GetWMAImage(const QString& WMAFileName)
{
    QFile::remove(ScratchCover());
    const tags::WMATags read = tags::ReadWMATags(WMAFileName);
    // FF D8 are the two bytes a JPEG file starts with. A picture of another kind leaves no
    // AAC.jpg, since the old one was removed above.
    if (read.picture.startsWith("\xFF\xD8") && WriteWhole(ScratchCover(), read.picture))
        PictureFound = -1;
}

// ---- Writers ----

void TagCarryOver::SaveID3V2(const QString& FileName, const QString& Title, const QString& Artist, const QString& Album,
                             const QString& Genre, const QString& Track, const QString& Year, const QString& Comment,
                             const QString& Lyrics)
{
    clsID3 tag;
    tag.setFileName(FileName);
    tag.setTitle(Title);
    tag.setArtist(Artist);
    tag.setAlbum(Album);
    tag.setGenre(Genre);
    tag.setGenreID(clsID3::ToGenreID(Genre));
    tag.setTrackNumber(Track);
    tag.setYear(Year);
    tag.setComments(Comment);
    tag.setLyrics(Lyrics);
    // The fields as the more-info window left them in this run; its saved copy is only for its Recover.
    const auto& more = app::MoreInfoFields;
    using Setter = void (clsID3::*)(const QString&);
    // Entries 0 to 24 in order; 17 and 20 are the frame lists, handled below.
    static const std::array<Setter, app::MoreInfoCount> setters = {
        &clsID3::setTracksTotal,
        &clsID3::setComposer,
        &clsID3::setBand,
        &clsID3::setConductor,
        &clsID3::setInterpretedBy,
        &clsID3::setLyricist,
        &clsID3::setOriginalArtist,
        &clsID3::setOriginalAlbum,
        &clsID3::setOriginalFileName,
        &clsID3::setOriginalLyricist,
        &clsID3::setOriginalReleaseYear,
        &clsID3::setCopyright,
        &clsID3::setPublisher,
        &clsID3::setInternetRadioStationName,
        &clsID3::setInternetRadioStationOwner,
        &clsID3::setISRC,
        &clsID3::setLanguages,
        nullptr,
        &clsID3::setCopyrightInfo,
        &clsID3::setAudioURL,
        nullptr,
        &clsID3::setAudioSourceURL,
        &clsID3::setInternetRadioURL,
        &clsID3::setPublisherURL,
        &clsID3::setEncodedBy,
    };
    // The position in the table is also the index into MoreInfoFields, so moving a setter would
    // write it another field's value. The two null places are passed over.
    for (int i = 0; i < app::MoreInfoCount; ++i)
        if (setters[static_cast<std::size_t>(i)])
            (tag.*setters[static_cast<std::size_t>(i)])(more[static_cast<std::size_t>(i)]);
    // Each list is emptied first, so that the one value replaces what it held. A null list is left
    // out.
    for (const auto& [list, entry] : {std::pair{tag.CommercialInfo(), 17}, std::pair{tag.ArtistURL(), 20}}) {
        if (!list)
            continue;
        list->Clear();
        list->Add(more[static_cast<std::size_t>(entry)].toLatin1());
    }
    // Comes last, so that it covers the fields and both lists set above.
    tag.UpdateID3Tags();
}

// Completes an M4A output from m_entry, so ReadEntry must have run for the same entry. The lyrics
// go in last, because AppendedLyrics finds an appended block only when its tail ends the file.
void TagCarryOver::FinishM4A(const QString& FileName)
{
    tags::TagRecord record = m_entry;
    record.lyrics.clear(); // written below, with the appended block
    addRecordParts(FileName, record);
    if (!TagLyrics.isEmpty())
        tags::AddM4ALyrics(FileName, TagLyrics);
}

// ---- Picture slots ----

void TagCarryOver::ReadBinariesTags(const QString& FileName)
{
    if (m_Reader)
        m_Reader->ReadBinaryAttributes(FileName, 0, app::ProgramFile(QStringLiteral("tmp_cover_pic")));
}

// Writes the filled slots to files under SlotFile's names. It has to run before AddPics, which
// hands the reader file names and not images. An empty slot writes no file, so the numbers can
// have gaps.
void TagCarryOver::SavePics()
{
    for (int slot = 0; slot < SlotCount; ++slot) {
        const QImage& picture = m_Images2[static_cast<std::size_t>(slot)];
        if (picture.isNull() || picture.height() <= 0)
            continue;
        PicCover->setPicture(picture);
        PicCover->SaveAsJpg(app::ProgramFile(QStringLiteral("TemPic%1").arg(slot, 2, 10, QLatin1Char('0'))));
    }
}

void TagCarryOver::AddPics(const QString& FileName)
{
    // One rewrite of the output for all its pictures.
    const bool scope = m_Reader && m_Reader->BeginUpdate(FileName) == 0;
    for (int slot = 0; slot < SlotCount; ++slot) {
        QImage& picture = m_Images2[static_cast<std::size_t>(slot)];
        if (!picture.isNull() && m_Reader)
            m_Reader->AddBinaryAttribute(FileName, 0, PictureName, SlotFile(slot), PictureMime, PictureDescription, 0);
        // Emptied once handled, so a second AddPics adds nothing until the slots are filled again.
        picture = QImage();
    }
    // Only a BeginUpdate that returned 0 is committed; without one the pictures went in call by
    // call.
    if (scope)
        m_Reader->CommitUpdate();
}

// Images, files and count are reset together: with a count left standing, the next picture would
// land in a later slot or in none.
void TagCarryOver::ClearPictures()
{
    for (int slot = 0; slot < SlotCount; ++slot) {
        m_Images2[static_cast<std::size_t>(slot)] = QImage();
        QFile::remove(SlotFile(slot));
    }
    PictureCount = 0;
}

void TagCarryOver::cTags_ReadTags(int, const QString& sName, int, int, const QString& sType, const QString& sValue)
{
    if (sName == PictureName && sType == QLatin1String("BINARY")) {
        PictureFound = -1;
    } else if (sName == QLatin1String("WM/TrackNumber")) {
        // A STRING value loses its first and last character, so a 7 between quotation marks gives
        // 7. Other types give the part before the first comma: "7,0" gives 7. Without a comma the
        // text is empty and the track stays as it was.
        const QString number =
            sType == QLatin1String("STRING")
                ? sValue.mid(1, sValue.size() - 2)
                : (sValue.contains(QLatin1Char(',')) ? sValue.section(QLatin1Char(','), 0, 0) : QString());
        if (const auto track = WholeNumber(number))
            TagComponent().Track = static_cast<qint16>(*track);
    }
}

void TagCarryOver::cTags_ReadBinaryTags(int, int, const QString& pwszAttribName, const QString& pwszBinFile,
                                        const QString&, const QString&, int)
{
    if (pwszAttribName != PictureName)
        return;
    // Counted before the tests below, so this is the number of pictures announced, not of slots
    // filled. Pictures past SlotCount are counted but get no slot.
    ++PictureCount;
    if (!QFileInfo::exists(pwszBinFile))
        return;
    if (PictureCount <= SlotCount)
        m_Images2[static_cast<std::size_t>(PictureCount - 1)] = QImage(pwszBinFile);
    if (PicCover->LoadImage(pwszBinFile))
        PicCover->SaveAsJpg(app::ProgramFile(QStringLiteral("AAC")));
    // QImage has loaded the pixels by now, so the slot does not need the file any more.
    QFile::remove(pwszBinFile);
}

// ---- The carry-over ----

void TagCarryOver::fillGenre()
{
    id3component::ID3TagComponent& c = TagComponent();
    if (c.Genre.isEmpty())
        c.Genre = genres::GenreTableName(c.GenreIndex);
}

// A missing reader or picture file is passed over without a word; cdWay relies on this when there
// is no cover photo.
void TagCarryOver::addPicture(const QString& target, const QString& picture)
{
    if (m_Reader && QFileInfo::exists(picture))
        m_Reader->AddBinaryAttribute(target, 0, PictureName, picture, PictureMime, PictureDescription, 0);
}

// Writes the tags of one finished conversion. cdWay also serves when there is no source or its
// tags are to be skipped, because it reads nothing from the source file. The other two ways end in
// addRecordParts, which adds the album artist, the track total, the lyrics and the record's
// pictures.
void TagCarryOver::CarryOver(bool skipSourceTags, int track, const QString& serverTitle)
{
    // Pictures of an earlier entry never reach this one, whichever way it takes.
    ClearPictures();
    const QString outputType = PathType(ConvertTargetFile);
    if (ConvertSourceFile.isEmpty() || skipSourceTags || ConvertingCD == 1) {
        cdWay(outputType, track, serverTitle);
    } else {
        // The entry read before its conversion, or its source read now.
        tags::TagRecord record = !DecodedItemName.isEmpty() || m_entry.path == ConvertSourceFile
                                     ? m_entry
                                     : tags::ReadTagRecord(ConvertSourceFile);
        // With DecodedItemName set, ConvertSourceFile is only the intermediate file, so the tags
        // have to be those ReadEntry kept.
        if (!DecodedItemName.isEmpty())
            decodedWay(outputType);
        else
            sourceWay(outputType);
        // Set only now, because sourceWay may have read the lyrics anew.
        record.lyrics = TagLyrics;
        addRecordParts(ConvertTargetFile, record);
    }
    ClearPictures();
    // Left set, it would send the next entry down the decoded way.
    DecodedItemName.clear();
}

void TagCarryOver::sourceWay(const QString& outputType)
{
    id3component::ID3TagComponent& c = TagComponent();
    const QString& source = ConvertSourceFile;
    const QString& target = ConvertTargetFile;
    const QString sourceType = PathType(source);
    // LoadTags goes first, so that for an MP3 the fields of GetIDV2 replace the loaded ones and
    // not the reverse.
    c.LoadTags(source);
    if (sourceType == QLatin1String("MP3"))
        GetIDV2(source);
    if (sourceType == QLatin1String("WMA")) {
        // ReadEntry may have left both set. The count decides the slot of the next picture, so it
        // has to start at 0 for the first to land in slot 0.
        PictureCount = 0;
        PictureFound = 0;
        readWmaCopy(source, true);
        SavePics();
    }
    if (sourceType == QLatin1String("MP3")) {
        PictureCount = 0;
        PictureFound = 0;
        if (m_Reader) {
            m_Reader->ReadAttributes(source, 0);
            if (PictureFound == -1)
                ReadBinariesTags(source);
        }
        SavePics();
    }
    // Name and number have to agree before SaveTags: a name decides the number, and only without a
    // name does the number supply one.
    if (!c.Genre.isEmpty()) {
        app::AlbumGenreIndex = genres::GetGenreNumber(c.Genre);
        c.GenreIndex = static_cast<qint16>(app::AlbumGenreIndex);
    } else {
        fillGenre();
    }
    c.SaveTags(target);
    if (outputType == QLatin1String("MP3") || outputType == QLatin1String("MP2")) {
        fillGenre();
        SaveID3V2(target, c.Title, c.Artist, c.Album, c.Genre, NumberText(c.Track), NumberText(c.Year), c.Comment,
                  TagLyrics);
        AddPics(target);
    } else if (outputType == QLatin1String("WMA")) {
        AddPics(target);
        if (m_Reader) {
            if (c.Year > 0)
                m_Reader->AddAttribute(target, 0, QStringLiteral("WM/Year"), 1, QString::number(c.Year), 0);
            if (!TagLyrics.isEmpty())
                m_Reader->AddAttribute(target, 0, QStringLiteral("WM/Lyrics"), 1, TagLyrics, 0);
        }
    }
}

// Tags an output made from an intermediate file. The fields come from the component as ReadEntry
// filled it and the cover from AAC.jpg, so no other entry may be read in between without
// PeekEntry's restoring.
void TagCarryOver::decodedWay(const QString& outputType)
{
    id3component::ID3TagComponent& c = TagComponent();
    const QString& target = ConvertTargetFile;
    // A FLAC or AIFF entry converted to WAV, OGG or another kind keeps its tag too.
    if (outputType != QLatin1String("MP3") && outputType != QLatin1String("MP2") &&
        outputType != QLatin1String("WMA"))
        c.SaveTags(target);
    if (outputType == QLatin1String("WMA")) {
        c.SaveTags(target);
        if (m_Reader && c.Year > 0)
            m_Reader->AddAttribute(target, 0, QStringLiteral("WM/Year"), 1, QString::number(c.Year), 0);
    }
    if (outputType == QLatin1String("MP3") || outputType == QLatin1String("MP2")) {
        fillGenre();
        app::AlbumArtist = c.Artist;
        app::AlbumTitle = c.Album;
        app::AlbumYear = NumberText(c.Year);
        app::AlbumComment = c.Comment;
        SaveID3V2(target, c.Title, app::AlbumArtist, app::AlbumTitle, c.Genre, NumberText(c.Track), app::AlbumYear,
                  app::AlbumComment, TagLyrics);
    }
    // MP2 is not served here; its pictures come with addRecordParts.
    if (outputType == QLatin1String("MP3") || outputType == QLatin1String("WMA"))
        addPicture(target, ScratchCover());
    // Removed whatever the output type, so that a later entry without a cover does not inherit
    // this one.
    QFile::remove(ScratchCover());
}

// Builds the tag from the album values, with the track's own artist and title where the lists have
// them, else the album's artist and serverTitle.
void TagCarryOver::cdWay(const QString& outputType, int track, const QString& serverTitle)
{
    id3component::ID3TagComponent& c = TagComponent();
    const QString& target = ConvertTargetFile;
    if ((outputType == QLatin1String("MP3") || outputType == QLatin1String("WMA")) && AddCoverToTags == 1) {
        const QDir folder(app::AppFolder());
        // Name filters ignore case unless QDir::CaseSensitive is given, so "coverphoto.JPG" is
        // found too, even on a disk that tells case apart.
        const QStringList covers = folder.entryList({QStringLiteral("CoverPhoto.jpg")}, QDir::Files);
        addPicture(target, covers.isEmpty() ? app::ProgramFile(QStringLiteral("NewPhoto.jpg"))
                                            : folder.filePath(covers.first()));
    }
    c.Album = app::AlbumTitle;
    // The track's own artist is this track's only: later tracks without one keep the album's artist.
    const qsizetype entry = track - 1;
    // Tracks count from 1 and the list from 0: track 3 reads entry 2. Track 0 gives -1, which the
    // range test turns down like a track past the list's end.
    const QString trackArtist =
        entry >= 0 && entry < app::AlbumTrackArtists.size() ? app::AlbumTrackArtists[entry] : QString();
    const QString artist = trackArtist.isEmpty() ? app::AlbumArtist : trackArtist;
    c.Artist = artist;
    c.Comment = app::AlbumComment;
    // A genre already in the component wins and sets the shared album index; otherwise the index
    // supplies the name, if it lies inside the table.
    if (!c.Genre.isEmpty())
        app::AlbumGenreIndex = genres::GetGenreNumber(c.Genre);
    else if (app::AlbumGenreIndex >= 0 && app::AlbumGenreIndex < genres::GenreTableSize)
        c.Genre = genres::GenreTableName(app::AlbumGenreIndex);
    c.GenreIndex = static_cast<qint16>(app::AlbumGenreIndex);
    const QString trackTitle =
        entry >= 0 && entry < app::AlbumTrackTitles.size() ? app::AlbumTrackTitles[entry] : QString();
    const QString title = trackTitle.isEmpty() ? serverTitle : trackTitle;
    c.Title = title;
    c.Track = static_cast<qint16>(track);
    if (const auto year = WholeNumber(app::AlbumYear))
        c.Year = *year;
    c.SaveTags(target);
    if (outputType == QLatin1String("WMA") && m_Reader && c.Year > 0)
        m_Reader->AddAttribute(target, 0, QStringLiteral("WM/Year"), 1, QString::number(c.Year), 0);
    if (outputType == QLatin1String("MP3")) {
        fillGenre();
        SaveID3V2(target, title, artist, app::AlbumTitle, c.Genre, QString::number(track), app::AlbumYear,
                  app::AlbumComment, QString());
    }
    // Has to stay last: ConvertTargetFile keeps the old path, so a tag written after the rename
    // would miss the file.
    renameRipped(track);
}

// The record is taken by value, so the pictures changed here stay as they were in m_entry.
void TagCarryOver::addRecordParts(const QString& target, tags::TagRecord record)
{
    int parts = tags::AlbumArtistPart | tags::TrackTotalPart | tags::LyricsPart;
    if (!record.pictures.isEmpty()) {
        // MP3, MP2 and WMA outputs take their pictures as AddPics adds them: "WM/Picture" attributes with
        // the MIME text "image\jpg" and the description "Cover Comment.", whatever the source called them.
        const QString outputType = PathType(target);
        const bool asAdded = outputType == QLatin1String("MP3") || outputType == QLatin1String("MP2") ||
                             outputType == QLatin1String("WMA");
        // Each picture keeps its own size and goes in as JPEG: a JPEG with its own bytes (no second lossy
        // pass), any other through the picture control.
        record.pictures = record.pictures.mid(0, SlotCount);
        for (tags::TagPicture& picture : record.pictures) {
            // Looks at the bytes through a reference, so after the encoding below it answers for
            // the new data, and the last test of the loop sees a converted PNG as JPEG.
            const auto isJpeg = [&picture] { return tags::PictureMime(picture.data) == QLatin1String("image/jpeg"); };
            // A JPEG yields a null image on purpose and so skips the encoding. Data that cannot be
            // decoded also yields one and keeps its bytes.
            if (const QImage image = isJpeg() ? QImage() : QImage::fromData(picture.data); !image.isNull()) {
                PicCover->setPicture(image);
                if (const QByteArray jpeg = PicCover->JpgBytes(); !jpeg.isEmpty()) {
                    picture.data = jpeg;
                    picture.mime = QStringLiteral("image/jpeg");
                }
            }
            if (!asAdded)
                continue;
            picture.description = PictureDescription;
            picture.type = tagattr::TagAttribute().pictureType;
            if (isJpeg())
                picture.mime = tagattr::NormalMime(PictureMime);
        }
        parts |= tags::PicturesPart;
    }
    // With none of the four parts to add, the output is not written again.
    if (record.albumArtist.isEmpty() && record.trackTotal == 0 && record.lyrics.isEmpty() &&
        (parts & tags::PicturesPart) == 0)
        return;
    tags::WriteTagRecord(target, record, parts);
}

void TagCarryOver::renameRipped(int track)
{
    if (track < 0 || track >= app::RippedTrackSlots)
        return;
    // Indexed by the track number itself, not by the number less one as AlbumTrackTitles is.
    const QString& name = app::RippedTrackFiles[static_cast<std::size_t>(track)];
    if (name.isEmpty())
        return;
    const QString suffix = QFileInfo(ConvertTargetFile).suffix();
    const QString extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    // The ripped name is outside text: made one file name, so that the file stays in the output folder.
    const QString renamed = QDir(player::OutputFolder).filePath(SafeNameComponent(name, extension) + extension);
    // If a file of that name is already there, it stays untouched and the output keeps its present
    // name.
    RenameNoReplace(ConvertTargetFile, renamed);
}

} // namespace converter
