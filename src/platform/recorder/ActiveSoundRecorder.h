#pragma once
// The recorder control: CD access, the online CD database, ripping, converting and encoding. This part
// holds the CD drive members with the disc watch, the rip format switch, the CD database (the
// reachability check and the title lookup) and the file conversions.
//
// Threads: every member and signal on the GUI thread; the disc watch and the network run on the event
// loop, each conversion on a worker whose completion is queued back.
//
// Conversions (ConvertFile, ConvertFileKeepFormat):
// - EncodeFormat picks the output: 1 PCM WAV, 2 MP3 (LAME), 3 WMA v2 in ASF, 6 the external-encoder
//   mode; any other value writes WAV.
// - The external-encoder mode runs no program: ExternalEncoderParams is read as the AAC encoder's
//   command line (see EncoderParams.h) and the audio is encoded here with FFmpeg's AAC encoder: -b is
//   the bit rate, -q the quality when no -b is given, -c the bandwidth (one at or above half the rate,
//   such as the sampling rate the program passes, leaves the encoder's own lowpass). Without -w the output is raw AAC
//   in ADTS frames; with -w an MPEG-4 file carrying the tag options and the cover picture, .mp4-branded
//   when ExternalEncoderMp4 is true, .m4a-branded otherwise.
// - MP3: Mp3Mode 1 is constant Mp3Bitrate (bit/s); Mp3Mode 0 is Mp3Preset 0 standard (VBR quality 2),
//   1 extreme (VBR quality 0), 2 insane (320 kbit/s constant), 3 medium (VBR quality 4).
// - WMA: WmaMode 1 is constant WmaBitrate (bit/s). WMA v2 has no variable mode: WmaMode 0 maps
//   WmaQuality 0..100 onto a bit rate, 48 kbit/s at 0 rising by steps to 192 kbit/s at 100, so a
//   "quality" is that constant bit rate.
// - The call returns 0 when the job has started, ConvertInputMissing when the input is not a file. A
//   started job ends in exactly one ConvertDone, queued, never inside the call: its code is 0 when the
//   output is complete (written through a temporary file and renamed) and a ConvertCode otherwise, and
//   ConvertResult() holds that code before ConvertDone is raised. ConvertStop ends a job without any event.
//   A new conversion while one runs stops that one first.

#include "media/TranscodeRunner.h"

#include "recorder/CddbLookup.h"
#include "recorder/SoundEditor.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <utility>

class QTcpSocket;
class QTimer;
class QWidget;

namespace recorder {

class SoundSession;
class SoundSource;
struct DecodedSound;

class ActiveSoundRecorder : public QObject {
    Q_OBJECT
public:
    // How long the CD database check waits for a connection before it reports the server unreachable.
    static constexpr int CddbTimeoutMs = 3000;
    static constexpr quint16 CddbDefaultPort = 8880;

    explicit ActiveSoundRecorder(QObject* parent = nullptr);
    ~ActiveSoundRecorder() override;

    // ---- Set-up ----
    // Binds the control to its host window, capture device and channel (-1 = all). Reads the CD database
    // server from the settings ("Recorder/CddbServer", "host" or "host:port"). Returns 0.
    int Init(QWidget* window, int device, int channel);
    // Switches the watch of the first drive on (1) or off (0): while on, CdDiscChanged reports a disc
    // found at the first check, inserted, removed or swapped. Returns 0.
    int CdEnable(int enable);
    bool cdEnabled() const { return m_cdEnabled; }
    static constexpr int DiscWatchMs = 1000;

    // ---- CD drives (cd/CdDisc.h: a named BIN/CUE image is the one drive) ----
    int CdDriveCount() const;
    QString CdDriveName(int drive) const;
    // 2 = disc loaded, 1 = no disc, 0 = no such drive.
    int CdDriveStatus(int drive) const;
    // Tracks, or -36 when no disc is ready.
    int CdTrackCount(int drive) const;
    // Whole seconds of an audio track; 0 for a data track or one that does not exist.
    int CdTrackDuration(int drive, int track) const;
    // The freedb identifier of the disc in the drive (8 hex digits), empty without a disc. The second
    // argument is kept for callers and not used.
    QString CdDiscId(int drive, int form) const;

