/*
 * Reads a song's texts, tempo, lyrics and cover into this object's fields and the namespace-wide
 * Tag values, and stores tempos back. GetSongTags and GetPlayingCover choose a reader by the
 * path's last three characters and fall back to GetOthersTag when ReadTitle is still empty, so an
 * empty title is what marks a read as unsuccessful. ReadingSelected and ReadingPlayingCover steer
 * a read: the first chooses lyrics over a cover, the second where a cover goes. The attribute
 * object answers through the two cTags_ handlers, and ReadBinariesTags counts on their having run
 * before its read call returns.
 */
#include "tags/PlayerTags.h"

#include "app/AppFolder.h"
#include "app/RuntimeText.h"
#include "tags/ID3GenreText.h"
#include "tags/M4ATags.h"
#include "tags/TagRecord.h"
#include "tags/TagValues.h"
#include "tags/TempoCache.h"
#include "tags/clsID3.h"

#include <QFile>

#include <cmath>

namespace tags {

QString TagYear;
QString TagGenre;
int TagGenreID = 0;
QString TagComment;
QString TagBPM;
QString TagLyrics;

namespace {

constexpr int Yes = -1;
constexpr int PanelCount = 7;

// A tempo as decimal text with "." and no leading blank, to the precision a single holds: 127.6, 128.
QString TempoText(double tempo)
{
    // Seven significant digits hide the error of a float widened to double: 127.6f arrives as
    // about 127.599998 and still prints as 127.6.
    return QString::number(tempo, 'g', 7);
}

} // namespace

PlayerTags::PlayerTags(PlayerTagHost& host, TagAttributeReader* cTags) : m_host(host), m_cTags(cTags)
{
}

QString PlayerTags::nTag(const QString& fileName)
{
    // Longer extensions lose their start: "song.flac" gives "LAC" and "song.opus" gives "PUS", the
    // forms that comparisons must use.
    return fileName.size() < 3 ? QString() : fileName.right(3).toUpper();
}

QString PlayerTags::DropFirstAndLast(const QString& text)
{
    return text.size() < 3 ? QString() : text.mid(1, text.size() - 2);
}

QString PlayerTags::FileTitle(const QString& path)
{
    // Either separator counts. With none, both searches give -1 and the whole path is taken as the
    // name; "/m/a.b.mp3" gives "a.b", as only the last dot cuts.
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? name.left(dot) : name;
}

void PlayerTags::ClearSongTexts()
{
    // TagComment, TagBPM, TagLyrics and TagGenreID are not part of this reset; they keep their
    // values until a reader assigns them.
    ReadTitle.clear();
    ReadAlbum.clear();
    ReadArtist.clear();
    TagYear.clear();
    TagGenre.clear();
}

void PlayerTags::FillLyricsPanel(const QString& lyrics)
{
    CurrentLyrics = lyrics;
    if (lyrics.isEmpty())
        m_host.ClearLyrics();
    else
        m_host.ShowLyrics(lyrics);
}

void PlayerTags::ShowCover(const QImage& cover)
{
    if (cover.isNull())
        return;
    // The flag is used up by the first valid cover, so a second one in the same read would go to
    // the panel. A null image returns above without using it up.
    if (ReadingPlayingCover == Yes) {
        RemImage = cover;
        ReadingPlayingCover = 0;
    } else {
        m_host.ShowPanelCover(PanelBeingFilled, cover);
    }
}

void PlayerTags::GetBPM(const QString& path)
{
    if (m_host.DatabaseUpdating() == 1)
        return;
    clsID3 tag;
    tag.setFileName(path);
    // Outside tempo mode TagBPM and SongBPM keep what they held before.
    if (m_host.BPMMode() == 1) {
        TagBPM = tag.BeatsPerMinute();
        SongBPM = static_cast<float>(app::Val(TagBPM));
    }
    ReadAlbum = tag.Album();
    ReadArtist = tag.Artist();
    ReadTitle = tag.Title();
    TagComment = tag.Comments();
}

void PlayerTags::GetIDV2(const QString& path)
{
    if (m_host.DatabaseUpdating() == 1)
        return;
    // Clearing comes after the update check, so a skipped read leaves the earlier texts standing.
    ClearSongTexts();
    clsID3 tag;
    tag.setFileName(path);
    if (ReadingSelected == Yes)
        FillLyricsPanel(tag.Lyrics());
    TagBPM = tag.BeatsPerMinute();
    SongBPM = static_cast<float>(app::Val(TagBPM));
    ReadAlbum = tag.Album();
    ReadArtist = tag.Artist();
    ReadTitle = tag.Title();
    TagGenre = GenreText(tag);
}

void PlayerTags::GetSongTags(const QString& path)
{
    const QString type = nTag(path);
    // Emptied first because the test below takes an empty title to mean that no reader delivered
    // one, or that none exists for the type.
    ReadTitle.clear();
    if (type == QLatin1String("MP3")) {
        GetIDV2(path);
    } else if (IsMp4Type(type)) {
        GetM4AID3(path);
    } else if (type == QLatin1String("WMA")) {
        GetWMABasicTag(path);
        GetWMATag(path);
    }
    if (ReadTitle.isEmpty())
        GetOthersTag(path);
}

void PlayerTags::GetOthersTag(const QString& path)
{
    ClearSongTexts();
    // FLAC and Ogg songs carry Vorbis comments and pictures: read through the record.
    static const QStringList vorbis = {QStringLiteral("LAC"), QStringLiteral("OGG"), QStringLiteral("OGA"),
                                       QStringLiteral("PUS")};
    // Other types get an empty record, which leaves them the file name as title and no other text.
    const TagRecord record = vorbis.contains(nTag(path)) ? ReadTagRecord(path) : TagRecord();
    if (ReadingSelected == Yes)
        FillLyricsPanel(record.lyrics);
    ReadTitle = record.title.isEmpty() ? FileTitle(path) : record.title;
    ReadAlbum = record.album;
    ReadArtist = record.artist;
    TagYear = record.year;
    TagGenre = record.genre;
    if (ReadingSelected != Yes && !record.pictures.isEmpty()) {
        const QImage cover = QImage::fromData(record.pictures.first().data);
        if (!cover.isNull()) {
            CoverFound = Yes;
            ShowCover(cover);
        }
    }
}

void PlayerTags::GetBPMOther(const QString& path)
{
    // Reset first, so a song with no cached row, or one whose text is not a number, ends with an
    // empty TagBPM and 0.
    TagBPM.clear();
    SongBPM = 0;
    const TempoCache::Row* row = BPMCache.Find(path);
    if (!row)
        return;
    bool ok = false;
    const double tempo = row->tempo.trimmed().toDouble(&ok);
    if (!ok)
        return;
    TagBPM = TempoText(tempo);
    SongBPM = static_cast<float>(tempo);
}

bool PlayerTags::SaveBPM(const QString& path, float& tempo)
{
    if (nTag(path) == QLatin1String("MP3")) {
        clsID3 tag;
        tag.setFileName(path);
        tag.setBeatsPerMinute(TempoText(tempo));
        return tag.UpdateID3Tags();
    }
    // The fraction is cut, not rounded: 127.9 is stored as 127.
    BPMCache.Store(path, QString::number(static_cast<qint64>(std::trunc(tempo))));
    return true;
}

int PlayerTags::ReadBinariesTags(const QString& path)
{
    m_firstPicture = m_frontPicture = QImage();
    // While this is set, cTags_ReadBinaryTags only collects pictures instead of showing each one
    // as it arrives.
    m_collectingPictures = true;
    if (m_cTags)
        m_cTags->ReadBinaryAttributes(path, 0, app::AppFolder() + QStringLiteral("/tmp_cover_pic"));
    m_collectingPictures = false;
    // one picture per song, once all are read: a back cover read last must not win
    ShowCover(m_frontPicture.isNull() ? m_firstPicture : m_frontPicture);
    m_firstPicture = m_frontPicture = QImage();
    return 0;
}

void PlayerTags::GetPlayingCover(const QString& path)
{
    // The readers only ever set CoverFound to yes, so it has to be reset here for the test further
    // down to concern this song.
    CoverFound = 0;
    ReadingPlayingCover = Yes;
    TagGenre.clear();
    TagComment.clear();
    TagYear.clear();
    const QString type = nTag(path);
    ReadTitle.clear();
    if (type == QLatin1String("MP3")) {
        // This pass fills the texts and merely notes through cTags_ReadTags that a picture exists;
        // the picture itself is fetched below, only if one was noted.
        if (m_cTags)
            m_cTags->ReadAttributes(path, 0);
    } else if (IsMp4Type(type)) {
        GetM4AID3(path);
    } else if (type == QLatin1String("WMA")) {
        // GetWMATag sets no title, so a WMA song goes on to GetOthersTag and is titled by its file
        // name.
        GetWMATag(path);
    }
    if (ReadTitle.isEmpty())
        GetOthersTag(path);
    if (CoverFound == Yes) {
        if (type == QLatin1String("MP3"))
            ReadBinariesTags(path);
    } else {
        RemImage = m_host.NowPlayingView() == 1 ? m_host.CdPicture() : m_host.NoCoverPicture();
    }
    PlayingPanel = m_host.SelectedListRow();
    // ShowCover drops the flag only when a cover arrived; without this, a song with none would
    // send the next panel's cover to RemImage.
    ReadingPlayingCover = 0;
    for (int panel = 0; panel < PanelCount; ++panel)
        m_host.HideCoverSearch(panel);
}

void PlayerTags::cTags_ReadTags(int /*wIndex*/, const QString& sName, int /*wStream*/, int /*wLangID*/,
                                const QString& sType, const QString& sValue)
{
    if (sName == QLatin1String("WM/Picture") && sType == QLatin1String("BINARY"))
        CoverFound = Yes;
    else if (sName == QLatin1String("WM/AlbumTitle"))
        ReadAlbum = DropFirstAndLast(sValue);
    else if (sName == QLatin1String("Author"))
        ReadArtist = DropFirstAndLast(sValue);
    else if (sName == QLatin1String("Title"))
        ReadTitle = DropFirstAndLast(sValue);
}

void PlayerTags::cTags_ReadBinaryTags(int /*wIndex*/, int /*wStreamNum*/, const QString& pwszAttribName,
                                      const QString& pwszBinFile, const QString& /*pwszBinMIME*/,
                                      const QString& /*pwszBinDescription*/, int /*wLangIndex*/)
{
    if (pwszAttribName != QLatin1String("WM/Picture") || !QFile::exists(pwszBinFile))
        return;
    const QImage picture(pwszBinFile);
    // The image is already loaded into memory, so the file can go; removing it before the null
    // check also clears away files that do not decode.
    QFile::remove(pwszBinFile);
    if (picture.isNull())
        return;
    if (!m_collectingPictures) {
        ShowCover(picture);
        return;
    }
    if (m_firstPicture.isNull())
        m_firstPicture = picture;
    // Type 3 is the front cover in ID3v2. With a back cover reported first and the front second,
    // m_firstPicture holds the back, m_frontPicture the front, and ReadBinariesTags shows the
    // front.
    if (m_frontPicture.isNull() && m_cTags && m_cTags->ReportedPictureType() == 3)
        m_frontPicture = picture;
}

} // namespace tags
