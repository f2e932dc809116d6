#pragma once
// The player window: the program's main window. It hosts the playback engine and the recorder control,
// starts the player (Form_Load), saves everything when it closes (closeEvent), and lays its panels out
// when its size changes (Form_Resize).
//
// The widgets live in this one class; its behaviour is split by concern over the source files
// frmPlayerMain*.cpp: Build (controls), Startup, Shutdown, Settings, Layout, Engine, Neighbours.
// GUI thread only.

#include "player/PlayerSettingsFiles.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QSize>

#include <array>

class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QAction;
class QProgressBar;
class QScrollBar;
class QStandardItemModel;
class QTextEdit;
class QTimer;
class QTreeView;

class Amp3dj;
namespace recorder {
class ActiveSoundRecorder;
}
namespace tagattr {
class ID3VX;
}

namespace player {

class SkinImage;
class SkinLine;
class SkinPanel;

// Sparse control arrays: the design numbers elements freely; a missing element is null.
template <typename T> using ControlArray = QMap<int, T*>;

// One song panel of the list area.
struct SongPanelControls {
    SkinPanel* PanelSong = nullptr;
    SkinPanel* imgBack = nullptr;
    QLabel* AlbumCover = nullptr;
    SkinImage* btnCoverSearch = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblAlbum = nullptr;
    QLabel* lblArtist = nullptr;
    QLabel* Title = nullptr;
    QLabel* Album = nullptr;
    QLabel* Artist = nullptr;
    QLabel* Stats = nullptr;
    QLabel* ListBPM = nullptr;
    QLabel* ListRanking = nullptr;
    QLabel* Stars = nullptr;
    SkinImage* btnGetBPM = nullptr;
    SkinLine* LineSong = nullptr;
};

class frmPlayerMain : public QMainWindow, public PlayerConfigForm {
    Q_OBJECT
public:
    explicit frmPlayerMain(QWidget* parent = nullptr);
    ~frmPlayerMain() override;

    // ---- Start-up and shutdown (frmPlayerMainStartup.cpp, frmPlayerMainShutdown.cpp) ----
    // Runs the start-up; it waits for tmrInitDelay on the event loop and carries on from its tick.
    void Form_Load();
    void GetDefaults();
    // Empty by design: callers rely on them returning at once.
    void Wizard() {}
    void ReadFreq() {}
    void Message(const QString& caption, const QString& message, int style);
    // The screen the first run sizes the window on; the primary screen's available area unless set.
    void setScreenSize(const QSize& pixels) { m_screenSize = pixels; }
    bool isFirstRun() const { return m_firstRun; }

    // ---- Settings files (frmPlayerMainSettings.cpp) ----
    void SavePlayerConfig();
    void LoadPlayerConfig();

    // ---- Layout (frmPlayerMainLayout.cpp) ----
    void Form_Resize();
    // Lays the controls out for an outer window size of W x H twips (everything but placing the window).
    void ArrangeControls(double W, double H);
    // The window's outer size in twips as the layout rules count it.
    QSize outerSizeTwips() const;

    // ---- Mixer switches and panel buttons drawn by the settings ----
    void btnRound_Click(int Index);
    void Image11_Click();
    void btnNowPlaying_Click();
    void SetVolume();
    void SetFaderDefault();
    // Tick of tmrPlay element Index: command-line play, update check, logo animation.
    void tmrPlay_Timer(int Index);

    // ---- Neighbours' entry points (frmPlayerMainNeighbours.cpp) ----
    void FillGenres();
    void LoadStatsRange();
    void LoadStats();
    void SaveStats();
    void ShowStats();
    void LoadFavs();
    void SaveFavs();
    void InitClips();
    void GetClipNames();
    void LoadClipButtons();
    void SaveClipButtons();
    void InitEQ();
    void LoadPreset(int preset);
    void SetSliders();
    void SetEQ();
    void LoadSpeedPitch();
    void SaveSpeedPitch();
    void AddFileToPlayList(int list, QTreeView* view);
    void LoadDefaultPlayList(int list, QTreeView* view);
    void UpdateList();
    void PanelPlayingView(int on);
    void UpdateNowPlaying();
    void IsOffset(const QString& title, int deck);
    void btnPlay_MouseUp(int Button, int Shift, int X, int Y);
    void StartUpdateCheck();
    void ShowToolTips();
    void ShowSetDir();