    // ---- Ripping ----
    // Rips audio track `track` of `drive` into a 16-bit 44100 Hz stereo WAV file on a worker and returns
    // at once. RipProgress reports the percent as it grows; exactly one RipDone follows, also when the
    // track cannot be read or the rip is cancelled. The file appears under its name only when the whole
    // track was read. A new rip while one runs cancels that one first.
    void CdRipTrack(int drive, int track, const QString& wavPath);
    // Stops the running rip (its RipDone still comes); harmless when none runs.
    void CdRipCancel();
    bool ripping() const;
    // How the last finished rip ended: 0 complete, 1 cancelled, 2 failed.
    int RipResult() const { return m_ripResult; }
    // Why the last failed rip failed, as a ConvertCode: the track could not be read (ConvertInputUnreadable),
    // or its file not be written (ConvertCannotWrite, ConvertNoSpace, ConvertNoPermission). 0 otherwise.
    int RipError() const { return m_ripError; }

    // ---- Encoding ----
    // Formats the recorder writes. ForCdRipping is the format of ripped tracks; the program puts 1 (WAV),
    // and rips here are WAV whatever the value.
    struct EncodeFormatSet {
        int ForCdRipping = 0;
    };
    EncodeFormatSet EncodeFormats;

    // ---- Converting ----
    enum ConvertCode {
        ConvertOk = 0,
        ConvertInputMissing = 1,
        ConvertInputUnreadable = 2, // not audio, damaged, or no audio at all
        ConvertCannotWrite = 3,
        ConvertEncoderFailed = 4,
        ConvertNoSpace = 7,      // the output did not fit on its disk
        ConvertNoPermission = 8, // the output's folder or file may not be written
    };
    int EncodeFormat = 1;
    int Mp3Mode = 1;
    int Mp3Preset = 0;
    int Mp3Bitrate = 128000;
    int WmaMode = 1;
    int WmaQuality = 75;
    int WmaBitrate = 128000;
    int ExternalEncoderMode = 0; // 1 = on; the external-encoder mode is chosen by EncodeFormat 6
    bool ExternalEncoderMp4 = false;
    QString ExternalEncoderParams;

    // Converts input to output at rate, channels and bits (bits matter for WAV only).
    int ConvertFile(int rate, int channels, int bits, const QString& output, const QString& input);
    // The same with the input's own rate and channel count (16 bits for WAV); the first value is unused.
    int ConvertFileKeepFormat(int reserved, const QString& output, const QString& input);
    // ConvertFile to a 16-bit WAV file whatever EncodeFormat says, keeping the sound it writes as well: one
    // pass decodes the input straight into the wave editor's blocks, with the waveform's peaks, and writes
    // the file from them, so that the caller takes the sound (TakeConvertedSound) instead of reading the
    // file back. LoadProgress reports the percent decoded; the start result and ConvertDone are
    // ConvertFile's. The load mode does not apply.
    int ConvertFileKeepingSound(int rate, int channels, const QString& output, const QString& input);
    // The sound of the last ConvertFileKeepingSound once its ConvertDone(0) has come, handed over once;
    // null when there is none (failed, taken already, or dropped by a newer conversion or ConvertStop).
    std::shared_ptr<DecodedSound> TakeConvertedSound() { return std::exchange(m_kept, nullptr); }
    void ConvertStop();
    int ConvertResult() const { return m_convertResult; }
    // Conversions ahead: with a pool set, ConvertFileAhead plans what ConvertFile would start with the
    // encoder values as they are now, to run on the pool; a later ConvertFile asking for exactly that
    // takes it over (see media::TranscodeAhead). No pool (the start value): nothing is planned. Nothing
    // is planned either for an input that is not a file, or in the load mode 1.
    void SetConvertAhead(media::TranscodeAhead* ahead) { m_converter.setAhead(ahead); }
    void ConvertFileAhead(int rate, int channels, int bits, const QString& output, const QString& input, int key);
    void ConvertFileKeepFormatAhead(const QString& output, const QString& input, int key);

