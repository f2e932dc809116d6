#pragma once
// The ripping control a host places on a window: Init, choose a drive and a track, set the output
// format, file name, tags and encoder settings, then Rip. It reports through Progress, Done, Stoped and
// Error on the host's thread; the rip runs one buffer per event-loop turn. GUI thread only.

#include "ripper/CDManager.h"
#include "ripper/SoundInterfaces.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace quillon {

class EncoderAPE;
class EncoderMP3;
class EncoderOGG;
class EncoderWMA;
class EncoderWAV;
class PCMPreparator;
class RipJob;
class StreamCDA;

enum eConvertTo { WAV = 1, MP3 = 2, WMA = 3, OGG = 4, APE = 5 };
enum eOGG_MODE { Quality = 1, Bitrate = 2 };

// Error numbers beside those of the rip's own table: the track could not be read to its end, the
// encoder refused a buffer, the finished file could not take its tag.
enum { ErrorReadFailed = 6, ErrorEncodeFailed = 7, ErrorTagFailed = 8 };

class cQuillon : public QObject, public IDSPCallback {
    Q_OBJECT
public:
    explicit cQuillon(QObject* parent = nullptr);
    ~cQuillon() override;

    // The access methods the next Init tries (tests hand scripted drives).
    void setAccessCandidates(AccessCandidates candidates) { m_candidates = std::move(candidates); }

    // Settings read by the next Rip.
    void setTag_Title(const QString& v) { m_tagTitle = v; }
    void setTag_Album(const QString& v) { m_tagAlbum = v; }
    void setTag_Artist(const QString& v) { m_tagArtist = v; }
    void setTag_SongYear(const QString& v) { m_tagSongYear = v; }
    void setTag_Genre(const QString& v) { m_tagGenre = v; }
    void setTag_Comment(const QString& v) { m_tagComment = v; }
    void setTag_TrackNumber(const QString& v) { m_tagTrackNumber = v; }
    void setDestinationFileName(const QString& v) { m_destination = v; }
    void setConvertTo(int v) { m_convertTo = static_cast<int16_t>(v); }
    int TrackNumber() const { return m_trackNumber; }
    void setTrackNumber(int v) { m_trackNumber = v; }
    int DeviceIndex() const { return m_deviceIndex; }
    // Also selects the drive; Error 1 "Can't select device" when it cannot.
    void setDeviceIndex(int v);

    // Encoder settings; each setter announces itself through propertyChanged.
    void setMP3_VBR(bool v) { Store(m_mp3VBR, v, "MP3_VBR"); }
    void setMP3_Bitrate(int v) { Store(m_mp3Bitrate, v, "MP3_Bitrate"); }
    void setMP3_MaxVBR(int v) { Store(m_mp3MaxVBR, v, "MP3_MaxVBR"); }
    void setMP3_VBRQuality(int v) { Store(m_mp3VBRQuality, v, "MP3_VBRQuality"); }
    void setAPE_CompressionLevel(int v) { Store(m_apeLevel, v, "APE_CompressionLevel"); }
    void setWMA_Codec(int v) { Store(m_wmaCodec, v, "WMA_Codec"); }
    void setWMA_Format(int v) { Store(m_wmaFormat, v, "WMA_Format"); }
    void setWAV_SampleRate(int v) { Store(m_wavSampleRate, v, "WAV_SampleRate"); }
    void setWAV_BitsPerSample(int v) { Store(m_wavBits, static_cast<int16_t>(v), "WAV_BitsPerSample"); }
    void setWAV_WrtieHeader(bool v) { Store(m_wavHeader, v, "WAV_WrtieHeader"); }
    void setWAV_Cahnnels(int v) { Store(m_wavChannels, static_cast<int16_t>(v), "WAV_Cahnnels"); }
    void setOGG_Mode(int v) { Store(m_oggMode, v, "OGG_Mode"); }
    void setOGG_BitrateNominal(int v) { Store(m_oggBitrate, v, "OGG_BitrateNominal"); }
    void setOGG_Quality(int v) { Store(m_oggQuality, v, "OGG_Quality"); }

    // 0, or the number of the error raised.
    int Init();
    int DeInit();
    // Starts a rip of TrackNumber from drive DeviceIndex and returns at once.
    void Rip();
    // The running rip stops after its current buffer.
    void Cancel() { m_cancel = true; }

    // Drive members; they need Init, and ok (when given) says whether the call worked.
    bool CloseDrive();
    bool OpenDrive();
    // One entry per drive: its device path, ": " and its name.
    QStringList GetDevices(bool* ok = nullptr);
    bool SelectDevice(int deviceIndex);
    int TrackCount(bool* ok = nullptr);
    // Minutes and seconds, two digits each ("03:02" for 13500 frames).
    QString TrackLength(int trackIndex, bool* ok = nullptr);
    // 1 audio, 2 data.
    int TrackType(int trackIndex, bool* ok = nullptr);
    bool IsAudioCD(bool* ok = nullptr);

    // The WMA codecs, and the formats of one of them; they need Init.
    QStringList WMACodecs(bool* ok = nullptr);
    QStringList WMACodecFormats(int lCodecIndex, bool* ok = nullptr);

    void ShowAboutBox();

    // The sample callback of the preparator; the control leaves the samples as they are.
    void Samples(int16_t* intSamples, uint32_t datalength, int16_t channels) override;

signals:
    void Progress(int lPercent);
    void Done();
    void Stoped();
    void Error(int lErrNum, const QString& sErrDescription);
    // The container notification of an encoder setting.
    void propertyChanged(const QString& name);

private:
    friend class RipJob;

    template <class T>
    void Store(T& field, T value, const char* name)
    {
        field = value;
        emit propertyChanged(QString::fromLatin1(name));
    }
    // The table of contents, or null when there is none (ok then false).
    std::unique_ptr<CDTOC> ReadTOC(bool* ok);

    AccessCandidates m_candidates = DefaultCandidates;
    std::unique_ptr<PCMPreparator> m_preparator;
    std::unique_ptr<StreamCDA> m_stream;
    std::unique_ptr<EncoderWAV> m_wav;
    std::unique_ptr<EncoderMP3> m_mp3;
    std::unique_ptr<EncoderOGG> m_ogg;
    std::unique_ptr<EncoderAPE> m_ape;
    std::unique_ptr<EncoderWMA> m_wma;
    std::unique_ptr<RipJob> m_job;
    QTimer m_timer;
    bool m_cancel = false;

    int m_deviceIndex = 0;
    int m_trackNumber = 0;
    QString m_destination;
    QString m_tagTitle, m_tagAlbum, m_tagArtist, m_tagSongYear, m_tagGenre, m_tagComment, m_tagTrackNumber;
    int16_t m_convertTo = 0;
    bool m_mp3VBR = false;
    int m_mp3Bitrate = 0, m_mp3MaxVBR = 0, m_mp3VBRQuality = 0, m_apeLevel = 0, m_wmaCodec = 0, m_wmaFormat = 0;
    int m_wavSampleRate = 0;
    int16_t m_wavChannels = 0, m_wavBits = 0;
    bool m_wavHeader = false;
    int m_oggMode = 0, m_oggBitrate = 0, m_oggQuality = 0;
};

} // namespace quillon