    // The play list's rows: the grid's model, one row per entry of engine list 0.
    int ListRowCount() const;
    QString ListSubItem(int row, int column) const;
    int ListSelectedRow() const; // 1-based, 0 when none

    // ---- Form variables ----
    int StartingUp = 0; // -1 while the start-up runs
    int InitDelayDone = 0;
    int LogoFrame = 0;
    int UpdateCheckPending = 0;
    int ListStyle = 0;
    int VisiblePanels = -1;
    int ListChanged = 0;
    int FirstListLoad = 0;
    int AnalyseBPM = 0;
    int EQAppliedPreset = 0;
    int CurrentDeck = 0;

    // ---- Outside controls ----
    Amp3dj* Amp3dj1 = nullptr;
    recorder::ActiveSoundRecorder* ActiveSoundRecorder1 = nullptr;
    tagattr::ID3VX* cTags = nullptr;
    QString HelpFile;

    // ---- Timers ----
    QTimer* tmrInitDelay = nullptr;
    std::array<QTimer*, 4> tmrPlay{};
    QTimer* tmrDuration = nullptr;
    std::array<QTimer*, 2> tmrFadeIn{};
    std::array<QTimer*, 2> tmrFadeOut{};
    QTimer* tmrOveride = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* tmrMem = nullptr;
    QTimer* tmrNoBPM = nullptr;
    QTimer* tmrAlarm = nullptr;

    // ---- Top bar ----
    SkinPanel* PanelTop = nullptr;
    SkinImage* btnFile = nullptr;
    SkinImage* btnConvert = nullptr;
    SkinImage* btnID3 = nullptr;
    SkinImage* btnLyrics = nullptr;
    SkinImage* btnEditor = nullptr;
    SkinImage* btnImageEditor = nullptr;
    SkinImage* btnDatabase = nullptr;
    SkinImage* btnAlarm = nullptr;
    SkinImage* cmdBurnCD = nullptr;
    SkinImage* btnSetup = nullptr;
    SkinImage* btnTobrin = nullptr;
    SkinImage* btnHelp = nullptr;
    SkinImage* Image17 = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuQuit = nullptr;

    // ---- List area ----
    QTreeView* ListView1 = nullptr;
    QStandardItemModel* ListModel = nullptr;
    QScrollBar* VScroll1 = nullptr;
    std::array<SongPanelControls, 7> SongPanels{};
    SkinPanel* PanelPlaying = nullptr;
    SkinPanel* Image20 = nullptr;
    QLabel* imgStarsY = nullptr;
    SkinPanel* PanelImg = nullptr;
    QLabel* PicNow = nullptr;
    SkinPanel* PanelShadow = nullptr;
    QLabel* PicNowShadow = nullptr;
    SkinImage* btnFadeNext = nullptr;
    SkinImage* btnFadePrev = nullptr;
    QLabel* lblCurTitle = nullptr;
    QLabel* lblCurAlbum = nullptr;
    QLabel* lblCurArtist = nullptr;
    QLabel* lblCurYear = nullptr;
    QLabel* lblCurGenre = nullptr;
    QLabel* lblCurComment = nullptr;
    SkinPanel* PanelLoading = nullptr;
    QProgressBar* PB = nullptr;