    // ---- Sound editor (SoundEditor.h) ----
    // What the next conversion does with its output: 1 loads it into the editor (appended to a sound held
    // there; LoadStarted when it starts, LoadProgress as the file is decoded, the sound in place before
    // ConvertDone(0)), 2 and 3 make PasteFromClipboard mix or insert; 0 (the start) leaves the output alone.
    // A load decodes the file straight into the editor, building the waveform's peaks as it goes: its
    // output path is not used and nothing is written. Closing the editor ends a load without any event.
    void SetLoadMode(int mode);
    // "00:00:00.000"; the last two arguments are kept for callers.
    QString FormatTime(int ms, int, int) const { return TimeText(ms); }
    // The instance's own playback gain, 0..100 (100 at the start); the first argument is kept for callers.
    int GetPlaybackVolume(int) const;
    void SetPlaybackVolume(int, int volume);
    // The process-wide sound clipboard (what a wave editor copied) holds sound.
    bool ClipboardHasSound() const;
    // Puts the clipboard's sound into the editor by the load mode: 3 inserts at SetInsertPosition's place,
    // 2 mixes in at SetMixPosition's place (the length stays unless the clip runs past the end), any other
    // mode appends; an empty editor takes the clip as its sound. The format arguments and the path are
    // kept for callers. 0 = done (EditStarted and EditDone(0, 1) follow); 1 = the clipboard holds no sound.
    int PasteFromClipboard(int rate, int channels, int bits, const QString& path);
    void SetInsertPosition(int ms);
    void SetMixPosition(int ms);
    // The code of the last failed call (a ConvertCode, or 1 for an empty clipboard); 0 after success.
    int LastError() const;

    RecorderEditor Editor{*this};
    RecorderWaveform Waveform{*this};
    RecorderSpectrum Spectrum{*this};
    // The state behind the three sub-objects.
    SoundSession& session() const { return *m_session; }

    // The format of the next Editor.ExportRange: 1 WAV (8 or 16 bits), 2 MP3, 3 WMA, with the MP3 and WMA
    // settings above.
    int ExportFormat = 1;
    // The encoder target of an export at rate, channels and bits in ExportFormat.
    media::EncodeTarget ExportTarget(int rate, int channels, int bits) const;
    // The ConvertCode of a failed media step.
    static int ConvertResultOf(const media::Status& status);

    // The capture formats, one order on every instance: rates up to 48000 Hz first, then the higher
    // ones; "44100 Hz, Stereo, 16 bits". The device number is not used.
    int FormatCount(int device) const;
    QString FormatText(int device, int index) const;
    // WMA v2 at the capture format `index`: the constant bit rates (bit/s) the encoder opens with there,
    // up to the format's own PCM rate; and the qualities offered, those whose bit rate (WmaMode 0's map)
    // is among them. 0 past a count or for an index outside the formats. The device number is not used.
    int WmaBitrateCount(int device, int index) const;
    int WmaBitrateAt(int device, int index, int i) const;
    int WmaQualityCount(int device, int index) const;
    int WmaQualityAt(int device, int index, int i) const;

