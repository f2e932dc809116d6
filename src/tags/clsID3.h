#pragma once
// The MP3 tag object: every tag field of one file, gathered from its ID3v2 tag (revisions 2.2 to 2.4),
// Lyrics3 block (version 1 or 2) and ID3v1 block, and the facts of its first MPEG audio frame.
//
// Use: create, setFileName() (reads the file at once), read the fields; to change the file, set fields
// and call UpdateID3Tags(), or call DeleteID3Tags(). No member reports an error: a missing or unreadable
// file reads as an empty tag. Window thread; each caller makes its own object.

#include "tags/ID3Field.h"
#include "tags/Lyrics3.h"
#include "tags/MpegHeader.h"
#include "tags/MultiFrameData.h"

#include <QByteArrayList>
#include <QString>

#include <array>
#include <memory>

namespace id3 {
struct FrameLayout;
struct TagBody;
} // namespace id3

namespace id3build {
class Pieces;
}

class clsID3 {
public:
    clsID3();

    // Genre numbers and names (see tags/Genres.h); they do not touch the object.
    static QString GenreName(int GenreID);
    static int ToGenreID(const QString& Genre);

    // Facts of the first MPEG audio frame and its VBR header.
    int Layer() const { return m_Mpeg.Layer(); }
    int Padding() const { return m_Mpeg.Padding(); }
    int MPEGVersion() const { return m_Mpeg.MPEGVersion(); }
    int ChannelMode() const { return m_Mpeg.ChannelMode(); }
    int Encoding() const { return m_Mpeg.Encoding(); }
    int SamplingRateFrequency() const { return m_Mpeg.SamplingRateFrequency(); }
    double BitRate() const { return m_Mpeg.BitRate(); }
    double FrameSize() const { return m_Mpeg.FrameSize(); }
    int FrameSamples() const { return m_Mpeg.FrameSamples(); }
    double Length() const { return m_Mpeg.Length(); }

