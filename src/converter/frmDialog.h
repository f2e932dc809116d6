#pragma once
// The batch converter window: the queue, the output format, the output folder and its modes. The window
// holds the widgets and their handlers; the format choice (FormatChooser) and the folder rules
// (OutputFolders) run without it. GUI thread only.

#include "converter/FormatChooser.h"
#include "converter/OutputFolders.h"
#include "converter/RunReport.h"

#include "media/EncodeTarget.h"

#include <QDialog>
#include <QMap>
#include <QPalette>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

class QAction;
class QTimer;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QWidget;
class SkinButton;
class frmSelectFilesConv;

namespace audioconvert {
class NCTAudioConvert3;
}
namespace media {
class TranscodeAhead;
}
namespace commondialog {
class CommonDialog;
}
namespace player {
class frmPlayerMain;
} // namespace player
namespace recorder {
class ActiveSoundRecorder;
}
namespace tagattr {
class ID3VX;
}
namespace wavplayer {
class NCTWavPlayer;
}

namespace converter {

class CompletionSound;
struct ServerRoutine;
class TagCarryOver;
class frmSetup;

class frmDialog : public QDialog {
    Q_OBJECT
public:
    // `player` is the player window whose song-count label and pointer the Hide button resets; may be null.
    explicit frmDialog(player::frmPlayerMain* player, QWidget* parent = nullptr);
    ~frmDialog() override;

    // Values other windows and the run read and write.
    int Frequency = 44100;
    int Channels = 2;
    QString FileName;
    QString FileString;
    int flgBack = 1;
    int flgConvert = 0;
    int ErrorCode = 0;
    int LstPosn = 0;
    // The conversion server, new at every load, stopped and released at close; null after the close.
    audioconvert::NCTAudioConvert3* AudioConvert1 = nullptr;
    // The attribute reader of the run, new at every load.
    tagattr::ID3VX* cTags = nullptr;
    // The tag readers, the picture slots and the carry-over into converted files.
    TagCarryOver* Tags = nullptr;
    // The setup window, loaded on first use and unloaded by the close.
    frmSetup* Setup = nullptr;
    // The hidden wave control the filter window works on.
    wavplayer::NCTWavPlayer* NCTWavPlayer1 = nullptr;
    // Shows the setup window modally, then pushes the MP3 settings and shows the output folder.
    void Image5_Click();
    // The AIFC type the setup window's list chooses: 1 PCM ... 6 MS_ADPCM.
    int AifcType = 1;

    // ---- Load and close (frmDialogLoad.cpp) ----
    // Sets every default, creates the server with its start values, reads the settings files and shows
    // the format, the folder and the modes they give.
    void Form_Load();
    void LoadConfig();
    void SaveConfig();
    // The close: stores the format, saves, and stops a running queue and its server.
    void Form_QueryUnload();
    // Pushes the twelve targets that take a frequency, at Frequency and Channels.
    void SetOthersFormats();
    // Pushes the stored MP3 settings, or only Joint Stereo when none are stored.
    void SetMP3Format();
    // An empty WMA description means the server cannot write WMA: the WMA option goes off and stays
    // unavailable to the stored format.
    void ApplyWmaAvailability(const QString& wmaFormatText);
    bool WmaAvailable = true;

    // ---- Queue ----
    void btnSelectFiles_Click();
    void cmdAddFile_Click(); // Select Files: the converter's file picker, modal
    void lstQueue_DblClick();
    // True while a run works through the queue: the queue and the CD button then stay as they are.
    bool RunWorking() const;

    // ---- Output format ----
    FormatChooser Formats;
    void SetType();
    void UpdateSaveLable();
    int CheckOK() const { return Formats.CheckOK(); }
    void UpdateFormatCaptions();
    void btnConvertTo_Click(int Index);
    void mnuFormat_Click(int Index); // the pop-up's item of quick index Index
    // Turns an option on as its Click would (sixteen of them record the name through UpdateSaveLable).
    void TurnOn(OutputFormat format);

    // ---- Output folder ----
    void DoSaveType(int Index);
    void GetFolders(const QString& Source, const QString& NameSource);
    // Reads the selected entry's tags into the tag component and applies the same-folder rule.
    void UpdateID();
    void btnSelectFolder_Click(); // also cmdChangeDir
    void cmdSetOutputDir_Click();

    // ---- The server's routines, one per format it writes (frmDialogRoutines.cpp) ----
    // Each starts the server on FileName for the item named FileString, into its output of OutputFolder or
    // the mirror folder, while a run is active (flgConvert); the run waits for it and converts back.
    void ConvertToACM();
    void ConvertToWMA();
    void ConvertToMP3();
    void ConvertToMP2();
    void ConvertToOgg();
    void ConvertToGSM();
    void ConvertToDSP();
    void ConvertToADPCM();
    void ConvertToVOX();
    void ConvertToG726();
    void ConvertToG723();
    void ConvertToG721();
    void ConvertToULAW();
    void ConvertToALAW();
    void ConvertToAIFC();
    void ConvertToRAW();
    // The back-file name of the routine started last, without a folder; empty when it has none.
    QString BackFile;