    // ---- CD database ----
    // The server the check connects to, as "host" or "host:port"; empty means none configured.
    QString CddbServer() const { return m_cddbServer; }
    void setCddbServer(const QString& server) { m_cddbServer = server; }
    // Starts the reachability check; CddbConnectionChecked reports the answer later, never during the call.
    void CddbCheckConnection();
    // Looks up the disc in the drive; CddbInfoReady(drive, status) answers later, status 0 = failed (no
    // server configured, no disc, no match, a server error). One lookup per drive at a time: a request
    // while one runs is answered by that one.
    void CddbRequestInfo(int drive, int flags);
    // The last successful answer for the drive: 0 album, 1 artist, 2 year, 3 genre; empty otherwise.
    QString CddbDiscField(int drive, int field) const;
    // 1-based; empty when the answer has no such track.
    QString CddbTrackTitle(int drive, int track) const;
    // After every successful CddbInfoReady one CddbCoverReady follows: status 2 when the album's cover was
    // found (through FetchAlbumCover, AlbumCoverHook.h), 0 when there is none. A new lookup for the drive, or
    // the disc leaving, drops the fetch under way and the picture. The picture file of status 2, "" else.
    QString CddbCoverPicture(int drive, int status) const;

signals:
    // ok is nonzero when the CD database server accepted a connection.
    void CddbConnectionChecked(int ok);
    // A conversion ended; Code as ConvertResult().
    void ConvertDone(int Code);
    // A recording ended (reason 1 = stopped by the host). This recorder does not record from a device,
    // so nothing raises it yet; the program's handlers are connected to it all the same.
    void RecordingStopped(int reason);

    // The sound editor's events, all queued (see SoundEditor.h).
    void LoadStarted();
    // The percent of the file a load has decoded, each new value once; 100 when the whole file is in.
    void LoadProgress(int percent);
    void EditStarted(int unused);
    void EditDone(int unused, int result); // result 1 = the sound changed
    void DurationChanged(int ms);
    void WaveformAnalysisStarted();
    void WaveformAnalysisProgress(int percent);
    void WaveformAnalysisDone(int, int);
    void RangeChanged(int startMs, int endMs); // the visible range
    void SelectionChanged(int flag, int startMs, int endMs);
    void PlaybackStarted();
    void PlaybackPaused();
    void PlaybackStopped();
    void PlaybackDone();
    // An export ended: 0 = the file is written; a ConvertCode otherwise. Every ExportRange gets one, unless
    // a newer export or StopExport stopped it.
    void ExportDone(int result);

    // state 2 = a disc was inserted, 0 = the disc was removed; the first argument is the drive.
    void CdDiscChanged(int drive, int state);
    void CddbInfoReady(int drive, int status);
    void CddbCoverReady(int drive, int status);
    // The third argument is the percent of the current track.
    void RipProgress(int drive, int track, int percent);
    void RipDone(int drive, int track);

private:
    void finishCheck(int ok);
    void watchDisc();
    // "host" or "host:port" of the setting; false when it names no usable server.
    bool cddbAddress(QString& host, quint16& port) const;
    media::EncodeTarget ConvertTarget(int format, int rate, int channels, int bits, media::TagValues& tags,
                                      bool& writeTags) const;
    int startConversion(int rate, int channels, int bits, const QString& output, const QString& input);
    // The end of a started conversion: its code, then ConvertDone (none for a stopped one).
    void finishConversion(const media::Status& status);
    void startCoverFetch(int drive, const QString& album, const QString& artist);
    void stopCoverFetch(int drive);
    // The working folder of the cover pictures, made on first use; false when it cannot be made.
    bool coverFolder();

    QPointer<QWidget> m_window;
    int m_device = 0;
    int m_channel = -1;
    bool m_cdEnabled = false;
    QString m_cddbServer;
    QTcpSocket* m_probe = nullptr;
    QTimer* m_probeTimeout = nullptr;
    media::TranscodeRunner m_converter;
    int m_convertResult = 0;
    bool m_planning = false; // startConversion plans instead of starting
    bool m_keeping = false;  // startConversion keeps the sound it writes
    std::shared_ptr<DecodedSound> m_kept;
    int m_planKey = 0;
    QTimer* m_discWatch = nullptr;
    QString m_discStamp;
    QHash<int, CddbAnswer> m_answers;
    QHash<int, QPointer<CddbLookup>> m_lookups;
    QHash<int, QObject*> m_coverFetches; // owner of each drive's cover request
    QHash<int, QString> m_covers;        // each drive's cover picture file
    std::unique_ptr<QTemporaryDir> m_coverFolder;
    SoundSession* m_session = nullptr;
    struct RipJob;
    std::shared_ptr<RipJob> m_rip;
    int m_ripResult = 0;
    int m_ripError = 0;
};

} // namespace recorder
