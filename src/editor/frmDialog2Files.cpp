// Opening, new, close, paste from file, the end of a conversion, and the toolbar's Save and Convert.
#include "editor/frmDialog2.h"

#include "app/RunFolder.h"
#include "app/SharedState.h"
#include "commondialog/CommonDialog.h"
#include "editor/EditorState.h"
#include "editor/EditorTags.h"
#include "recorder/ActiveSoundRecorder.h"
#include "recorder/SoundLoad.h"
#include "tags/M4ATags.h"
#include "wavplayer/NCTWavPlayer.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <utility>

namespace editor {

namespace {

const char* const OpenFilter = "All sound formats (*.mp3;*.mp2;*.wav;*.ogg;*.aiff;*.wma;*.wmv;*.asx;*.asf;"
                               "*.m4a;*.mp4;*.flac;*.aac;*.ac3;*.wv;"
                               "*.it;*.xm;*.s3m;*.mod;*.mtm;*.mo3;*.cda)|"
                               "*.mp3;*.mp2;*.wav;*.ogg;*.aiff;*.wma;*.wmv;*.asx;*.asf;"
                               "*.m4a;*.mp4;*.flac;*.aac;*.ac3;*.wv;"
                               "*.it;*.xm;*.s3m;*.mod;*.mtm;*.mo3|"
                               "MP3 and MP2 sounds (*.mp3;*.mp2)|*.mp3;*.mp2|"
                               "AAC and MP4 sounds (*.aac;*.mp4)|*.aac;*.mp4|"
                               "WAV sounds (*.wav)|*.wav|"
                               "OGG Vorbis sounds (*.ogg)|*.ogg|"
                               "AIFF sounds (*.aiff)|*.aiff|"
                               "Windows Media sounds (*.wma;*.wmv;*.asx;*.asf)|*.wma;*.wmv;*.asx;*.asf|"
                               "AC3 sounds (*.ac3)|*.ac3|"
                               "ALAC sounds (*.m4a)|*.m4a|"
                               "FLAC sounds (*.flac)|*.flac|"
                               "WavPack sounds (*.wv)|*.wv|"
                               "MOD music (*.it;*.xm;*.s3m;*.mod;*.mtm;*.mo3)|*.it;*.xm;*.s3m;*.mod;*.mtm;*.mo3|";

const char* const SaveFilters[] = {"Wav Files (*.wav)|*.wav", "MP3 Files (*.mp3)|*.mp3", "WMA Files (*.wma)|*.wma",
                                   "AAC Files (*.aac)|*.aac", "M4A Files (*.m4a)|*.m4a", "MP4 Files (*.mp4)|*.mp4"};

} // namespace

// The editor's working files live in one private folder of the program's Temp folder, never beside the
// user's music; it goes when the program ends (after a crash, at the next start).
QString frmDialog2::workFolder()
{
    static std::unique_ptr<QTemporaryDir> folder;
    if (!folder || !folder->isValid())
        folder = std::make_unique<QTemporaryDir>(app::RunFolder() + QStringLiteral("/editor-XXXXXX"));
    return folder->isValid() ? folder->path() : app::RunFolder();
}

namespace {

// The folder part of a path with its trailing separator; empty when the path has none.
QString FolderOf(const QString& path)
{
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    return cut < 0 ? QString() : path.left(cut + 1);
}

} // namespace

QString frmDialog2::nextWorkFile(const QString& stem)
{
    // a fresh name per conversion: a late or failed one never hands over another's file
    return QDir(workFolder()).filePath(QStringLiteral("%1%2.wav").arg(stem).arg(++m_workCounter));
}

QString frmDialog2::ShowDialog(const QString& title, int mode)
{
    CommonDialog1->FileName.clear();
    CommonDialog1->InitDir = app::StartFolder;
    CommonDialog1->DialogTitle = title;
    if (mode == 0) {
        CommonDialog1->Filter = QString::fromLatin1(OpenFilter);
        CommonDialog1->FilterIndex = 0;
        CommonDialog1->ShowOpen();
        EditorSourceFolder = FolderOf(CommonDialog1->FileName);
    } else if (mode == 1 && EditorSaveKind >= 0 && EditorSaveKind <= 5) {
        CommonDialog1->Filter = QString::fromLatin1(SaveFilters[EditorSaveKind]);
        CommonDialog1->FilterIndex = 0;
        CommonDialog1->ShowSave();
    } else {
        return {};
    }
    return CommonDialog1->FileName;
}

void frmDialog2::OpenSourceFile()
{
    if (refusedWhileSaving() || !SaveChangesFirst())
        return;
    ClearID();
    const QString path = ShowDialog(QStringLiteral("Open"), 0);
    if (path.isEmpty()) {
        unsetCursor();
        return;
    }
    OpenPicked(path);
}

void frmDialog2::OpenPicked(const QString& path)
{
    if (refusedWhileSaving())
        return;
    NCTWavPlayer1->Close();
    dropOpen();
    setCursor(Qt::WaitCursor);
    ResetEditorStatus();
    const QString type = QFileInfo(path).suffix().toUpper();
    if (tags::IsMp4Type(type))
        GetM4AID3(path);
    else if (type == QLatin1String("WMA") || type == QLatin1String("WAV"))
        LoadTagsIntoEntry(path);
    else if (type == QLatin1String("MP3"))
        GetIDV2(path);
    if (EditorSourceFolder.isEmpty())
        EditorSourceFolder = FolderOf(path);
    GetCover();

    // a newer open or paste replaces the pending conversion
    EditorPastePending = 0;
    m_pendingOpen = path;
    m_pendingWork = nextWorkFile(QStringLiteral("TempN"));
    startConversion(QStringLiteral("Creating image"));
    ActiveSoundRecorder1->EncodeFormat = 1;
    // the pass that writes the working file also fills the wave control's blocks: nothing reads it back
    if (ActiveSoundRecorder1->ConvertFileKeepingSound(44100, 2, m_pendingWork, path) != 0)
        onConvertDone(-1);
    app::CurrentOutputFile = path;
}

void frmDialog2::NewFile()
{
    if (!SaveChangesFirst())
        return;
    NCTWavPlayer1->NewFile(44100, 2);
    dropOpen();
    UpdateStatusBar();
    setPasteFromFileEnabled(true);
}

void frmDialog2::CloseSound()
{
    if (!SaveChangesFirst())
        return;
    NCTWavPlayer1->Stop();
    NCTWavPlayer1->Close();
    dropOpen();
    ResetEditorStatus();
    app::CurrentOutputFile.clear();
    setWindowTitle(QStringLiteral("Audio Editor"));
    setPasteFromFileEnabled(false);
}

void frmDialog2::PasteFromFile()
{
    unsetCursor();
    if (refusedWhileSaving())
        return;
    const QString path = ShowDialog(QStringLiteral("Paste From File"), 0);
    if (path.isEmpty())
        return;
    PastePicked(path);
}

void frmDialog2::PastePicked(const QString& path)
{
    if (refusedWhileSaving())
        return;
    update();
    EditorPastePending = 1;
    setCursor(Qt::WaitCursor);
    startConversion(QStringLiteral("Creating image"));
    ActiveSoundRecorder1->EncodeFormat = 1;
    app::TempWavFile = nextWorkFile(QStringLiteral("TempPaste"));
    EditorPasteFile = app::TempWavFile;
    m_pendingOpen.clear();
    if (ActiveSoundRecorder1->ConvertFileKeepFormat(-1, app::TempWavFile, path) != 0)
        onConvertDone(-1);
}

void frmDialog2::startConversion(const QString& info)
{
    lblInfo->setText(info);
    PanelLoad->show();
    PanelLoad->raise();
    Run.LoadSeconds = 0;
    lblTime->setText(QStringLiteral("00:00"));
    tmrImgLoad->start();
}

void frmDialog2::onConvertDone(int result)
{
    if (m_busy) {
        // a command is changing the sound: this end waits for it
        QTimer::singleShot(ConvertDoneRetryMs, this, [this, result] { onConvertDone(result); });
        return;
    }
    setCursor(Qt::WaitCursor);
    PanelLoad->hide();
    tmrImgLoad->stop();
    if (EditorPastePending == 1) {
        EditorPastePending = 0;
        if (result == 0)
            NCTWavPlayer1->PasteFile(EditorPasteFile);
        QFile::remove(EditorPasteFile);
        UpdateStatusBar();
        return;
    }
    if (EditorSavePending == 1) {
        finishSave(result);
        return;
    }
    // the sound an open's conversion kept, taken whoever waits for it, so that none is held for nobody
    const std::shared_ptr<recorder::DecodedSound> kept = ActiveSoundRecorder1->TakeConvertedSound();
    if (m_pendingOpen.isEmpty()) {
        if (kept && m_pendingWork != Run.WorkingFile)
            QFile::remove(m_pendingWork); // the working file of an open that was dropped
        unsetCursor();
        return; // nothing asked for this conversion
    }
    const QString picked = std::exchange(m_pendingOpen, QString());
    setBusyCaption(QStringLiteral("Opening File..."));
    lblProgress->repaint();
    if (result != 0 || !kept) {
        NCTWavPlayer1->Close();
        app::CurrentOutputFile.clear();
        unsetCursor();
        message(QStringLiteral("Open"), QStringLiteral("File has incorrect header information and cannot be edited"));
        UpdateStatusBar();
        return;
    }
    // the sound the conversion wrote to the working file, in the blocks it was decoded into
    NCTWavPlayer1->SetSound(std::move(kept->sound), std::move(kept->peaks));
    if (!Run.WorkingFile.isEmpty() && Run.WorkingFile != m_pendingWork &&
        FolderOf(Run.WorkingFile) == FolderOf(m_pendingWork))
        QFile::remove(Run.WorkingFile); // the previous working file is superseded
    Run.WorkingFile = m_pendingWork;
    UpdateStatusBar();
    Run.SourceFile = picked;
    Run.SourceFolder = FolderOf(picked);
    if (Run.SourceFolder.isEmpty())
        Run.SourceFolder = picked;
    setPasteFromFileEnabled(true);
}

void frmDialog2::dropOpen()
{
    // a sound made, closed or picked after an open began replaces that open: its end never overwrites it
    m_pendingOpen.clear();
}

void frmDialog2::SaveWaveAs()
{
    if (EditorAskFormat == 1 && NCTWavPlayer1->ConvertFormatDialog() != 0)
        return;
    UpdateStatusBar();
    const QString path = AskSavePath ? AskSavePath(QStringLiteral("Save As")) : ShowDialog(QStringLiteral("Save As"), 1);
    if (path.isEmpty())
        return;
    update();
    setBusyCaption(QStringLiteral("Save..."));
    if (!NCTWavPlayer1->SaveFile(path)) {
        message(QStringLiteral("File Save"), QStringLiteral("The sound could not be written to ") +
                                                 QDir::toNativeSeparators(path) + QLatin1Char('.'));
        UpdateStatusBar();
        return;
    }
    NCTWavPlayer1->MarkSaved();
    Run.SourceFile = Run.WorkingFile = path;
    UpdateStatusBar();
}

void frmDialog2::ConvertFormat()
{
    if (NCTWavPlayer1->ConvertFormatDialog() == 0)
        UpdateStatusBar();
}

void frmDialog2::setPasteFromFileEnabled(bool enabled)
{
    mnuPasteFromFile->setEnabled(enabled);
}

} // namespace editor
