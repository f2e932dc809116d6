#pragma once
// The player window's widgets, menus and timers by their design names, grouped by the part of the window
// that holds them. frmPlayerMain builds them (frmPlayerMainBuild*.cpp) and owns them as Qt children;
// a control that is not built stays null. GUI thread only.

#include <QMap>

#include <array>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QScrollBar;
class QTextEdit;
class QTimer;

namespace commondialog {
class CommonDialog;
}
namespace pictureviewer {
class PictureViewer;
}

namespace player {

class PlayListModel;
class PlayListView;
class SkinImage;
class SkinLine;
class SkinPanel;
class SongPanel;

// Sparse control arrays: the design numbers elements freely; a missing element is null.
template <typename T> using ControlArray = QMap<int, T*>;

struct PlayerWidgets {
    // Equalizer.
    QLabel* lblEQCVal = nullptr;
    QMenu* mnuEQ = nullptr;

    // Clip buttons and manual-beat panel.
    SkinImage* btnSelectClip = nullptr;

    // Clip player and auto clips.
    SkinPanel* PanelClipSpeed = nullptr;
    SkinImage* btnSpeedClip = nullptr;
    SkinPanel* PanelClipPitch = nullptr;
    SkinImage* btnPitchClip = nullptr;

    // Dialogs, toolbar and menus, alarm clock, update check, lyrics buttons.
    QMenu* mnuEdit = nullptr;
    QAction* mnuSplitter = nullptr;
    QAction* mnuEditAudio = nullptr;
    QMenu* mnuID3Editors = nullptr;
    QAction* mnuID3 = nullptr;
    QAction* mnuID3More = nullptr;
    QMenu* mnuHelpAbout = nullptr;
    QAction* mnuHelp = nullptr;
    QAction* mnuAbout = nullptr;
    QAction* mnuUpdates = nullptr;
    QAction* mnuTips = nullptr;
    QMenu* mnuMainSetup = nullptr;
    QAction* mnuSetup = nullptr;
    QAction* mnuAutoClips = nullptr;
    QMenu* mnuBrowser = nullptr;
    QAction* mnuOW = nullptr;
    QAction* mnuTobrin = nullptr;
    QMenu* mnuCopyPaste = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuPaste = nullptr;
    QAction* mnuSearch = nullptr;
    QAction* mnuSearchCover = nullptr;
    QAction* mnuSearchWebsite = nullptr;

    // Play list and song views.
    QTimer* tmrUpFlag = nullptr;
    SkinImage* btnListStyle = nullptr;
    QMenu* mnuListStyle = nullptr;
    QAction* mnuData = nullptr;
    QAction* mnuGraphical = nullptr;
    QLabel* Label8 = nullptr;
    SkinImage* cmdUpdateCancel = nullptr;
    QLabel* lblCDTitle = nullptr; // the CD panel's title label; null until the CD panel is built

    // Play list editing.
    QAction* mnuAddSong = nullptr;
    QAction* mnuAddSongsBPM = nullptr;
    QAction* mnuLoadPlayList = nullptr;
    QAction* mnuLoadPlayListBPM = nullptr;
    QAction* mnuSavePlayList = nullptr;
    SkinImage* btnClearPlayList = nullptr;
    SkinImage* btnRemoveSelected = nullptr;
    QLabel* lblBPMNote = nullptr;
    commondialog::CommonDialog* CommonDialog1 = nullptr;

    // List tools: search, play statistics, covers and favourites.
    QLineEdit* txtSearch = nullptr;
    ControlArray<SkinImage> imgARR;
    SkinImage* btnStats = nullptr;
    QMenu* mnuStatsRange = nullptr;
    QAction* mnuTop20 = nullptr;
    QAction* mnuStats100 = nullptr;
    QAction* mnuStats500 = nullptr;
    QAction* mnuResetStats = nullptr;
    SkinImage* btnOrderBPM = nullptr; // opens the favourites window

    // Decks.
    ControlArray<SkinImage> Sh; // the small images beside the deck captions

    // Timers.
    QTimer* tmrInitDelay = nullptr;
    std::array<QTimer*, 4> tmrPlay{};
    QTimer* tmrDuration = nullptr;
    std::array<QTimer*, 2> tmrFadeIn{};
    std::array<QTimer*, 2> tmrFadeOut{};
    QTimer* tmrOveride = nullptr;
    QTimer* tmrMem = nullptr;
    QTimer* tmrNoBPM = nullptr;
    QTimer* tmrAlarm = nullptr;

    // Top bar.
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
    // The CD burner's state while its hidden window burns: empty and hidden otherwise.
    QLabel* lblBurningCD = nullptr;
    QLabel* imgCDSmall = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuQuit = nullptr;

    // List area.
    PlayListView* ListView1 = nullptr;
    PlayListModel* ListModel = nullptr;
    QScrollBar* VScroll1 = nullptr;
    std::array<SongPanel*, 7> SongPanels{};
    SkinPanel* PanelPlaying = nullptr;
    SkinPanel* Image20 = nullptr;
    QLabel* imgStarsY = nullptr;
    SkinPanel* PanelImg = nullptr;
    pictureviewer::PictureViewer* PicNow = nullptr;
    SkinPanel* PanelShadow = nullptr;
    pictureviewer::PictureViewer* PicNowShadow = nullptr;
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

    // Tool column.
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

    // The CD panel and its title cache.
    SkinPanel* PanelCD = nullptr;
    SkinImage* HideCDPanel = nullptr;
    SkinImage* btnCD = nullptr;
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

    // Bottom strip.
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

    // Control arrays.
    ControlArray<QLabel> Thetxt;
    ControlArray<QLabel> lblAny;
    ControlArray<SkinImage> btnHideLyrics;
    ControlArray<SkinImage> btnRound;
    ControlArray<SkinImage> ManualBeat;
    ControlArray<SkinImage> imgArr2;
};

} // namespace player
