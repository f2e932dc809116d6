#pragma once
// The audio editor window: one sound in the wave editor control, converted from any sound file through
// the window's own recorder, played, edited and measured. Modal over the player. GUI thread.

#include <QDialog>
#include <QString>

#include <functional>

class QAction;
class QCheckBox;
class QColor;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolBar;
class QWidget;

namespace commondialog {
class CommonDialog;
}
namespace mixer {
class BWMixer;
}
namespace recorder {
class ActiveSoundRecorder;
}
namespace saferewrite {
enum class Step;
}
namespace slider {
class Slider;
}
namespace wavplayer {
class NCTWavPlayer;
}

namespace editor {

class frmAACSetup;
class frmMP3Setup;
class frmWAVSetup;
class frmWMASetup;

class frmDialog2 : public QDialog {
    Q_OBJECT
public:
    // What the window object keeps from one showing to the next; the load sets FormatsReady, Paused and
    // (from the settings file) SourceFolder anew.
    struct WindowState {
        QString WorkingFile; // the sound now in the wave control: the working file, or the file last saved
        QString SourceFile;  // the path last picked in the open dialog or last saved to
        QString SourceFolder;
        bool Paused = false;
        long long PunchIn = 0;
        long long PunchOut = 0;
        int PunchArmed = 0;
        bool FormatsReady = false;
        int LoadFrame = 0;
        float LoadSeconds = 0;
    };
    // The load's wait for the recorder's format list (tests shorten it).
    static int FormatsDelayMs;

    // `playerRecorder` answers the WMA dialog's questions; the window's own recorder when null. `state`
    // outlives the window (the player's one editor state); the window keeps its own when null.
    explicit frmDialog2(QWidget* parent = nullptr, recorder::ActiveSoundRecorder* playerRecorder = nullptr,
                        WindowState* state = nullptr);
    ~frmDialog2() override;

    // ---- Controls (objectName = design name) ----
    wavplayer::NCTWavPlayer* NCTWavPlayer1 = nullptr;
    recorder::ActiveSoundRecorder* ActiveSoundRecorder1 = nullptr;
    mixer::BWMixer* Mixer = nullptr;
    commondialog::CommonDialog* CommonDialog1 = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanels[5] = {};
    QLabel* lblProgress = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* cmdToStart = nullptr;
    QPushButton* cmdPlay = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdPause = nullptr;
    QLabel* lblPosn = nullptr;
    QLabel* LED = nullptr;
    QPushButton* cmdPunchInOut = nullptr;
    QLabel* lblStart = nullptr;
    QLabel* lblEnd = nullptr;
    QPushButton* cmdSelect = nullptr;
    QLabel* imgStopPlayToSelect = nullptr;
    slider::Slider* SlAmpInc = nullptr;
    slider::Slider* SlAmpDec = nullptr;
    slider::Slider* SlNormalize = nullptr;
    slider::Slider* SlEchoDelay = nullptr;
    slider::Slider* SlEchoAmp = nullptr;
    slider::Slider* SlStretch = nullptr;
    slider::Slider* SlFadeStart = nullptr;
    slider::Slider* slFadeEnd = nullptr;
    slider::Slider* Volume = nullptr;
    slider::Slider* Gain = nullptr;
    QProgressBar* VUGain = nullptr;
    QProgressBar* VUVolume = nullptr;
    QCheckBox* Check6 = nullptr;
    QWidget* PanelLoad = nullptr;
    QLabel* lblInfo = nullptr;
    QLabel* imgLoadAni = nullptr;
    QLabel* lblTime = nullptr;
    QTimer* tmrFormatsDelay = nullptr;
    QTimer* tmrImgLoad = nullptr;
    QTimer* tmrPlayTime = nullptr;
    QAction* mnuPasteFromFile = nullptr;
    QAction* mnuIDInfo = nullptr;
    QMenu* mnuEncoding = nullptr;
    // The encoder dialogs: hidden between showings, deleted with the window.
    frmMP3Setup* MP3Setup = nullptr;
    frmWAVSetup* WAVSetup = nullptr;
    frmWMASetup* WMASetup = nullptr;
    frmAACSetup* AACSetup = nullptr;

    // ---- Window state ----
    WindowState& Run;
    // The audio editor's help page, opened by F1 while the window shows.
    QString HelpFile;

    // ---- Files ----
    void OpenSourceFile();
    void NewFile();
    void CloseSound();
    void PasteFromFile();
    void SaveWaveAs();
    void ConvertFormat();
    // Asks "Save changes?" when the sound changed since it was opened or saved; Yes saves it first. False
    // when the user cancelled, or the save did not happen: the caller then leaves the sound as it is.
    bool SaveChangesFirst();
    // The open-and-save dialog: mode 0 opens a sound file, 1 saves as EditorSaveKind. "" = cancelled.
    QString ShowDialog(const QString& title, int mode);
    // Starts converting `path` into a fresh working file; the end of the conversion loads it.
    void OpenPicked(const QString& path);
    void PastePicked(const QString& path);

