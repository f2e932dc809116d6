// The splitter's saves: Save Splits as a run over the stored splits driven by the recorder's ExportDone,
// with a pause between two files; Save Complete File; the tags of each saved file; Join and Insert
// silence.

#include "splitter/frmSplitter.h"

#include "app/AppFolder.h"
#include "app/CdText.h"
#include "app/RuntimeText.h"
#include "commondialog/CommonDialog.h"
#include "id3component/ID3TagComponent.h"
#include "player/state/PlayerState.h"
#include "recorder/ActiveSoundRecorder.h"
#include "splitter/SplitterHooks.h"
#include "splitter/SplitterState.h"
#include "splitter/frmExport.h"
#include "splitter/frmExportFile.h"
#include "splitter/frmSilence.h"
#include "tagattr/ID3VX.h"
#include "tags/GenreTable.h"

#include <QDate>
#include <QDir>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace splitter {

int frmSplitter::ExportDelayMs = 2000;

namespace {

const QString SaveSplitsTitle = QStringLiteral("Save Splits");

// The name a title gives its file, blanks as typed: every export extension (".MP3", ".WAV", ".WMA") takes four
// bytes of it.
QString ExportFileName(const QString& title)
{
    return app::SafeFileName(title, QStringLiteral("Track"), QStringLiteral(".MP3"), app::NameBlanks::AsTyped);
}

// The saved file of a title in the output folder, without its extension.
QString ExportBase(const QString& title)
{
    return app::SafeChildPath(player::OutputFolder, ExportFileName(title));
}

} // namespace

bool frmSplitter::refuseWhileSaving()
{
    if (!m_exportRunning)
        return false;
    message(QStringLiteral("Files are being saved: wait until the saving has ended."));
    return true;
}

bool frmSplitter::chooseFolder()
{
    if (ShowFolderDialog)
        ShowFolderDialog(this);
    if (!player::OutputFolder.isEmpty())
        return true;
    message(QStringLiteral("Choose a folder for the saved files: no output folder is set."), QMessageBox::Ok,
            SaveSplitsTitle, QMessageBox::Warning);
    return false;
}

bool frmSplitter::chooseFormat()
{
    ExportCancelled = 0;
    frmExport dialog(this);
    runDialog(dialog);
    return ExportCancelled != -1;
}

QString frmSplitter::exportPath() const
{
    return ExportBasePath + ExportExtension(ExportFormatName);
}

void frmSplitter::startExport(int startMs, int endMs)
{
    ActiveSoundRecorder1->ExportFormat = ExportFormatCode(ExportFormatName);
    int rate = ExportSampleRate;
    m_exportRunning = true;
    ActiveSoundRecorder1->Editor.ExportRange(rate, ExportChannelsBits[0], ExportChannelsBits[1], startMs, endMs,
                                             exportPath());
}

void frmSplitter::endExportRun()
{
    m_exportRunning = false;
    tmrDelay->stop();
    setBusy(false);
    stopProgress();
}

void frmSplitter::stopExportRun()
{
    if (!m_exportRunning)
        return;
    ActiveSoundRecorder1->Editor.StopExport();
    endExportRun();
}

// ---- Save Splits ----

