// Saving the sound or its selected area through the window's recorder, and the end of a save.
#include "editor/frmDialog2.h"

#include "app/SharedState.h"
#include "editor/EditorSave.h"
#include "editor/EditorState.h"
#include "editor/EditorTags.h"
#include "id3component/TagKeeping.h"
#include "recorder/ActiveSoundRecorder.h"
#include "tags/SafeRewrite.h"
#include "wavplayer/NCTWavPlayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

namespace editor {

bool frmDialog2::refusedWhileSaving()
{
    if (EditorSavePending != 1)
        return false;
    // the encoder still reads the working file, and its end would be taken for another command's
    message(QStringLiteral("Save"),
            QStringLiteral("A file is still being saved as ") + QDir::toNativeSeparators(EditorSavedFile) +
                QStringLiteral(". Try again when it is finished."));
    return true;
}

void frmDialog2::showTagEntry()
{
    if (ShowTagEntry)
        ShowTagEntry(this);
}

void frmDialog2::SaveSound(int format, bool selection)
{
    if (refusedWhileSaving())
        return;
    // the selection saves of WMA, AAC and M4A leave the empty sound to the selection check
    const bool checkSound = !selection || format == SaveMP3 || format == SaveWAV || format == SaveMP4;
    if (checkSound && NCTWavPlayer1->SampleCount() == 0) {
        message(QStringLiteral("Save"), QStringLiteral("No file to save"));
        return;
    }
    if (selection && !NCTWavPlayer1->SelectionActive()) {
        message(QStringLiteral("Save Selected"), NoAreaText(format));
        return;
    }
    EditorSaveKind = format;
    setCursor(Qt::WaitCursor);
    startConversion(QStringLiteral("Finalising image"));
    const QString work = QDir(workFolder()).filePath(QStringLiteral("TempEd.wav"));
    QFile::remove(work); // a failed write must not leave an earlier save's sound to encode
    // the encoder reads it back at once, and the user's file it makes is the one synced to disk
    const auto copy = wavplayer::NCTWavPlayer::FileUse::WorkingCopy;
    const bool written = selection ? NCTWavPlayer1->SaveSelection(work, copy) : NCTWavPlayer1->SaveFile(work, copy);
    PanelLoad->hide();
    tmrImgLoad->stop();
    unsetCursor();
    if (!written) {
        message(QStringLiteral("File Save"), QStringLiteral("The sound could not be written to ") +
                                                 QDir::toNativeSeparators(work) + QLatin1Char('.'));
        return;
    }
    const QString target = AskSavePath ? AskSavePath(QStringLiteral("Save As")) : ShowDialog(QStringLiteral("Save As"), 1);
    if (target.isEmpty())
        return;
    update();
    if (format != SaveWAV && format != SaveAAC)
        showTagEntry();
    setCursor(Qt::WaitCursor);
    // the save's conversion replaces an open or paste still converting
    EditorPastePending = 0;
    m_pendingOpen.clear();
    EditorSavePending = 1;
    EditorSavedFile = target;
    m_savingWhole = !selection;
    const QString destination = saveDestination(target);
    m_stagedSave = destination != target ? destination : QString();
    const int started = StartSave(*ActiveSoundRecorder1, RouteSave(format, selection), destination, work);
    if (started != 0) {
        finishSave(started);
        return;
    }
    startConversion(SavingCaption(format));
    Run.SourceFile = Run.WorkingFile = target;
}

QString frmDialog2::saveDestination(const QString& targetPath)
{
    // A save over the song the sound came from keeps what the tag dialog does not show (pictures, lyrics,
    // album artist, composer...). The song is not touched while the sound encodes: a failed or cut-off
    // save leaves it as it was, and the new file has the carried tags before it takes the song's place.
    const QFileInfo target(targetPath);
    if (!target.isFile() || target.canonicalFilePath() != QFileInfo(Run.SourceFile).canonicalFilePath())
        return targetPath;
    const QString staged = QDir(workFolder()).filePath(QStringLiteral("Saved.") + target.suffix());
    QFile::remove(staged);
    return staged;
}

bool frmDialog2::replaceSong(const QString& staged, const QString& song)
{
    saferewrite::Rewrite rewrite(song); // before anything reads the song
    // a new sound without the song's other tags must not take its place
    if (!id3component::KeepOtherTags(song, staged))
        return false;
    QFile bytes(staged);
    if (!bytes.open(QIODevice::ReadOnly))
        return false;
    const bool replaced = rewrite.Replace(
        [&bytes](QFileDevice& out) { return saferewrite::CopyRange(bytes, 0, bytes.size(), out); }, SaveStepFails);
    // new sound, so a new modification time (the rewrite keeps the song's own, as a tag write should)
    if (replaced)
        ::utimensat(AT_FDCWD, QFile::encodeName(song).constData(), nullptr, 0);
    return replaced;
}

void frmDialog2::finishSave(int result)
{
    PanelLoad->hide();
    tmrImgLoad->stop();
    EditorSavePending = 0;
    unsetCursor();
    const QString staged = std::exchange(m_stagedSave, QString());
    if (!staged.isEmpty()) {
        if (result == 0 && !replaceSong(staged, EditorSavedFile))
            result = recorder::ActiveSoundRecorder::ConvertCannotWrite;
        QFile::remove(staged);
    }
    if (result != 0) {
        message(QStringLiteral("File Save"),
                QStringLiteral("The file could not be saved: ") + QDir::toNativeSeparators(EditorSavedFile));
        return;
    }
    if (m_savingWhole)
        NCTWavPlayer1->MarkSaved();
    message(QStringLiteral("File Save"), QStringLiteral("File Saved as ") + EditorSavedFile);
    const QString ending = EditorSavedFile.right(3).toUpper();
    if (ending == QLatin1String("MP3"))
        SaveIDV2(EditorSavedFile);
    else if (ending == QLatin1String("WMA"))
        SaveWMATag(EditorSavedFile);
}

} // namespace editor