    // ---- Settings and saving ----
    // The input-format lists of the MP3, WAV and WMA dialogs from the recorder's formats.
    void InitMP3EncoderOptions();
    void InitWMAEncoder();
    // AEConfig.dat in the program folder: read at load, written first at close.
    void LoadConfig();
    void SaveConfig();
    static QString ConfigPath();
    // The whole sound (selection false) or the selected area as format (EditorSaveKind's values).
    void SaveSound(int format, bool selection);
    void SaveSelectedAsWAV() { SaveSound(0, true); }
    void SaveSelectedAsMP3() { SaveSound(1, true); }
    void SaveSelectedasWMA() { SaveSound(2, true); }
    void SaveSelectedasAAC() { SaveSound(3, true); }
    void SaveSelectedasM4A() { SaveSound(4, true); }
    void SaveSelectedasMP4() { SaveSound(5, true); }
    // The save's output file is taken as the dialog's answer when set (tests); "" = cancelled.
    std::function<QString(const QString& title)> AskSavePath;

    // ---- Transport ----
    void PlaySound();
    void PauseSound();
    void StopSound();
    void PlayClicked();
    void PauseClicked();
    void StopClicked();
    void RewindClicked();
    void PunchClicked();
    void SelectClicked();

    // ---- Commands (toolbar keys) ----
    void RunToolbarKey(const QString& key);
    void EditUndo();
    void EditRedo();
    void EditCut();
    void EditCopy();
    void EditPaste();
    void EditMix();
    void EditSelectAll();
    void ViewZoomIn();
    void ViewZoomOut();
    void ViewZoomFull();
    void ApplyAmplifyIncrease();
    void ApplyAmplifyDecrease();
    void ApplyNullSignal();
    void ApplyInsertSilence();
    void ApplyFadeIn();
    void ApplyFadeOut();
    void ApplyInvert();
    void ApplyReverse();
    void ApplyNormalize();
    void ApplyEcho();
    void ApplyStretch();

    // ---- Status ----
    void UpdateStatusBar();
    void ResetEditorStatus();
    void ClearInfo();
    void PickMicrophoneLine();
    void OnProgress(int percent);
    void OnLoadTick();
    void OnPlayTimeTick();
    void OnPlayDone();
    bool isBusy() const { return m_busy; }
    // An open is converting its file.
    bool isOpening() const { return !m_pendingOpen.isEmpty(); }

    // The start and end of the selection and the position box, as the user moves them.
    void ShowSelection();

    // Stand-ins for the modal boxes when set (tests): the input box's answer (false = cancelled),
    // the information box, and the Yes/No/Cancel box (QMessageBox::Yes, No or Cancel).
    std::function<bool(const QString& prompt, const QString& title, const QString& def, QString& answer)> AskText;
    std::function<void(const QString& title, const QString& text)> Tell;
    std::function<int(const QString& title, const QString& text)> AskYesNoCancel;
    // Asked before each step of putting a save over the sound's own song in place; true fails that step
    // (tests of failed and cut-off saves).
    std::function<bool(saferewrite::Step)> SaveStepFails;

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void buildMenus(QWidget* bar);
    void buildToolbar();
    void buildTransport(QWidget* area);
    void buildSliders(QWidget* area);
    void buildStatus();
    void runLoad();
    // The busy frame of a command: ignored while another runs (a progress yield lets clicks in).
    void runCommand(const QString& caption, const std::function<void()>& operation);
    void setBusyCaption(const QString& caption);
    void startConversion(const QString& info);
    void onConvertDone(int result);
    // Forgets an open still converting.
    void dropOpen();
    QString nextWorkFile(const QString& stem);
    // The private folder of the editor's working files.
    static QString workFolder();
    QString inputBox(const QString& prompt, const QString& title, const QString& def);
    void message(const QString& title, const QString& text);
    void setPasteFromFileEnabled(bool enabled);
    void setLamp(const QColor& colour);
    void showEncoderDialog(QDialog* dialog);
    // A message and true while a save encodes: no open, paste or second save then.
    bool refusedWhileSaving();
    void finishSave(int result);
    // Where the save to `targetPath` encodes: a file among the working files when the target is the sound's
    // own song, which then stays as it is until the new file replaces it (replaceSong); else the target.
    QString saveDestination(const QString& targetPath);
    // Carries the song's other tags into `staged` and puts it in the song's place, whole or not at all.
    bool replaceSong(const QString& staged, const QString& song);
    void showTagEntry();

    void tearDown();

    bool m_busy = false;
    bool m_tornDown = false;
    int m_workCounter = 0;
    QString m_pendingOpen; // the picked path of the open the pending conversion serves
    QString m_pendingWork; // its working file
    static constexpr int ConvertDoneRetryMs = 50;
    bool m_savingWhole = false; // the pending save is of the whole sound
    QString m_stagedSave;       // the new file of a pending save over the sound's own song
    recorder::ActiveSoundRecorder* m_playerRecorder = nullptr;
    WindowState m_ownState;
};

// Opens the editor modally over `owner` (the player's "Edit Audio"); `playerRecorder` as the window's.
void ShowEditor(QWidget* owner, recorder::ActiveSoundRecorder* playerRecorder);

} // namespace editor
