// Saving the sound or its selected area through the window's recorder, and the end of a save.
#include "editor/frmDialog2.h"

#include "app/SharedState.h"
#include "editor/EditorSave.h"
#include "editor/EditorState.h"
#include "editor/EditorTags.h"
#include "id3component/TagKeeping.h"
#include "recorder/ActiveSoundRecorder.h"
#include "wavplayer/NCTWavPlayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

#include <utility>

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
    const bool written = selection ? NCTWavPlayer1->SaveSelection(work) : NCTWavPlayer1->SaveFile(work);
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
    keepOldFile(target);
    const int started = StartSave(*ActiveSoundRecorder1, RouteSave(format, selection), target, work);
    if (started != 0) {
        finishSave(started);
        return;
    }
    startConversion(SavingCaption(format));
    Run.SourceFile = Run.WorkingFile = target;
}

void frmDialog2::keepOldFile(const QString& targetPath)
{
    if (!m_oldTags.isEmpty())
        QFile::remove(m_oldTags);
    m_oldTags.clear();
    // A save over the song the sound came from keeps what the tag dialog does not show (pictures, lyrics,
    // album artist, composer...); the copy also stands in for the song should the save fail.
    const QFileInfo target(targetPath);
    if (!target.isFile() || target.canonicalFilePath() != QFileInfo(Run.SourceFile).canonicalFilePath())
        return;
    const QString copy = QDir(workFolder()).filePath(QStringLiteral("OldTags.") + target.suffix());
    QFile::remove(copy);
    if (QFile::copy(targetPath, copy))
        m_oldTags = copy;
}

void frmDialog2::finishSave(int result)
{
    PanelLoad->hide();
    tmrImgLoad->stop();
    EditorSavePending = 0;
    unsetCursor();
    const QString oldTags = std::exchange(m_oldTags, QString());
    if (result != 0 && !oldTags.isEmpty()) {
        // the song as it was, rather than a half-written one
        QFile::remove(EditorSavedFile);
        QFile::rename(oldTags, EditorSavedFile);
    }
    if (!oldTags.isEmpty() && result == 0) {
        id3component::KeepOtherTags(oldTags, EditorSavedFile);
        QFile::remove(oldTags);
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
