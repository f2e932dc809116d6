// The converter window's AAC, M4A and MP4 output: the recorder encodes each entry with the tag
// component's fields, and the run waits for its end event (WaitForEndConvert3) before the next entry.
#include "converter/AacEncoderOptions.h"
#include "converter/ConverterSettings.h"
#include "converter/ConverterState.h"
#include "converter/OutputFolders.h"
#include "converter/ServerRoutines.h"
#include "converter/TagCarryOver.h"
#include "converter/frmAACID.h"
#include "converter/frmDialog.h"

#include "app/AppFolder.h"
#include "app/SharedState.h"
#include "audioconvert/NCTAudioConvert3.h"
#include "filepick/SkinButton.h"
#include "id3component/ID3TagComponent.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"
#include "recorder/ActiveSoundRecorder.h"
#include "tags/GenreTable.h"
#include "tags/TagValues.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>

#include <utility>

namespace converter {

using player::OutputFolder;

namespace {

QString ProgramFile(const char* name)
{
    return app::ProgramFile(QLatin1String(name));
}

// Entry n of a list of album values for track n (the lists start at track 1); empty outside.
QString TrackValue(const QStringList& values, int track)
{
    return track >= 1 && track <= values.size() ? values.at(track - 1) : QString();
}

// The CD window's album answer as the tags of ripped track n.
void TakeAlbumTags(id3component::ID3TagComponent& tag, int n, const QString& serverTitle)
{
    tag.Album = app::AlbumTitle;
    const QString artist = TrackValue(app::AlbumTrackArtists, n);
    tag.Artist = artist.isEmpty() ? app::AlbumArtist : artist;
    tag.Comment = app::AlbumComment;
    tag.GenreIndex = app::AlbumGenreIndex;
    const QString title = TrackValue(app::AlbumTrackTitles, n);
    tag.Title = title.isEmpty() ? serverTitle : title;
    tag.Track = n;
    bool ok = false;
    const long year = app::AlbumYear.trimmed().toLong(&ok);
    if (ok)
        tag.Year = year;
}

// The cover for the encoder: the source's own (AAC.jpg), else in a CD run the CD window's exchange
// pictures; none when covers are off.
QString CoverPath()
{
    if (AACAddCover == 0)
        return {};
    for (const char* name : {"AAC.jpg", "NewPhoto.jpg", "CoverPhoto.jpg"}) {
        const QString path = ProgramFile(name);
        if (QFileInfo::exists(path))
            return path;
        if (ConvertingCD != 1)
            break;
    }
    return {};
}

QString GenreText(const id3component::ID3TagComponent& tag)
{
    if (!tag.Genre.isEmpty())
        return tag.Genre;
    return genres::GenreTableName(tag.GenreIndex);
}

QString AacExtension(OutputFormat format)
{
    return format == OutputFormat::AAC   ? QStringLiteral(".aac")
           : format == OutputFormat::M4A ? QStringLiteral(".m4a")
                                         : QStringLiteral(".mp4");
}

// Asked when the tags lack an album, a title or an artist, unless the setup turned the form off.
bool WantsTagForm(const id3component::ID3TagComponent& tag)
{
    const bool missing = tag.Album.isEmpty() || tag.Title.isEmpty() || tag.Artist.isEmpty();
    return missing && NoAACTagForm == 0;
}

// The encoder's options for the format, the MPEG-4 ones with the tag's fields and the cover.
AacEncoderOptions AacOptions(OutputFormat format, const id3component::ID3TagComponent& tag)
{
    AacEncoderOptions options;
    options.quality = AACQuality;
    options.bitRate = AACBitRate;
    options.frequency = AACFrequency;
    options.mpeg4 = format != OutputFormat::AAC;
    if (options.mpeg4) {
        options.coverPath = CoverPath();
        options.artist = tag.Artist;
        options.title = tag.Title;
        options.album = tag.Album;
        options.track = tag.Track;
        options.year = tag.Year;
        options.comment = tag.Comment;
        options.genre = GenreText(tag);
    }
    return options;
}

void SetUpEncoder(recorder::ActiveSoundRecorder& recorder, OutputFormat format, const AacEncoderOptions& options)
{
    recorder.EncodeFormat = 6;
    recorder.ExternalEncoderMode = 1;
    recorder.ExternalEncoderParams = AacParameterText(options);
    recorder.ExternalEncoderMp4 = format == OutputFormat::MP4;
}

} // namespace

void frmDialog::ConvertToAAC()
{
    startEncode(OutputFormat::AAC);
}

void frmDialog::ConvertToM4A()
{
    startEncode(OutputFormat::M4A);
}

void frmDialog::ConvertToMP4()
{
    startEncode(OutputFormat::MP4);
}

void frmDialog::startEncode(OutputFormat format)
{
    const bool mpeg4 = format != OutputFormat::AAC;
    id3component::ID3TagComponent& tag = id3component::TagComponent();
    if (mpeg4 && ConvertingCD == 1)
        TakeAlbumTags(tag, CurrentTrackNumber, AudioConvert1 ? AudioConvert1->OutputTags.Title : QString());
    if (flgConvert == 0)
        return;
    const QString extension = AacExtension(format);
    QString output = OutputFilePath(OutputFolder, FileString, extension, FileName, claimOf(LstPosn));
    CurrentOutputFile = output;
    ShowEvent(QStringLiteral("Start ConvertTo") + extension.mid(1).toUpper());
    ConvertSourceFile = FileName;
    ConvertTargetFile = output;
    if (mpeg4 && MirrorFolders == 1 && ConvertingCD == 0) {
        output = MirrorOutputPath(FileName, FileString, extension, claimOf(LstPosn));
        CurrentOutputFile = output;
        ConvertTargetFile = output;
    }

    if (mpeg4) {
        if (tag.Album.isEmpty())
            tag.LoadTags(FileName);
        // The form names the queue entry and starts from its own values.
        const QString entry = LstPosn >= 0 && LstPosn < lstFullFileName->count()
                                  ? lstFullFileName->item(LstPosn)->text()
                                  : FileName;
        if (WantsTagForm(tag))
            ShowTagEntryFor(this, entry);
    }
    const AacEncoderOptions options = AacOptions(format, tag);

    recorder::ActiveSoundRecorder* recorder = runRecorder();
    if (!recorder) {
        ErrorCode = recorder::ActiveSoundRecorder::ConvertEncoderFailed;
        WaitForEndConvert3();
        return;
    }
    SetUpEncoder(*recorder, format, options);
    // Cleared before the start, so that a completion however quick is never lost.
    app::RecorderDone = 0;
    ErrorCode = mpeg4 ? recorder->ConvertFile(AACFrequency, AACChannels, AACBits, output, FileName)
                      : recorder->ConvertFileKeepFormat(-1, output, FileName);
    WaitForEndConvert3();
}

void frmDialog::planEncode(OutputFormat format, const PlannedEntry& entry)
{
    recorder::ActiveSoundRecorder* recorder = runRecorder();
    if (!recorder)
        return;
    const bool mpeg4 = format != OutputFormat::AAC;
    // The tags the entry will have at its turn, read without touching what the current entry holds.
    id3component::ID3TagComponent tag = id3component::TagComponent();
    if (mpeg4 && ConvertingCD == 1)
        TakeAlbumTags(tag, entry.track, entry.outputTags.Title);
    else if (mpeg4)
        tag = Tags->PeekEntry(entry.source);
    if (mpeg4) {
        if (tag.Album.isEmpty())
            tag.LoadTags(entry.source);
        // The user's answer in the form makes its tags: that entry is encoded at its turn.
        if (WantsTagForm(tag))
            return;
    }
    const QString output =
        OutputFilePath(entry.folder, entry.fileString, AacExtension(format), entry.source, claimOf(entry.row));
    // The recorder's encoder values are everyone's: they are back as they were after the plan.
    const int encodeFormat = recorder->EncodeFormat;
    const int externalMode = recorder->ExternalEncoderMode;
    const QString externalParams = recorder->ExternalEncoderParams;
    const bool externalMp4 = recorder->ExternalEncoderMp4;
    SetUpEncoder(*recorder, format, AacOptions(format, tag));
    if (mpeg4)
        recorder->ConvertFileAhead(AACFrequency, AACChannels, AACBits, output, entry.source, entry.row);
    else
        recorder->ConvertFileKeepFormatAhead(output, entry.source, entry.row);
    recorder->EncodeFormat = encodeFormat;
    recorder->ExternalEncoderMode = externalMode;
    recorder->ExternalEncoderParams = externalParams;
    recorder->ExternalEncoderMp4 = externalMp4;
}

void frmDialog::WaitForEndConvert3()
{
    RestartItem = 0;
    ProgressConvert->resize(0, ProgressConvert->height());
    showBusy(true);
    m_state = RunState::Encoding;
    postRunStep();
}

// One pass of the encode's wait, run on every event that may end it.
void frmDialog::encodeStep()
{
    if (ErrorCode != 0) {
        failEncode(ErrorCode);
        return;
    }
    if (app::RecorderDone == 100 || AbortConversion == 1) {
        // An encode that reported its end with a failure, or left no audio behind, failed.
        if (AbortConversion != 1) {
            recorder::ActiveSoundRecorder* recorder = runRecorder();
            const int result = recorder ? recorder->ConvertResult() : 0;
            if (result != 0 || QFileInfo(ConvertTargetFile).size() <= 0) {
                failEncode(result != 0 ? result : recorder::ActiveSoundRecorder::ConvertEncoderFailed);
                return;
            }
            m_report.Converted();
        }
        showBusy(false);
        if (recorder::ActiveSoundRecorder* recorder = runRecorder())
            recorder->ConvertStop();
        finishEncode();
        return;
    }
    if (RestartItem == 1) {
        RestartItem = 0;
        --LstPosn; // the closing steps bring it back to the same entry
        finishEncode();
        return;
    }
    if (flgConvert == 0) {
        m_state = RunState::Idle;
        return;
    }
    showRunProgress(0);
}

void frmDialog::failEncode(int code)
{
    if (recorder::ActiveSoundRecorder* recorder = runRecorder())
        recorder->ConvertStop();
    showBusy(false);
    markEntryFailed(code, QStringLiteral("Error ") + (code >= 0 ? QStringLiteral(" ") : QString()) +
                              QString::number(code) + QStringLiteral(" - File cannot be converted"));
    finishEncode();
}

void frmDialog::finishEncode()
{
    m_state = RunState::Idle;
    QFile::remove(ProgramFile("Temp.wav"));
    if (!std::exchange(m_entryFailed, false) && ConvertingCD == 0 && QFileInfo(ConvertTargetFile).size() > 0)
        Tags->FinishM4A(ConvertTargetFile);
    setBars(100, 100);
    ++LstPosn;
    if (LstPosn < lstQueue->count()) {
        lstQueue->setCurrentRow(LstPosn);
        lblCurrentFileName->setText(lstQueue->item(LstPosn)->text());
        QFile::remove(ProgramFile("AAC.jpg"));
        UpdateID();
    }
    if (AudioConvert1)
        AudioConvert1->RunActive = true;
    advance();
}

} // namespace converter