    // Tag fields. A set changes the object only; UpdateID3Tags() writes it.
    QString Comments() const { return Text(ID3Field::Comments); }
    void setComments(const QString& value) { SetText(ID3Field::Comments, value); }
    QString Album() const { return Text(ID3Field::Album); }
    void setAlbum(const QString& value) { SetText(ID3Field::Album, value); }
    QString BeatsPerMinute() const { return Text(ID3Field::BeatsPerMinute); }
    void setBeatsPerMinute(const QString& value) { SetText(ID3Field::BeatsPerMinute, value); }
    QString Composer() const { return Text(ID3Field::Composer); }
    void setComposer(const QString& value) { SetText(ID3Field::Composer, value); }
    // 0 to 254 a genre number, 255 none, -1 remix ("RX"), -2 cover ("CR").
    // NoGenreFrame with an empty genre text writes no genre at all (no "(255)").
    static constexpr int NoGenreFrame = -3;
    int GenreID() const { return m_GenreID; }
    void setGenreID(int value) { m_GenreID = value; }
    QString Genre() const { return Text(ID3Field::Genre); }
    void setGenre(const QString& value) { SetText(ID3Field::Genre, value); }
    QString Copyright() const { return Text(ID3Field::Copyright); }
    void setCopyright(const QString& value) { SetText(ID3Field::Copyright, value); }
    QString EncodedBy() const { return Text(ID3Field::EncodedBy); }
    void setEncodedBy(const QString& value) { SetText(ID3Field::EncodedBy, value); }
    QString Lyricist() const { return Text(ID3Field::Lyricist); }
    void setLyricist(const QString& value) { SetText(ID3Field::Lyricist, value); }
    QString Title() const { return Text(ID3Field::Title); }
    void setTitle(const QString& value) { SetText(ID3Field::Title, value); }
    QString InitialKey() const { return Text(ID3Field::InitialKey); }
    void setInitialKey(const QString& value) { SetText(ID3Field::InitialKey, value); }
    QString Languages() const { return Text(ID3Field::Languages); }
    void setLanguages(const QString& value) { SetText(ID3Field::Languages, value); }
    QString OriginalAlbum() const { return Text(ID3Field::OriginalAlbum); }
    void setOriginalAlbum(const QString& value) { SetText(ID3Field::OriginalAlbum, value); }
    QString OriginalFileName() const { return Text(ID3Field::OriginalFileName); }
    void setOriginalFileName(const QString& value) { SetText(ID3Field::OriginalFileName, value); }
    QString OriginalLyricist() const { return Text(ID3Field::OriginalLyricist); }
    void setOriginalLyricist(const QString& value) { SetText(ID3Field::OriginalLyricist, value); }
    QString OriginalArtist() const { return Text(ID3Field::OriginalArtist); }
    void setOriginalArtist(const QString& value) { SetText(ID3Field::OriginalArtist, value); }
    QString OriginalReleaseYear() const { return Text(ID3Field::OriginalReleaseYear); }
    void setOriginalReleaseYear(const QString& value) { SetText(ID3Field::OriginalReleaseYear, value); }
    QString FileOwner() const { return Text(ID3Field::FileOwner); }
    void setFileOwner(const QString& value) { SetText(ID3Field::FileOwner, value); }
    QString Artist() const { return Text(ID3Field::Artist); }
    void setArtist(const QString& value) { SetText(ID3Field::Artist, value); }
    QString Band() const { return Text(ID3Field::Band); }
    void setBand(const QString& value) { SetText(ID3Field::Band, value); }
    QString Conductor() const { return Text(ID3Field::Conductor); }
    void setConductor(const QString& value) { SetText(ID3Field::Conductor, value); }
    QString InterpretedBy() const { return Text(ID3Field::InterpretedBy); }
    void setInterpretedBy(const QString& value) { SetText(ID3Field::InterpretedBy, value); }
    QString DiscNumber() const { return Text(ID3Field::DiscNumber); }
    void setDiscNumber(const QString& value) { SetText(ID3Field::DiscNumber, value); }
    QString DiscsTotal() const { return Text(ID3Field::DiscsTotal); }
    void setDiscsTotal(const QString& value) { SetText(ID3Field::DiscsTotal, value); }
    QString Publisher() const { return Text(ID3Field::Publisher); }
    void setPublisher(const QString& value) { SetText(ID3Field::Publisher, value); }
    QString TrackNumber() const { return Text(ID3Field::TrackNumber); }
    void setTrackNumber(const QString& value) { SetText(ID3Field::TrackNumber, value); }
    QString TracksTotal() const { return Text(ID3Field::TracksTotal); }
    void setTracksTotal(const QString& value) { SetText(ID3Field::TracksTotal, value); }
    QString InternetRadioStationName() const { return Text(ID3Field::InternetRadioStationName); }
    void setInternetRadioStationName(const QString& value) { SetText(ID3Field::InternetRadioStationName, value); }
    QString InternetRadioStationOwner() const { return Text(ID3Field::InternetRadioStationOwner); }
    void setInternetRadioStationOwner(const QString& value) { SetText(ID3Field::InternetRadioStationOwner, value); }
    QString ISRC() const { return Text(ID3Field::ISRC); }
    void setISRC(const QString& value) { SetText(ID3Field::ISRC, value); }
    QString Year() const { return Text(ID3Field::Year); }
    void setYear(const QString& value) { SetText(ID3Field::Year, value); }
    QString Lyrics() const { return Text(ID3Field::Lyrics); }
    void setLyrics(const QString& value) { SetText(ID3Field::Lyrics, value); }
    QString CopyrightInfo() const { return Text(ID3Field::CopyrightInfo); }
    void setCopyrightInfo(const QString& value) { SetText(ID3Field::CopyrightInfo, value); }
    QString AudioURL() const { return Text(ID3Field::AudioURL); }
    void setAudioURL(const QString& value) { SetText(ID3Field::AudioURL, value); }
    QString AudioSourceURL() const { return Text(ID3Field::AudioSourceURL); }
    void setAudioSourceURL(const QString& value) { SetText(ID3Field::AudioSourceURL, value); }
    QString InternetRadioURL() const { return Text(ID3Field::InternetRadioURL); }
    void setInternetRadioURL(const QString& value) { SetText(ID3Field::InternetRadioURL, value); }
    QString PaymentURL() const { return Text(ID3Field::PaymentURL); }
    void setPaymentURL(const QString& value) { SetText(ID3Field::PaymentURL, value); }
    QString PublisherURL() const { return Text(ID3Field::PublisherURL); }
    void setPublisherURL(const QString& value) { SetText(ID3Field::PublisherURL, value); }

