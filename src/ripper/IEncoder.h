#pragma once
// The encoder contract the rip job drives: tag texts, then Init, Encode per buffer of at most
// cbPCMData bytes, DeInit once. Results are 0 or a failure code. Control thread only.

#include <QString>

#include <cstdint>

namespace quillon {

class IEncoder {
public:
    virtual ~IEncoder() = default;

    // Tag texts; each encoder keeps its own copies and writes what its format holds.
    QString Title() const { return m_title; }
    void SetTitle(const QString& v) { m_title = v; }
    QString Album() const { return m_album; }
    void SetAlbum(const QString& v) { m_album = v; }
    QString Artist() const { return m_artist; }
    void SetArtist(const QString& v) { m_artist = v; }
    QString SongYear() const { return m_songYear; }
    void SetSongYear(const QString& v) { m_songYear = v; }
    QString Genre() const { return m_genre; }
    void SetGenre(const QString& v) { m_genre = v; }
    QString Comment() const { return m_comment; }
    void SetComment(const QString& v) { m_comment = v; }
    QString TrackNr() const { return m_trackNr; }
    void SetTrackNr(const QString& v) { m_trackNr = v; }
    QString EncodedBy() const { return m_encodedBy; }
    void SetEncodedBy(const QString& v) { m_encodedBy = v; }
    QString LinkTo() const { return m_linkTo; }
    void SetLinkTo(const QString& v) { m_linkTo = v; }
    QString Copyright() const { return m_copyright; }
    void SetCopyright(const QString& v) { m_copyright = v; }
    QString Composer() const { return m_composer; }
    void SetComposer(const QString& v) { m_composer = v; }
    QString OrigArtist() const { return m_origArtist; }
    void SetOrigArtist(const QString& v) { m_origArtist = v; }

    virtual QString Extension() const = 0;
    virtual int32_t DeInit() = 0;
    virtual int32_t Init(const QString& dstFilename, int32_t srcSampleRate, int16_t srcChannels,
                         int16_t srcBitsPerSample, int32_t& cbPCMData) = 0;
    virtual int32_t Encode(const void* pointer, int32_t bytes) = 0;

private:
    QString m_title, m_album, m_artist, m_songYear, m_genre, m_comment, m_trackNr;
    QString m_encodedBy, m_linkTo, m_copyright, m_composer, m_origArtist;
};

} // namespace quillon
