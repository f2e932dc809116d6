#pragma once
// The audio splitter and joiner "Audio Splitter / Joiner": one sound in its recorder's sound editor,
// shown as a waveform, played, selected and edited (this file pair and frmSplitterPlay.cpp); the stored
// splits, their export, the complete file, joining and silence (frmSplitterSplits.cpp,
// frmSplitterExport.cpp). The window builds its widgets in frmSplitterBuild.cpp.
//
// Its recorder works asynchronously: every command returns at once and the recorder's events (queued
// signals) drive the rest. GUI thread only.

#include "recorder/SoundEditor.h"
#include "splitter/SplitterImage.h"

#include <QDialog>
#include <QMessageBox>
#include <QStringList>

#include <functional>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTimer;
class QComboBox;
class QLineEdit;

namespace commondialog {
class CommonDialog;
}
namespace recorder {
class ActiveSoundRecorder;
}
namespace tagattr {
class ID3VX;
}

namespace splitter {

class frmSplitter : public QDialog {
    Q_OBJECT
public:
    // The start-up's wait between the recorder's set-up and the rest of the start-up (2000 ms), and the
    // yield inside the reload tick (0: the next turn of the event loop). Tests shorten the first.
    static int StartupDelayMs;

    explicit frmSplitter(QWidget* owner = nullptr);
    ~frmSplitter() override;

    // ---- Seams for tests: answers in place of the modal boxes and dialogs ----
    // A message box: returns the button pressed. Unset: a real box.
    std::function<QMessageBox::StandardButton(const QString& text, const QString& title,
                                              QMessageBox::StandardButtons buttons, QMessageBox::Icon icon)>
        MessageAnswer;
    // A modal dialog of the window (frmSilence, frmExport, frmExportFile): plays the user on it and returns
    // its result in place of exec(). Unset: exec().
    std::function<int(QDialog& dialog)> DialogAnswer;

    // ---- Window variables ----
    int m_nCurrDeviceIndex = 0;
    int m_nCurrChannelIndex = -1;
    int FormatsDelayDone = 0;
    int StartVolume = 100;
    int JoiningFile = 0;
    int PlaybackState = 0; // 0 stopped, 1 playing, 2 paused
    int VolumeDragging = 0;
    int VolumeGrabOffset = 0;
    int ProgressPosition = 0; // the progress picture's left edge between ticks
    // Kept from one opening of the window to the next within the program's run.
    static int PlayStartPos;
    static int SelStartMs;
    static int SelEndMs;
    static QString SoundBaseName;

    // The pause between two saved splits (2000 ms). Tests shorten it.
    static int ExportDelayMs;
    int ExportSplitIndex = 0;
    QString ExportBasePath;
    int CompleteFileMode = 0; // -1 while the save under way is Save Complete File's
    int DelayElapsed = 0;

    // ---- Public members ----
    static int ToMillisec(const QString& text);
    // The stored splits (frmSplitterSplits.cpp): show split n, show it for a save, write the panel's tag
    // fields back into split n, fill the genre box.
    void UpdateStoredInfo(int n);
    void ShowSplitInfo(int n);
    void StoreID(int n);
    void InitGenre();
    // The split the panel shows: the leading number of SplitNumber, 0 when empty.
    int ShownSplit() const;
    // Tags the file just saved and starts the next split after the pause, or ends the run.
    void DoNext();
    // The first split from `from` on that holds some of the loaded sound (0 for none); the ones before it
    // are noted as passed over.
    int nextSplitWithSound(int from);
    // The run's last message: where the splits went, and the splits passed over.
    QString runSummary(bool anySaved) const;

    // ---- Commands: File, Zoom (frmSplitter.cpp) ----
    void mnuFileLoad_Click();
    void mnuFileNew_Click();
    void mnuFileExit_Click();
    void mnuZoomIn_Click();
    void mnuZoomOut_Click();
    void mnuZoomToFullWaveform_Click();