    // ---- Tool column ----
    SkinPanel* PanelTools = nullptr;
    SkinPanel* PanelEQBack = nullptr;
    std::array<SkinImage*, 18> EQSlider{};
    SkinImage* Image11 = nullptr;
    QLabel* lblEQState = nullptr;
    SkinImage* btnEQSelect = nullptr;
    QLabel* lblCurrentEQ = nullptr;
    SkinImage* btnBoostInc = nullptr;
    SkinImage* btnBoostDec = nullptr;
    QLabel* lblBoost = nullptr;
    SkinImage* btnShowLyrics = nullptr;
    QLabel* lblShowLyrics = nullptr;
    SkinImage* btnNowPlaying = nullptr;
    QLabel* lblNowPlaying = nullptr;
    SkinPanel* PanelClips = nullptr;
    SkinImage* btnClipPlay = nullptr;
    QLabel* lblClip = nullptr;
    SkinPanel* PanelClipVolume = nullptr;
    SkinImage* btnVolumeClip = nullptr;
    QComboBox* cboClipList = nullptr;
    QListWidget* lstAutoClip = nullptr;
    QListWidget* lstCD = nullptr;
    SkinPanel* PanelManualBeat = nullptr;
    SkinPanel* PanleSpeedPitch = nullptr;
    SkinPanel* PanelSpeed = nullptr;
    SkinPanel* PanelPitch = nullptr;
    SkinImage* btnSpeed = nullptr;
    SkinImage* btnBposn = nullptr;
    SkinImage* ClearSpeedA = nullptr;
    SkinImage* btnPitch = nullptr;
    QLabel* lblSPeed = nullptr;
    QLabel* lblPitch = nullptr;
    SkinImage* cmdMemorise = nullptr;
    QLabel* lblMem = nullptr;
    SkinImage* cmdReset = nullptr;
    SkinPanel* PanelLyrics = nullptr;
    QTextEdit* txtLyrics = nullptr;

    // ---- Bottom strip ----
    SkinPanel* PanelBottom = nullptr;
    QLabel* lblCurrent = nullptr;
    std::array<SkinPanel*, 2> PanelControls{};
    std::array<SkinPanel*, 2> PanelPosition{};
    std::array<SkinImage*, 2> btnSliderPos{};
    std::array<SkinLine*, 2> LineBuffer{};
    std::array<SkinPanel*, 2> PanelVolume{};
    std::array<SkinImage*, 2> btnVolume{};
    std::array<SkinPanel*, 2> BtnSpectrum{};
    SkinPanel* PictureVU0 = nullptr;
    SkinPanel* PictureVU1 = nullptr;
    std::array<QLabel*, 2> lblTime{};
    SkinImage* btnPlay = nullptr;
    SkinImage* btnPause = nullptr;
    SkinImage* BtnOffsetPlay = nullptr;
    SkinImage* btnPlay2 = nullptr;
    SkinImage* btnPauseB = nullptr;
    SkinImage* BtnOffsetPlay2 = nullptr;
    SkinImage* btnEffetcPlay = nullptr;
    SkinImage* btnSwapSpectrum = nullptr;
    QLabel* lblNextSong = nullptr;
    SkinImage* LEDBeatGot = nullptr;
    SkinImage* LEDLatched = nullptr;

    // ---- Control arrays ----
    ControlArray<QLabel> Thetxt;
    ControlArray<QLabel> lblAny;
    ControlArray<SkinImage> btnHideLyrics;
    ControlArray<SkinImage> btnRound;
    ControlArray<SkinImage> ManualBeat;
    ControlArray<SkinImage> imgArr2;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Construction (frmPlayerMainBuild*.cpp).
    void buildTimers();
    void buildTopBar();
    void buildListArea();
    void buildSongPanel(int index);
    void buildNowPlaying();
    void buildToolColumn();
    void buildEqualizer();
    void buildSpeedPitch();
    void buildLyricsPanel();
    void buildBottomStrip();
    void buildDeck(int deck, double left);
    void buildMixer(double left);

    // Start-up after the start-up wait (frmPlayerMainStartup.cpp).
    void continueLoad();
    void sizeFirstRun();
    void applyLoadedSettings();

    // Engine set-up and events (frmPlayerMainEngine.cpp).
    void setupEngine();

    QSize screenSizePixels() const;

    QSize m_screenSize;
    bool m_firstRun = false;
    bool m_laidOut = false;
};

} // namespace player