void frmSplitter::mnuFileExport_Click()
{
    if (refuseWhileSaving())
        return;
    const int shown = ShownSplit();
    StoreID(shown);
    UpdateStoredInfo(shown);
    if (StoredSplitCount == 0) {
        message(QStringLiteral("There are no stored splits to save."), QMessageBox::Ok, SaveSplitsTitle,
                QMessageBox::Warning);
        return;
    }
    // Each title names a file in the output folder: it must be there and be its own.
    QStringList seen;
    for (int i = 1; i <= StoredSplitCount; ++i) {
        const QString& title = SplitTitles[static_cast<size_t>(i)];
        if (title.isEmpty()) {
            message(QStringLiteral("Ensure all stored splits have titles, these are used to name the files."),
                    QMessageBox::Ok, SaveSplitsTitle, QMessageBox::Warning);
            return;
        }
        // Titles that differ only in what a file name cannot keep would name the same file.
        if (seen.contains(ExportFileName(title), Qt::CaseInsensitive)) {
            message(QStringLiteral("Two stored splits have the title \"%1\": each needs its own, as it names the file.")
                        .arg(title),
                    QMessageBox::Ok, SaveSplitsTitle, QMessageBox::Warning);
            return;
        }
        seen << ExportFileName(title);
    }
    if (!chooseFolder() || !chooseFormat())
        return;
    CompleteFileMode = 0;
    m_passedOver.clear();
    const int first = nextSplitWithSound(1);
    if (first == 0) {
        message(runSummary(false));
        return;
    }
    const QString number = QString::number(first);
    setStatus(QStringLiteral("Saving Split ") + number);
    ShowSplitInfo(first);
    setBusy(true);
    startProgress();
    ExportBasePath = ExportBase(SplitTitles[static_cast<size_t>(first)]);
    ExportSplitIndex = first;
    const int start = ToMillisec(SplitStartTexts[static_cast<size_t>(first)]);
    const int end = ToMillisec(SplitEndTexts[static_cast<size_t>(first)]);
    ActiveSoundRecorder1->Waveform.SetSelection(1, start, end);
    startExport(start, end);
}

int frmSplitter::nextSplitWithSound(int from)
{
    // The store outlives the sound its splits were taken from: a split may lie past the end of this one, or
    // have no length. Such a split is passed over, and the run's last message names it.
    for (int i = std::max(from, 1); i <= std::min(StoredSplitCount, MaxStoredSplits); ++i) {
        const QString& start = SplitStartTexts[static_cast<size_t>(i)];
        const QString& end = SplitEndTexts[static_cast<size_t>(i)];
        if (ToMillisec(start) < ActiveSoundRecorder1->Editor.Duration() && ToMillisec(end) > ToMillisec(start))
            return i;
        m_passedOver << QStringLiteral("\"%1\" (%2 to %3)").arg(SplitTitles[static_cast<size_t>(i)], start, end);
    }
    return 0;
}

QString frmSplitter::runSummary(bool anySaved) const
{
    const QString folder = QDir::toNativeSeparators(player::OutputFolder);
    if (m_passedOver.isEmpty())
        return QStringLiteral("Splits saved in ") + folder;
    const QString passedOver =
        QStringLiteral("These stored splits hold none of the loaded sound, which lasts %1, and were not saved: %2.")
            .arg(ActiveSoundRecorder1->Editor.DurationText(1, 1), m_passedOver.join(QStringLiteral(", ")));
    return anySaved ? QStringLiteral("Splits saved in ") + folder + QStringLiteral("\n\n") + passedOver
                    : QStringLiteral("No split was saved. ") + passedOver;
}

void frmSplitter::OnExportDone(int result)
{
    if (!m_exportRunning)
        return;
    if (result != 0) {
        // A file that could not be written ends the run, and the user learns which one.
        const QString failed = exportPath();
        endExportRun();
        message(QStringLiteral("Cannot save file ") + QDir::toNativeSeparators(failed));
        return;
    }
    if (CompleteFileMode == 0) {
        DoNext();
        return;
    }
    TagExportedFile(CompleteFileTitle, CompleteFileAlbum, CompleteFileArtist, CompleteFileTrack, CompleteFileGenre);
    endExportRun();
    message(QStringLiteral("File saved in ") + QDir::toNativeSeparators(player::OutputFolder));
}

void frmSplitter::DoNext()
{
    const auto at = [](const SplitTexts& texts, int i) { return texts[static_cast<size_t>(std::clamp(i, 0, MaxStoredSplits))]; };
    int i = ExportSplitIndex;
    TagExportedFile(at(SplitTitles, i), at(SplitAlbums, i), at(SplitArtists, i), at(SplitTracks, i), at(SplitGenres, i));
    i = nextSplitWithSound(i + 1);
    if (i == 0) {
        endExportRun();
        message(runSummary(true));
        return;
    }
    ExportSplitIndex = i;
    ExportBasePath = ExportBase(at(SplitTitles, i));
    ActiveSoundRecorder1->Waveform.SetSelection(1, ToMillisec(at(SplitStartTexts, i)), ToMillisec(at(SplitEndTexts, i)));
    // The pause between two files is the timer; its tick starts the next export.
    DelayElapsed = 0;
    tmrDelay->start(ExportDelayMs);
}