    // ---- AAC, M4A and MP4 through the player's recorder (frmDialogAac.cpp) ----
    // Each encodes FileName into OutputFolder (M4A and MP4: or the mirror folder) with the tag component's
    // fields, asking for missing ones in the tag entry dialog, and waits for the recorder.
    void ConvertToAAC();
    void ConvertToM4A();
    void ConvertToMP4();
    // Replaces the conversion server by a new one with the same settings.
    void Reset();

    // ---- The run (frmDialogRun.cpp) ----
    // The run is a state machine on the window thread: each step starts asynchronous work (a decode by the
    // recorder, a conversion by the server) and returns; the work's signals, the stall timers and Stop
    // post the next step, so the stack stays flat whatever the queue's length.
    void btnStartConversion_Click();
    void cmdConvert_Click();
    void BeginConversion();
    void DoConversion();
    void CompleteError();
    void btnAbort_Click();
    void AudioConvert1_Error(int Code);
    void AudioConvert1_ConvertBlock(int Percent);
    void tmr99_Timer();
    void TmrEndConvert_Timer();
    // One status line: the time "hh:mm:ss", two blanks and the text.
    void ShowEvent(const QString& text);
    // The completion sound, Complete.wav in the program folder.
    void PlaySound();
    CompletionSound* MMControl = nullptr;
    // The busy image's step: Scroller 240 twips to the right, back to -1590 past 4000.
    void tmrGraphic_Timer();
    QTimer* tmrGraphic = nullptr;
    QWidget* Scroller = nullptr;
    // Where the run stands: decoding an entry first (recorder), converting it (server), or encoding it to
    // AAC, M4A or MP4 (recorder).
    enum class RunState { Idle, Decoding, Converting, Encoding };
    RunState State() const { return m_state; }
    int ConvertPercent = 0;
    int StallTick = 0;
    QTimer* tmr99 = nullptr;
    QTimer* TmrEndConvert = nullptr;

    void btnHide_Click();
    void bntQuit_Click();

    // ---- Conversions ahead (frmDialogAhead.cpp) ----
    // While the run hands over entry by entry, the encodes of the next entries already run, up to
    // "Converter/Workers" of Korvane.ini at once (the machine's cores when unset; 1 = one entry at a
    // time). Each output reaches its folder only when the run has come to its entry; Stop, Abort and the
    // end of a run throw away what was done ahead. Null between runs and with one worker.
    media::TranscodeAhead* Ahead() const { return m_ahead.get(); }

    // ---- The CD path (frmDialogCD.cpp) ----
    // The CD button: shows the CD window modally, then queues and converts the tracks its extract window
    // ripped into the CD work folder, and deletes them when the run has ended. The run goes on from the
    // event loop; CdPathEnded is emitted when the path is over (at once when nothing was ripped).
    void btnConvertCD_Click();
    void DoCD();
    bool CdPathRunning() const { return m_cdRun; }

    // The open-file dialog over the common sound formats: the chosen path, "" when cancelled.
    QString ShowDialog(const QString& title);

    // Controls by design name.
    SkinButton* btnSelectFiles = nullptr;
    SkinButton* btnSelectFolder = nullptr;
    SkinButton* btnConvertCD = nullptr;
    SkinButton* Image5 = nullptr;
    QListWidget* lstQueue = nullptr;
    QListWidget* lstFullFileName = nullptr;
    QLabel* lblConversionFormat = nullptr;
    SkinButton* btnChangeFormat = nullptr;
    QMap<int, QLabel*> imgOutputTo;
    QMap<int, QLabel*> lblOutputTo;
    QLabel* lblSaveDir = nullptr;
    SkinButton* cmdChangeDir = nullptr;
    QLabel* lblTo = nullptr;
    QLabel* lblFileNo = nullptr;
    QLabel* lblTotFiles = nullptr;
    QLabel* lblCurrentFileName = nullptr;
    QWidget* FileProg = nullptr;
    QWidget* TotalProg = nullptr;
    QWidget* ProgressConvert = nullptr;
    QWidget* ProgressTotal = nullptr;
    SkinButton* btnStartConversion = nullptr;
    SkinButton* bntQuit = nullptr;
    SkinButton* btnAbort = nullptr;
    QWidget* PanelHide = nullptr;
    SkinButton* btnHide = nullptr;
    QLabel* lblReadingDisk = nullptr;
    QLabel* lblaac = nullptr;
    QLabel* viewEvent = nullptr;
    QPushButton* cmdAddFile = nullptr;
    QPushButton* cmdSetOutputDir = nullptr;
    QPushButton* cmdConvert = nullptr;
    QMenu* mnuFormats = nullptr;
    QMap<int, QAction*> mnuTo; // by quick index
    commondialog::CommonDialog* CommonDialog1 = nullptr;

signals:
    // A run has ended, however it ended.
    void RunEnded();
    void CdPathEnded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void buildQueue();
    void buildFormat();
    void buildOutput();
    void buildBottom();
    void showSaveType(bool sameFolderTick, bool mirrorTick);
    void showQueueCounts();
    void startRoutine(OutputFormat format);