    // ---- Stored splits (frmSplitterSplits.cpp) ----
    void cmdStore_Click();
    void btnDelete_Click();
    void cmdBack_Click();
    void cmdForward_Click();
    void btnShow_Click();

    // ---- Saves, Join and Insert silence (frmSplitterExport.cpp) ----
    void mnuFileExport_Click();
    void mnuSaveFile_Click();
    void mnuToolsAppendSound_Click();
    void mnuToolsInsertSilence_Click();
    void tmrDelay_Timer();
    void OnExportDone(int result);

    // ---- Transport, selection, Edit menu, volume knob (frmSplitterPlay.cpp) ----
    void btnPlay_Click();
    void BtnOffsetPlay_Click();
    void btnPause_Click();
    void btnBack_Click();
    void cmdSetGraphicStart_Click();
    void cmdSetGraphicEnd_Click();
    void mnuEditPasteInsert_Click();
    void mnuEditPasteMix_Click();
    void mnuEditDeleteSel_Click();
    void mnuEditReduceToSel_Click();
    void mnuEditSelectAll_Click();
    void mnuEditRemoveSel_Click();
    void btnVolume_MouseDown(int cursorX);
    void btnVolume_MouseMove(int cursorX);
    void btnVolume_MouseUp();

    // ---- Timers ----
    void TimerMenuEnabler_Timer();
    void TimerReload_Timer();
    void TimerDisplayWaveform_Timer();
    void tmrLoading_Timer();
    void tmrPlaying_Timer();

    // ---- Recorder events ----
    void OnLoadStarted();
    void OnLoadProgress(int percent);
    void OnConvertDone(int result);
    void OnEditStarted();
    void OnEditDone(int first, int result);
    void OnRecordingStopped(int reason);
    void OnAnalysisStarted();
    void OnAnalysisProgress(int percent);
    void OnAnalysisDone();
    void OnRangeChanged(int startMs, int endMs);
    void OnDurationChanged(int ms);
    void OnPlaybackStarted();
    void OnPlaybackPaused();
    void OnPlaybackStopped();
    void OnSelectionChanged(int flag, int startMs, int endMs);

    // ---- Controls ----
    recorder::ActiveSoundRecorder* ActiveSoundRecorder1 = nullptr;
    commondialog::CommonDialog* dlgCommonDialog = nullptr;
    tagattr::ID3VX* cTags = nullptr;

    QMenu* mnuFile = nullptr;
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileLoad = nullptr;
    QAction* mnuFileExport = nullptr;
    QAction* mnuSaveFile = nullptr;
    QAction* mnuFileExit = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuEditCut = nullptr;
    QAction* mnuEditCopy = nullptr;
    QAction* mnuEditPaste = nullptr;
    QAction* mnuEditPasteInsert = nullptr;
    QAction* mnuEditPasteMix = nullptr;
    QAction* mnuEditBar0 = nullptr;
    QAction* mnuEditDeleteSel = nullptr;
    QAction* mnuEditReduceToSel = nullptr;
    QAction* mnuEditSelectAll = nullptr;
    QAction* mnuEditRemoveSel = nullptr;
    QMenu* mnuTools = nullptr;
    QAction* mnuToolsInsertSilence = nullptr;
    QAction* mnuToolsAppendSound = nullptr;
    QMenu* mnuZoom = nullptr;
    QAction* mnuZoomToFullWaveform = nullptr;
    QAction* mnuZoomIn = nullptr;
    QAction* mnuZoomOut = nullptr;

