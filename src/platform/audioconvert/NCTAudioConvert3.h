#pragma once
// The conversion server: converts one audio file at a time into MP3, MP2, WMA, Ogg Vorbis, WAV in several
// codecs, AIFC, raw streams and VOX, each with its own target format set ahead of the conversion.
//
// Threads: every member and signal on the GUI thread. Each conversion runs on its own worker thread;
// its events are queued back to the GUI thread, so they never fire inside the call that started it.
//
// Behaviour the converter relies on:
// - ConvertToXxx(source, destination) starts a conversion with the format's current target and returns
//   at once. A conversion still running is stopped first (and waited for), so two conversions never write
//   one output. A destination without a folder goes into the program folder's Temp folder.
// - The output is written to a temporary file beside the destination and renamed at the end: the
//   destination holds the old file or the complete new one, never a part.
// - ConvertBlock(percent): 1..99 as the work advances (only rising), then 100 once the output has been
//   renamed into place. Never 0 after a higher value, never anything after Stop.
// - Error(code): the conversion failed (codes below); no output is left and no 100 follows.
// - Stop(): ends the running conversion, removes its temporary file and returns once the worker is idle
//   (at most one block of audio later). Harmless when nothing runs. Returns true in the one case where
//   the conversion had already put its complete output in place and its 100 was still on its way: that
//   output stays, and no event follows.
// - WorkDone(): frames converted so far by the running conversion (0 when none runs). It grows while the
//   conversion works even when the percent cannot: a source longer than its header says holds at 99
//   until its last block.
// - IsFinishing(): the running conversion has converted its last block and is finishing its output and
//   putting it in place.
// - StartPercent / EndPercent: the part of the source converted, read when a conversion starts; clamped
//   to 0..100. A start at or past the end raises Error(ErrEmptyRange) instead of writing an empty file.
// - OutputTags: written into MP3 and MP2 (ID3v2), Ogg (Vorbis comments) and WMA (ASF attributes) outputs,
//   each non-empty field; never into the other formats. The values stay until set again.
// - RunActive: stored; the server keeps nothing between conversions, so the flag changes nothing.
// - InitValue: milliseconds of audio converted per block, between two progress reports and two looks
//   at Stop (clamped to 10..5000; the converter puts 500).
// - InitMode: stored; progress is reported whenever the whole percent rises, whatever the mode.
// - A rate or channel count a codec cannot take becomes the nearest it takes; each XxxFormatText says
//   what will really be written.
// - CopySettingsFrom(other): takes every target, the MP3 settings, the percent range, the output tags
//   and the start-up values of another server, for a server created to replace a stalled one.
//
// Target formats and what they write:
//   MP3    LAME with Mp3Settings (see Mp3SettingsObject); SetMp3Format sets rate, bit rate and channels
//   MP2    MPEG layer II, SetMp2Format(rate, kbit/s, channels); rate 16000..48000, nearest layer II bit rate
//   WMA    WMA v2 in ASF, SetWmaProfile(1..33) from the profile table in WmaProfiles.h
//   Ogg    Ogg Vorbis, SetOggFormat(rate, channels, nominal, min, max, quality): quality 0..1000 is
//          Vorbis quality / 100 and wins over the rates; min and max 0 = average bit rate only; a
//          min/nominal/max triple out of order is taken sorted
//   ACM    the WAV format of a sample file (SetAcmFormatFromFile); codecs this server cannot write
//          become 16-bit PCM at the sample's rate and channels
//   GSM    GSM 6.10 in WAV, always 8000 Hz mono
//   DSP    fixed: G.726 ADPCM 32 kbit/s (4 bits), 8000 Hz mono, in WAV
//   ADPCM  IMA ADPCM in WAV, SetAdpcmFormat(rate, channels)
//   VOX    headerless OKI ADPCM, 4 bits, mono, SetVoxFormat(rate)
//   G726   raw G.726 stream (big-endian packing), 8000 Hz mono, SetG726Format(rate, bits 2..5)
//   G723   raw G.726 stream at 3 bits (24 kbit/s) or 5 bits (40 kbit/s): the G.723 ADPCM rates, not G.723.1
//   G721   raw G.726 stream at 4 bits (32 kbit/s)
//   ULAW   mu-law in WAV; ALAW A-law in WAV; SetXxxFormat(rate, channels)
//   AIFC   SetAifcFormat(type, rate, channels, bits): 1 PCM (16-bit big-endian), 2 A-law, 3 mu-law,
//          4 GSM 6.10 (8000 Hz mono), 5 IMA ADPCM, 6 MS ADPCM, which AIFF-C cannot hold: written as IMA ADPCM
//   RAW    headerless 16-bit little-endian PCM, SetRawFormat(1, rate, channels, bits)
//   PCM    PCM WAV, SetPcmFormat(rate, channels, bits 8/16/24/32); ConvertToPCM, also the back-conversions

#include "media/EncodeTarget.h"
#include "media/TranscodeRunner.h"

#include <QObject>
#include <QString>

#include <memory>