    // The run's steps (frmDialogRun.cpp).
    void connectServer();
    void postRunStep();
    void runStep();
    void finishItem();
    // The next entry: decoded first, or converted.
    void advance();
    void startDecode();
    // The player's recorder, its end event connected to the run; null without a player.
    recorder::ActiveSoundRecorder* runRecorder();
    void recorderDone(int code);
    void decodeDone(int code);
    void failEntry(int code);
    // The failed entry is reported (the error box, or the protected-file notice, only when errors stop
    // the run); a run that goes on after errors then takes the next entry, any other stops with Start
    // and Quit back.
    void markEntryFailed(int code, const QString& errorBox);
    void endRun();
    // The routines' "Stop" status lines, newest first, once the run has ended.
    void unwindRoutines();
    // The recorder routines (frmDialogAac.cpp).
    void startEncode(OutputFormat format);
    void WaitForEndConvert3();
    void encodeStep();
    void failEncode(int code);
    void finishEncode();
    void showBusy(bool busy);
    void restoreIdle();
    void setBars(double itemPercent, double queuePercent);
    // The bars and the player's "Convert rows/row" line while an entry works.
    void showRunProgress(double itemPercent);
    bool dispatch();

    // What the run will do with a queue entry at its turn, as far as its encode goes.
    struct PlannedEntry {
        int row = 0;
        QString source;
        QString fileString;
        QString folder;              // the output folder at its turn
        int track = 0;               // CurrentTrackNumber at its turn
        media::TagValues outputTags; // the server's output tags at its turn
    };
    // The pool for a run that begins, its size read from the settings, handed to the server and the
    // recorder; none with one worker.
    void beginAhead();
    // Plans the encodes of the entries from LstPosn on, as far as the pool looks ahead.
    void planAhead();
    void planRoutine(const ServerRoutine& routine, const PlannedEntry& entry);
    void planEncode(OutputFormat format, const PlannedEntry& entry);
    // Ends every encode done ahead and takes the pool from the recorder.
    void endAhead();
    // Whether the run decodes the entry of a row first (the first row of a run in the recorder's formats
    // goes to the encoder as it is).
    bool decodedFirst(int row) const;
    std::unique_ptr<media::TranscodeAhead> m_ahead;
    QPointer<recorder::ActiveSoundRecorder> m_aheadRecorder; // the recorder the pool was handed to
    int m_plannedTo = 0;                                     // rows before this one are planned
    int m_firstRow = 0;                                      // the row the run began with

    int CurrentTrackNumber = 0;
    // Set for an attempt abandoned after a stall: its carry-over takes the album fields, once.
    bool m_skipSourceTags = false;
    // Set by a failure for the entry's closing steps: a failed entry gets no tags and does not count.
    bool m_entryFailed = false;
    RunReport m_report;
    RunOutputs m_outputs; // what each entry of the run writes
    // The claim of the entry in `row` on its output.
    OutputClaim claimOf(int row);

    RunState m_state = RunState::Idle;
    bool m_started = false;
    // The server's work when tmr99 last looked: a server whose work grows is not stalled.
    qint64 m_workAt99 = 0;
    bool m_stepPosted = false;
    bool m_recorderConnected = false;
    QString m_counterText; // the player's song counter before the run took it over
    QPalette m_counterPalette;
    std::vector<const char*> m_stopLines; // one per routine started in this run

    // The CD path: the ripped tracks it queued, deleted once its run has ended.
    void finishCD();
    void endCDPath();
    bool m_cdRun = false;
    // Set by the close: a CD window it closed hands nothing on to a run.
    bool m_closing = false;
    QStringList m_cdQueued;

    player::frmPlayerMain* m_player = nullptr;
    frmSelectFilesConv* m_picker = nullptr;
};

// The converter window, loaded on first use; null when it is not loaded.
frmDialog* LoadedConverter();
// Loads the window (hidden) when it is not loaded; `player` owns it.
frmDialog& LoadConverter(player::frmPlayerMain* player);
// The player's Convert button: loads the window when needed and shows it, modally unless it is hidden
// during a run.
void ShowConverter(player::frmPlayerMain* player);

} // namespace converter