    QWidget* Picture1 = nullptr; // the waveform's place
    QFrame* PanelPlay = nullptr;
    SplitterImage* btnBack = nullptr;
    SplitterImage* btnPlay = nullptr;
    SplitterImage* BtnOffsetPlay = nullptr;
    SplitterImage* btnPause = nullptr;
    SplitterImage* PanelVolume = nullptr;
    SplitterImage* btnVolume = nullptr;
    QWidget* PicSpec = nullptr;
    QLabel* lblS = nullptr;
    QLabel* lblStatus = nullptr;
    QFrame* Shape1 = nullptr;
    QFrame* Shape2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    SplitterImage* imgProg = nullptr;
    QFrame* SSPanel2 = nullptr;
    QFrame* SSPanel1 = nullptr;
    QLabel* LabelTotalDuration = nullptr;
    QLabel* lblPlayPos = nullptr;
    QLabel* LabelSelectionBegin = nullptr;
    QLabel* LabelSelectionEnd = nullptr;
    QLabel* LabelSelectionDuration = nullptr;
    SplitterImage* cmdSetGraphicStart = nullptr;
    SplitterImage* cmdSetGraphicEnd = nullptr;
    SplitterImage* cmdStore = nullptr;
    QLabel* SplitNumber = nullptr;
    SplitterImage* cmdBack = nullptr;
    SplitterImage* cmdForward = nullptr;
    SplitterImage* btnDelete = nullptr;
    SplitterImage* btnShow = nullptr;
    QLineEdit* txtSTitle = nullptr;
    QLineEdit* txtSAlbum = nullptr;
    QLineEdit* txtSTrack = nullptr;
    QLineEdit* txtSArtist = nullptr;
    QComboBox* cboGenre = nullptr; // element 1 of the design's control array
    QLabel* lblStoredStart = nullptr;
    QLabel* lblStoredEnd = nullptr;
    QLabel* lblStoredDuration = nullptr;

    QTimer* tmrFormatsDelay = nullptr;
    QTimer* TimerMenuEnabler = nullptr;
    QTimer* TimerReload = nullptr;
    QTimer* TimerDisplayWaveform = nullptr;
    QTimer* tmrLoading = nullptr;
    QTimer* tmrPlaying = nullptr;
    QTimer* tmrDelay = nullptr;

    // The sound-file filter of Load and Join.
    static QString SoundFileFilter();

    // The close: the playback volume back to its start-up value, then every other loaded window unloaded.
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

public:

private:
    // Pastes the clipboard's sound in load mode 3 (insert) or 2 (mix).
    void pasteClipboard(int loadMode);
    void unloadWindow();
    void buildWindow();
    void buildStoredSplits();
    // Saves: a second save is refused while one runs; the folder and format dialogs; the export of a range
    // to ExportBasePath with the format's extension; the end of a run, and its stop when the window closes.
    bool refuseWhileSaving();
    bool chooseFolder();
    bool chooseFormat();
    QString exportPath() const;
    void startExport(int startMs, int endMs);
    void endExportRun();
    void stopExportRun();
    void TagExportedFile(const QString& title, const QString& album, const QString& artist, const QString& track,
                         const QString& genre);
    void buildMenus();
    void connectCommands();
    void connectRecorder();
    // The start-up after its wait (steps 4 to 11).
    void finishStartup();
    void resetTimeLabels();
    void startProgress();
    void stopProgress();
    void setBusy(bool busy);
    void setStatus(const QString& text);
    // Asks the recorder to load (or, with JoiningFile -1, append) a file; its events go on from there.
    void convertIntoEditor(const QString& path);
    // The status line, pointer, animation and bar back to rest after a load that ended without a sound.
    void endLoadIndication();
    // Empties the editor, ending a load under way.
    void closeSound();
    QMessageBox::StandardButton message(const QString& text, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        const QString& title = {}, QMessageBox::Icon icon = QMessageBox::NoIcon);
    int runDialog(QDialog& dialog);

    bool m_closed = false;
    bool m_exportRunning = false;
    QStringList m_passedOver; // splits of this Save Splits run that held none of the sound, as the user knows them
    QString m_loadingPath;
    bool m_loading = false; // from the start of a load to its ConvertDone
};

// Shows the splitter modally over `owner` (the player window), with the hourglass on the owner meanwhile.
void ShowSplitter(QWidget* owner);

} // namespace splitter