namespace audioconvert {

// The MP3 settings object: its properties are assigned directly (see media::Mp3Options for their
// meaning). In VBR and ABR, Bitrate is the minimum bit rate and MaxVbrBitrate the maximum.
class Mp3SettingsObject : public media::Mp3Options {
public:
    // Presets 1..11: Phone, SW, AM, FM, Voice, Radio, Tape, HiFi, CD, Studio, R3Mix (table in the .cpp).
    // Any other index changes nothing.
    void ApplyPreset(int index);
};

class NCTAudioConvert3 : public QObject {
    Q_OBJECT
public:
    enum ErrorCode {
        ErrSourceMissing = 1,    // the source file does not exist
        ErrSourceUnreadable = 2, // not audio this server reads, or damaged before any audio
        ErrCannotWrite = 3,      // the output cannot be created, written or renamed
        ErrEncoder = 4,          // the target format cannot be encoded here
        ErrEmptyRange = 5,       // StartPercent at or past EndPercent
        ErrStalled = 6,          // the conversion stopped working and was ended before its output was complete
        ErrNoSpace = 7,          // the output did not fit on its disk
        ErrNoPermission = 8,     // the output's folder or file may not be written
    };

    explicit NCTAudioConvert3(QObject* parent = nullptr);
    ~NCTAudioConvert3() override; // stops a running conversion and waits for it

    // ---- Per-conversion values, read when a conversion starts ----
    double StartPercent = 0;
    double EndPercent = 100;
    media::TagValues OutputTags;
    Mp3SettingsObject Mp3Settings;

    // ---- Start-up values ----
    bool RunActive = false;
    int InitValue = 500;
    int InitMode = 2;

    // ---- Conversions ----
    void ConvertToMP3(const QString& source, const QString& destination);
    void ConvertToMP2(const QString& source, const QString& destination);
    void ConvertToWMA(const QString& source, const QString& destination);
    void ConvertToOgg(const QString& source, const QString& destination);
    void ConvertToACM(const QString& source, const QString& destination);
    void ConvertToGSM(const QString& source, const QString& destination);
    void ConvertToDSP(const QString& source, const QString& destination);
    void ConvertToADPCM(const QString& source, const QString& destination);
    void ConvertToVOX(const QString& source, const QString& destination);
    void ConvertToG726(const QString& source, const QString& destination);
    void ConvertToG723(const QString& source, const QString& destination);
    void ConvertToG721(const QString& source, const QString& destination);
    void ConvertToULAW(const QString& source, const QString& destination);
    void ConvertToALAW(const QString& source, const QString& destination);
    void ConvertToAIFC(const QString& source, const QString& destination);
    void ConvertToRAW(const QString& source, const QString& destination);
    void ConvertToPCM(const QString& source, const QString& destination);
    bool Stop();
    bool IsBusy() const { return m_runner.busy(); }
    qint64 WorkDone() const { return m_runner.framesDone(); }
    bool IsFinishing() const { return m_runner.finishing(); }

    // ---- Targets ----
    void SetMp3Format(int frequency, int kbps, int channels);
    void SetOggFormat(int frequency, int channels, int nominalKbps, int minKbps, int maxKbps, int quality);
    void SetWmaProfile(int profile);
    void SetAcmFormatFromFile(const QString& sampleWav);
    void SetAdpcmFormat(int frequency, int channels);
    void SetGsmFormat(int frequency);
    void SetVoxFormat(int frequency);
    void SetUlawFormat(int frequency, int channels);
    void SetAlawFormat(int frequency, int channels);
    void SetMp2Format(int frequency, int kbps, int channels);
    void SetG723Format(int frequency, int bits);
    void SetG726Format(int frequency, int bits);
    void SetAifcFormat(int type, int frequency, int channels, int bits);
    void SetRawFormat(int sampleType, int frequency, int channels, int bits);
    void SetG721Format(int frequency);
    void SetPcmFormat(int frequency, int channels, int bits);

    // ---- Descriptions of the current targets ----
    QString Mp3FormatText() const;
    QString OggFormatText() const;
    QString WmaFormatText() const; // empty when WMA cannot be written here
    QString AcmFormatText() const;
    QString AdpcmFormatText() const;
    QString GsmFormatText() const;
    QString DspFormatText() const;
    QString VoxFormatText() const;
    QString UlawFormatText() const;
    QString AlawFormatText() const;
    QString Mp2FormatText() const;
    QString G723FormatText() const;
    QString G726FormatText() const;
    QString AifcFormatText() const;
    QString RawFormatText() const;
    QString G721FormatText() const;
    QString PcmFormatText() const;

    void CopySettingsFrom(const NCTAudioConvert3& other);

    // ---- Conversions ahead ----
    // The pool the server's conversions are taken over from and planned into; null (the start value):
    // every conversion starts when it is asked for. The pool outlives the server's use of it.
    void SetAhead(media::TranscodeAhead* ahead) { m_runner.setAhead(ahead); }
    // Plans `convert` (one of the ConvertToXxx above) of source into destination, with the targets, tags,
    // part and block size as they are now, to run ahead on the pool; the same call later takes it over.
    // Nothing is planned without a pool, or for a start that would fail at once. `key` as
    // media::TranscodeAhead::plan.
    using Conversion = void (NCTAudioConvert3::*)(const QString& source, const QString& destination);
    void ConvertAhead(Conversion convert, const QString& source, const QString& destination, int key);

signals:
    void ConvertBlock(int Percent);
    void Error(int Code);

private:
    struct Targets;

    void start(const media::EncodeTarget& target, const QString& source, const QString& destination);
    void finished(const media::Status& status);

    std::unique_ptr<Targets> m_targets;
    media::TranscodeRunner m_runner;
    bool m_planning = false; // start() plans instead of starting
    int m_planKey = 0;
};

} // namespace audioconvert