void frmSplitter::tmrDelay_Timer()
{
    tmrDelay->stop();
    DelayElapsed = -1;
    if (!m_exportRunning)
        return;
    const int i = std::clamp(ExportSplitIndex, 1, MaxStoredSplits);
    setStatus(QStringLiteral("Saving Split ") + QString::number(i));
    ShowSplitInfo(i);
    setBusy(true);
    startExport(ToMillisec(SplitStartTexts[static_cast<size_t>(i)]), ToMillisec(SplitEndTexts[static_cast<size_t>(i)]));
}

void frmSplitter::TagExportedFile(const QString& title, const QString& album, const QString& artist,
                                  const QString& track, const QString& genre)
{
    const QString path = exportPath();
    const int year = QDate::currentDate().year();
    if (ExportFormatName == QLatin1String("MP3") || ExportFormatName == QLatin1String("WAV")) {
        id3component::ID3TagComponent& tag = id3component::TagComponent();
        tag.Album = album;
        tag.Artist = artist;
        tag.Title = title;
        tag.Track = static_cast<qint16>(std::clamp<qint64>(app::RoundHalfEven(app::Val(track)), -32768, 32767));
        tag.Year = year;
        tag.Genre = genre;
        tag.GenreIndex = genre.isEmpty() ? id3component::ID3TagComponent::NoGenre
                                         : static_cast<qint16>(genres::GetGenreNumber(genre));
        tag.SaveTags(path);
        tag.SaveTags(QString());
    } else if (ExportFormatName == QLatin1String("WMA")) {
        const struct {
            const char* name;
            QString value;
        } attributes[] = {{"WM/AlbumTitle", album}, {"Author", artist}, {"WM/Genre", genre}, {"Title", title},
                          {"WM/Year", QString::number(year)}};
        for (const auto& a : attributes)
            cTags->AddAttribute(path, 0, QLatin1String(a.name), 1, a.value, 0);
    }
}

// ---- Save Complete File ----

void frmSplitter::mnuSaveFile_Click()
{
    if (refuseWhileSaving() || !chooseFolder() || !chooseFormat())
        return;
    frmExportFile info(this);
    runDialog(info);
    // A title that is no name of a file in the folder ("../x") saves nothing, as one missing does.
    if (CompleteFileTitle.isEmpty() || app::SafeChildPath(player::OutputFolder, CompleteFileTitle).isEmpty())
        return;
    const QString base = ExportBase(CompleteFileTitle);
    setStatus(QStringLiteral("Saving File"));
    ShowSplitInfo(1);
    setBusy(true);
    startProgress();
    CompleteFileMode = -1;
    ExportBasePath = base;
    startExport(0, -1);
}

// ---- Join and Insert silence ----

void frmSplitter::mnuToolsAppendSound_Click()
{
    dlgCommonDialog->DialogTitle = QStringLiteral("Load a sound file");
    dlgCommonDialog->Filter = SoundFileFilter();
    dlgCommonDialog->FileName.clear();
    dlgCommonDialog->ShowOpen();
    const QString path = dlgCommonDialog->FileName;
    if (path.isEmpty())
        return;
    JoiningFile = -1;
    convertIntoEditor(path);
}

void frmSplitter::mnuToolsInsertSilence_Click()
{
    frmSilence dialog(this);
    runDialog(dialog);
    if (dialog.TooLong)
        message(QStringLiteral("The silence can last at most one hour (%1 ms).").arg(frmSilence::MaxSilenceMs));
    if (dialog.m_nSilenceLengthInMs == -1)
        return;
    int flag = 0;
    int start = 0;
    int end = 0;
    ActiveSoundRecorder1->Waveform.GetSelection(flag, start, end);
    ActiveSoundRecorder1->Waveform.SetSelection(0, 0, 0);
    if (flag == 1)
        ActiveSoundRecorder1->Editor.InsertSilence(start, dialog.m_nSilenceLengthInMs);
}

} // namespace splitter