    // The repeatable frames. A get hands out the object's own list (changes to it change the field); a set
    // makes the caller's list the object's. Every read gives the object three new lists; before the first
    // read there are none (nullptr).
    std::shared_ptr<MultiFrameData> CommercialInfo() const { return m_CommercialInfo; }
    void setCommercialInfo(std::shared_ptr<MultiFrameData> list) { m_CommercialInfo = std::move(list); }
    std::shared_ptr<MultiFrameData> ArtistURL() const { return m_ArtistURL; }
    void setArtistURL(std::shared_ptr<MultiFrameData> list) { m_ArtistURL = std::move(list); }
    // Attached-picture bodies (split and built by APicDecoder).
    std::shared_ptr<MultiFrameData> AttachedPictures() const { return m_AttachedPictures; }
    void setAttachedPictures(std::shared_ptr<MultiFrameData> list) { m_AttachedPictures = std::move(list); }

    // The file the object stands for; setting it reads the file at once, dropping every unsaved value.
    QString FileName() const { return m_FileName; }
    void setFileName(const QString& path);

    // Which tags the last read found.
    bool ID3v1Exists() const { return m_ID3v1Exists; }
    bool ID3v2Exists() const { return m_ID3v2Exists; }
    bool Lyrics3v1Exists() const { return m_Lyrics3v1Exists; }
    bool Lyrics3v2Exists() const { return m_Lyrics3v2Exists; }
    // The major revision of the ID3v2 tag found (3 without one); UpdateID3Tags() writes in it.
    quint8 ID3RevisionV2() const { return m_ID3RevisionV2; }

    // Reads FileName() again, dropping every unsaved value.
    void RefreshID3Tags();
    // Writes the fields into the file, keeping its audio, foreign frames, frames too large to read (copied
    // from the file, byte for byte), padding, mode, owner and access and modification times. The file is
    // replaced whole or not at all. True when it was written.
    bool UpdateID3Tags();
    // Removes every tag from the file (same guarantees) and empties the fields. True when it was written.
    bool DeleteID3Tags();

private:
    QString Text(ID3Field field) const { return m_Text[static_cast<std::size_t>(field)]; }
    void SetText(ID3Field field, const QString& value) { m_Text[static_cast<std::size_t>(field)] = value; }

    // Reading steps (clsID3Read.cpp).
    void ResetFields();
    void ReadFileTags();
    void ReadID3v2(QFileDevice& file);
    struct PendingFrames;
    void StoreFrame(QByteArrayView body, qint64 pos, const id3::FrameLayout& layout, PendingFrames& pending);
    void StorePending(const PendingFrames& pending);
    void ReadLyrics3Fields(const lyrics3::EndBlocks& blocks);
    void StoreLyrics3Field(QByteArrayView id, const QString& text);
    void StoreID3v1(QByteArrayView block);

    // Writing steps (clsID3Write.cpp).
    QString GenreFrameText() const;
    QString ValueText(int index) const;
    QByteArray ValueBody(int index, int revision) const;
    // The frames of the tag to write, in out; false when one is too large for its size field.
    bool NewFrames(const id3::TagBody& old, int revision, qint64& padding, id3build::Pieces& out) const;
    // True when the pictures are not those the last read gave (an editor replaced them).
    bool PicturesReplaced() const;
    int ID3v1Genre() const;
    QByteArray EndBlocks() const;

    std::array<QString, kID3FieldCount> m_Text;
    int m_GenreID = 0;
    std::shared_ptr<MultiFrameData> m_CommercialInfo;
    std::shared_ptr<MultiFrameData> m_ArtistURL;
    std::shared_ptr<MultiFrameData> m_AttachedPictures;
    // The pictures as the last read gave them: a write sets the pictures only when they are no longer these.
    QByteArrayList m_PicturesAsRead;
    QString m_FileName;

    bool m_ID3v1Exists = false;
    bool m_ID3v2Exists = false;
    bool m_Lyrics3v1Exists = false;
    bool m_Lyrics3v2Exists = false;
    quint8 m_ID3RevisionV2 = 3;
    bool m_Lyrics3Timestamps = false;

    // Where the audio lies, as the last read found it (1-based positions).
    qint64 m_AudioSearchStart = 1;
    qint64 m_AudioEnd = 0;
    MpegFacts m_Mpeg;
};
