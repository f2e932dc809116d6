#pragma once
// The player window: the program's main window. It hosts the playback engine and the recorder control,
// starts the player (Form_Load), saves everything when it closes (closeEvent), and lays its panels out
// when its size changes (Form_Resize).
//
// The widgets (PlayerWidgets.h) and the shared form and list state (PlayerFormState.h, ListState.h) are
// bases of this one class; its behaviour is split by concern over the source files frmPlayerMain*.cpp:
// Build (controls), Startup, Shutdown, Settings, Layout, Engine, Neighbours, Menus, Alarm, Update,
// LyricsButtons, and those named in each block below.
// GUI thread only.

#include "player/mix/BeatDetector.h"
#include "player/mix/BeatLeds.h"
#include "player/state/PlayerSettingsFiles.h"
#include "player/tools/ToolHooks.h"
#include "player/window/ListState.h"
#include "player/window/PlayerFormState.h"
#include "player/window/PlayerWidgets.h"

#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QTime>
#include <QUrl>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QTimer;
class QTreeView;

class Amp3dj;
namespace recorder {
class ActiveSoundRecorder;
}
namespace tagattr {
class ID3VX;
}
namespace tags {
class PlayerTags;
}

namespace player {

class EngineCalls;
struct PlayListEntry;
struct DeckParts;
class SkinImage;
class UpdateCheck;
class TempoAnalysis;
class WindowTagHost;
class frmLyricsFullScreen;

class frmPlayerMain : public QMainWindow,
                      public PlayerConfigForm,
                      public PlayerWidgets,
                      public PlayerFormState,
                      public ListState {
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
    bool SavePlayerConfig();
    void LoadPlayerConfig();

    // ---- Layout (frmPlayerMainLayout.cpp) ----
    void Form_Resize();
    // Lays the controls out for an outer window size of W x H twips (everything but placing the window).
    void ArrangeControls(double W, double H);
    // The window's outer size in twips as the layout rules count it.
    QSize outerSizeTwips() const;

    // ---- Beat matching, auto-mix chain and mixer switches (frmPlayerMainBeatMatch.cpp,
    //      frmPlayerMainAutoMix.cpp, frmPlayerMainSwitches.cpp; mix/: BeatDetector, AutoMixChain) ----
    // Beat matching: the incoming deck's tempo, the beat detector, the engine's latches and tempo
    // reports, the forced fade, the beat LEDs.
    void MatchBPM();
    void GetBeat(int player, int left, int right);
    void DoOveride();
    void tmrOveride_Timer();
    void Amp3dj1_PeakLevels(int player, int left, int right);
    void Amp3dj1_BeatLatched(int player);
    void Amp3dj1_BpmDetected(int player, float bpm);
    // The auto-mix chain and the end of a song.
    void NextSong();
    void NextSong2();
    void Amp3dj1_PositionTriggerReached(int player, int id);
    void Amp3dj1_SongEnded(int player);
    void Amp3dj1_SongStopped(int player);
    void btnFadeNext_Click();
    void btnFadePrev_Click();
    // The round buttons: 0 auto play, 1 auto fade, 2 auto clips, 3 and 4 move the selected song down and
    // up, 5 beat matching.
    void btnRound_Click(int Index);

    BeatDetector Detector; // the beat-match state: LatchSearch, WatchIncoming, the trackers, the ticks
    std::array<BeatLedState, 2> BeatLeds{};
    int AdvancingToNext = 0; // -1 while NextSong runs

    // ---- Start-up timers (frmPlayerMainStartup.cpp) ----
    // Tick of tmrPlay element Index: command-line play, update check, logo animation.
    void tmrPlay_Timer(int Index);

    // ---- Neighbours' entry points (frmPlayerMainNeighbours.cpp) ----
    void FillGenres();
    void ShowSetDir();
    void btnConvert_Click();

    // ---- Equalizer (frmPlayerMainEQ.cpp; eq/Equalizer.h) ----
    void InitEQ();
    // Puts the knobs at preset PresetNumber's gains; a number outside 0..16 changes nothing.
    void LoadPreset(int PresetNumber);
    void SetSliders();
    // Sends the whole equalizer to engine player Player (0 or 1); SetEQ to both decks.
    void SetEQS(int Player);
    void SetEQ();
    void ApplyEQPreset();
    void Image11_Click();
    void btnEQSelect_Click();
    void btnBoostInc_Click();
    void btnBoostDec_Click();
    // The preset items "Custom" (16) and "Rock" (0) to "Swing" (15) of mnuEQ, and "Copy to Custom".
    void mnuEQPreset_Click(int preset);
    void mnuCopyToCustom_Click();
    // X and Y in twips within the knob, as its mouse events give them.
    void EQSlider_MouseDown(int Index, int Button, int Shift, int X, int Y);
    void EQSlider_MouseMove(int Index, int Button, int Shift, int X, int Y);
    void EQSlider_MouseUp(int Index, int Button, int Shift, int X, int Y);
    // The engine operations of the equalizer and the clips; a test may put a recorder in its place.
    std::unique_ptr<EngineCalls> EQClipEngine;

    // ---- Clip buttons and manual-beat panel (frmPlayerMainClips.cpp, frmPlayerMainBuildClips.cpp) ----
    void ManualBeat_MouseDown(int Index, int Button, int Shift, int X, int Y);
    void ManualBeat_Click(int Index);
    // Plays one sound file on the clip player; false (after telling the user) when it cannot be loaded.
    bool PlayMiscClip(const QString& path);
    void GetClipNames();
    void LoadClipButtons();
    bool SaveClipButtons();
    // Fills cboClipList with the program folder's MP3 files and selects entry ClipListIndex.
    void FillClipList();
    void cboClipList_Click();
    void cboClipList_KeyUp(int KeyCode, int Shift);
    void btnSelectClip_Click();
    QString CurrentClipPath;
    int ManualBeatRightButton = 0; // -1 after a right-button press on a ManualBeat image

    // ---- Clip player and auto clips (frmPlayerMainClipPlayer.cpp, frmAutoCLip.h; clips/ClipKnobs.h) ----
    enum ClipKnob { ClipKnobVolume, ClipKnobSpeed, ClipKnobPitch };
    void InitClips();
    void PlayClip();
    // Lowers the playing decks under a clip; SetVolumeCurrent gives them their auto-fade volume back.
    void SetVolumeClip();
    void SetVolumeCurrent();
    void btnClipPlay_Click();
    void ClipKnob_MouseDown(ClipKnob knob, int Button, int Shift, int X, int Y);
    void ClipKnob_MouseMove(ClipKnob knob, int Button, int Shift, int X, int Y);
    void ClipKnob_MouseUp(ClipKnob knob, int Button, int Shift, int X, int Y);
    void mnuAutoClips_Click();
    // The clip player's (player 3) end and stop reports: the player core leaves player 3 to these.
    void ClipSoundEnded();
    void ClipSoundStopped();

    // ---- Dialogs, toolbar and menus, alarm clock, update check, lyrics buttons (frmPlayerMainMenus.cpp,
    //      frmPlayerMainAlarm.cpp, frmPlayerMainUpdate.cpp, frmPlayerMainLyricsButtons.cpp) ----
    void btnSetup_Click();
    void btnAlarm_Click();
    // Tick of tmrAlarm: blinks the armed alarm button and rings at the alarm minute.
    void tmrAlarm_Timer();
    // The tempo button of song panel Index (0 to 6).
    void btnGetBPM_Click(int Index);
    void tmrNoBPM_Timer();
    // The lyrics panel's buttons (elements 0 to 4 and 7), "Go To Now Playing" (10) and "Now Playing Off"
    // (19); the decks' cue-offset and volume switches (11 to 14, 21, 22) go on to MixerButton_Click.
    void btnHideLyrics_Click(int Index);
    void mnuHelp_Click();
    void mnuSetup_Click();
    void mnuOW_Click();
    // Sets BrowserPage and shows the web page window, which opens that page when it is created.
    void ShowBrowserPage(int page);
    void StartUpdateCheck();
    void WebBrowser1_NavigateComplete(const QString& pageText);
    void ShowToolTips();
    void ShowAddSongHint();  // frmAddSong, modal
    void ShowSongEndAlert(); // frmAlert, not modal

    // The update check's page reader, and the page it reads (a setting; tests point it elsewhere).
    UpdateCheck* WebBrowser1 = nullptr;
    QUrl VersionsPage;
    // The alarm's clock: the local time of day.
    std::function<QTime()> AlarmClock;
    int AlarmBlinkCount = 0;
    int LyricsTextSize = 0; // the working size of the lyrics buttons; 0 until first used
    int BPMReady = 0;       // 1 once the tempo analysis of one song has answered or timed out

    // ---- Play list and song views (frmPlayerMainList.cpp, frmPlayerMainSongPanels.cpp,
    //      frmPlayerMainNowPlaying.cpp, frmPlayerMainLyrics.cpp, WindowTagHost; panels/, playlist/) ----
    // Rebuilds ListView1 and PlayListPaths from the engine: as many rows as engine list `list` has entries,
    // taken from list 0 (every caller passes 0 and ListView1). Rows, paths and side-file columns are in place
    // when the call returns; songs whose tags must be read are read in short slices from the event loop
    // behind PanelLoading, cancellable with cmdUpdateCancel, with the list commands disabled. `then` runs
    // once the rebuild has ended (at once when it ended within the call); a rebuild asked for while one runs
    // starts over from the engine and runs the earlier callers' `then` at its own end.
    void FillListView(int list, QTreeView* view, std::function<void()> then = {});
    bool ListFilling() const { return m_fill.running; }
    // Longest run of tag reads between two passes of the event loop, in ms (0: one song per pass).
    int FillSliceMs = 25;
    void ListView1_MouseDown(int Button, int Shift, int X, int Y);
    void ListView1_Click();
    void ListView1_DblClick();
    // The folder part of a path up to and including its last separator; "" without one.
    static QString GetPath(const QString& path);
    // The list view's rows (from 1) and cells; the selected row, 0 when none.
    int ListRowCount() const;
    QString ListSubItem(int row, int column) const;
    int ListSelectedRow() const;

    void UpdateList();
    // Shows the song panels that fit the list area (0 to VisiblePanels), empty ones below the last song too.
    void showSongPanels();
    void SelectSong(int Index);
    void RefreshForm();
    void VScroll1_Change();
    void tmrUpFlag_Timer();
    void mnuData_Click();
    void mnuGraphical_Click();
    void cmdUpdateCancel_Click();

    // The deck-start reader: CoverFound and RemImage of the song a deck starts.
    void GetPlayingCover(const QString& path);
    void btnNowPlaying_Click();
    void PanelPlayingView(int on);
    void UpdateNowPlaying();

    void LyricsOn();
    void LyricsOff();
    void btnShowLyrics_Click();
    void UpdateBigLyrics();
    void ScrollBigLyrics(); // frmLyricsFullScreen.Scrl while that window is visible
    // The full-screen lyrics window, loaded (hidden) at its first reference.
    frmLyricsFullScreen* LyricsFullScreen();

    // The player's tag readers with the current-song fields (ReadTitle, ReadAlbum, ReadArtist, SongBPM,
    // CurrentLyrics, ReadingSelected, PanelBeingFilled, PlayingPanel, ...). The window's own CoverFound and
    // RemImage, of the song a deck starts, are taken from them by GetPlayingCover.
    tags::PlayerTags* Tags = nullptr;

    // ---- Play list editing (frmPlayerMainAddSongs.cpp, frmPlayerMainClear.cpp, frmPlayerMainDefaultList.cpp,
    //      frmPlayerMainPlayListFiles.cpp, frmPlayerMainOrder.cpp; DefaultList, TempoAnalysis) ----
    // Every routine that changes the list changes the engine's list 0 (or the default play-list files that
    // the engine then loads) and rebuilds ListView1 from it. Those that rebuild run `then` once the rebuild
    // has ended. A command, a move or an insert asked for while an add or a rebuild runs is ignored (the
    // list commands are disabled meanwhile).
    bool ListEditBusy() const;
    // Adding songs: the picker, then PickedFiles(0 .. PickedFileLast) in the order they were picked, at the
    // place AddSongsMode gives. In tempo mode each song's tempo is read; songs without one are analysed on
    // the clip player after one question. The add runs from the event loop behind PanelLoading.
    void mnuAddSong_Click();
    void mnuAddSongsBPM_Click();
    void AddFileToPlayList(int list, QTreeView* view, std::function<void()> then = {});
    // Stores a song's tempo (an analysis's or a tapped one); says "Cannot save the tempo of <file>" when
    // the song's tag could not be written.
    void SaveSongTempo(const QString& path, float& tempo);
    // Clearing and removing.
    void ClearAllLists(int list, QTreeView* view);
    void btnClearPlayList_MouseDown(int Button, int Shift, int X, int Y);
    void btnClearPlayList_MouseUp(int Button, int Shift, int X, int Y);
    void btnRemoveSelected_MouseDown(int Button, int Shift, int X, int Y);
    void btnRemoveSelected_MouseUp(int Button, int Shift, int X, int Y);
    // The default play list (plst.m3u, plst.VLB) and the moves, which go through it.
    bool SaveDefaultPlayList();
    void ReadDefaultPlayList();
    void WriteDefaultPlayList();
    void LoadDefaultPlayList(int list, QTreeView* view, std::function<void()> then = {});
    // The insert protocol for other windows (favourites, song database): puts the songs, in their order,
    // at the place AddSongsMode gives, through the default play-list files. False, with nothing done and
    // `then` never run, while the list is being changed or when no song has a path a list can hold.
    bool InsertSongs(const std::vector<PlayListEntry>& songs, std::function<void()> then = {});
    void FindNowPlaying();
    // direction: -1 up, 0 down.
    void MoveSelectedSong(QTreeView* view, int direction, std::function<void()> then = {});
    void MoveList(bool up);
    void MoveListTo(int from);
    void DoMove();
    // Move buttons: btnRound(3) down, btnRound(4) up.
    void MoveButton_Click(int Index);
    // Play-list files.
    void mnuLoadPlayList_Click();
    void mnuLoadPlayListBPM_Click();
    void mnuSavePlayList_Click();
    void LoadPlayListFile(int list, QTreeView* view, std::function<void()> then = {});
    void SavePlayListFile();
    // Ordering.
    void OrderByTitle();
    void OrderByAlbum();
    void OrderByArtist();
    void OrderByBPM();
    void ResetOrder();
    void CreateTempPlayList();
    void LoadTempPlayList(int list, QTreeView* view);
    void SortPlayList();
    // The order selectors imgARR(24) to imgARR(28), by imgARR_Click.
    void OrderSelector_Click(int Index);
    // Lights order selector `on` (24 to 28) and puts the other four off.
    void ShowOrderSelectors(int on);

    TempoAnalysis* BPMAnalysis = nullptr; // on the clip player; its clock is tmrNoBPM unless a test sets one

    // ---- List tools: search, play statistics, covers and favourites (frmPlayerMainSearch.cpp,
    //      frmPlayerMainStats.cpp, frmPlayerMainCover.cpp, frmPlayerMainFavs.cpp; ListSearch, PlayStats,
    //      CoverWrite, Favourites, frmLast40) ----
    // The list tools by index: 14, 17, 18 choose the searched column; 16 searches; 22 lyrics search and
    // 23 artist web site (mnuOW) for the selected panel; 24 to 28 order the list; 29 adds the song last
    // started on a deck to the favourites.
    void imgARR_Click(int Index);
    // A key for txtSearch before it takes effect: true when the key is swallowed (Enter searches).
    bool txtSearch_KeyPress(int KeyAscii);
    void txtSearch_KeyUp();
    // Scrolls the song panels to the list view's selected row and selects its panel.
    void GotoSong();
    // Play statistics: counting a deck start, ranking, positions and stars of the shown panels, the rating
    // range (mnuTop20 2, mnuStats100 0, mnuStats500 1) and StatsMP3W.dat.
    void DoStats(const QString& path);
    void SortStats();
    void ShowStats();
    void ShowStatsNoSort();
    void LoadStatsRange();
    void LoadStats();
    bool SaveStats();
    void mnuStatsRange_Click(int range);
    void mnuResetStats_Click();
    // Covers of the song panels: the pop-up, copy, paste and search.
    void AlbumCover_Click(int Index);
    void btnCoverSearch_Click(int Index);
    void mnuCopy_Click();
    void mnuPaste_Click();
    void mnuSearchCover_Click();
    // Favourites: the store (Favourites.h), its files, and the favourites window frmLast40.
    void UpdateFavs(const QString& path);
    void LoadFavs();
    bool SaveFavs();
    void btnOrderBPM_Click();

    // Windows of other subsystems that these commands open, through ToolHooks.h: the lyrics editor
    // (ShowLyricsEditor) reads LyricsSearchText and LyricsSongFile. The advanced tag editor's cover search
    // is player::ShowCoverSearch; "Search for Album Cover" is offered once it is installed.
    using CoverSearchRequest = player::CoverSearchRequest;

    std::array<int, 5> StarThresholds{}; // range size, then the last positions of five, four, three, two stars

    // ---- Decks (frmPlayerMainDecks.cpp, frmPlayerMainPlay.cpp, frmPlayerMainDisplay.cpp,
    //      frmPlayerMainPosition.cpp, frmPlayerMainSpeedPitch.cpp; deck/DeckController.h, SpeedPitchMemory.h) ----
    // Naming songs on the decks.
    void PutToDeck();
    void NameOnDeck(int deck);
    void ClearDeck(int deck);
    void Thetxt_Click(int Index);
    void Sh_Click(int Index);
    void imgArr2_Click(int Index);
    // 0 only deck A active (playing or paused), 1 only deck B, -1 both, -2 neither.
    int PlayerNum();
    // Play, stop and pause; code that presses Play calls the MouseUp handler alone.
    void btnPlay_MouseDown(int Button, int Shift, int X, int Y);
    void btnPlay_MouseUp(int Button, int Shift, int X, int Y);
    void btnPlay2_MouseDown(int Button, int Shift, int X, int Y);
    void btnPlay2_MouseUp(int Button, int Shift, int X, int Y);
    void btnPause_MouseDown(int Button, int Shift, int X, int Y);
    void btnPauseB_Click();
    void Amp3dj1_PlayStarted(int player);
    // Deck display.
    void ShowPlayingCover(int deck); // deck: the deck that starts
    void tmrDuration_Timer();
    // Position knobs, scratch sounds, buffering line and the display swap.
    void btnSliderPos_MouseDown(int Index, int Button, int Shift, int X, int Y);
    void btnSliderPos_MouseMove(int Index, int Button, int Shift, int X, int Y);
    void btnSliderPos_MouseUp(int Index, int Button, int Shift, int X, int Y);
    void PlaySliderClip(const QString& path, int deck);
    void Amp3dj1_PositionReset(int player);
    void Amp3dj1_BufferingProgress(int player, int track, int percent);
    void Amp3dj1_BufferingDone(int player, int track);
    void btnSwapSpectrum_Click();
    // Speed and pitch knobs and their memory.
    void btnSpeed_MouseDown(int Button, int Shift, int X, int Y);
    void btnSpeed_MouseMove(int Button, int Shift, int X, int Y);
    void btnSpeed_MouseUp(int Button, int Shift, int X, int Y);
    void btnBposn_MouseDown(int Button, int Shift, int X, int Y);
    void btnBposn_MouseMove(int Button, int Shift, int X, int Y);
    void btnBposn_MouseUp(int Button, int Shift, int X, int Y);
    void ClearSpeedA_Click();
    void btnPitch_Click();
    void cmdMemorise_Click();
    void cmdReset_Click();
    void tmrMem_Timer();
    void LoadSpeedPitch();
    bool SaveSpeedPitch();
    void AdjustSpeedPitch(int player);
    void ShowSpeedPitch(int player);

    // ---- Volume knobs and ramps, cue offsets and offset play, crossfade (frmPlayerMainVolume.cpp,
    //      frmPlayerMainCueOffsets.cpp, frmPlayerMainCrossfade.cpp; deck/VolumeRamp.h, mix/CrossfadePlan.h) ----
    // Volume knobs (Index: deck) and the per-deck fade-in and fade-out ramps of offset play.
    void btnVolume_MouseDown(int Index, int Button, int Shift, int X, int Y);
    void btnVolume_MouseMove(int Index, int Button, int Shift, int X, int Y);
    void btnVolume_MouseUp(int Index, int Button, int Shift, int X, int Y);
    void tmrFadeIn_Timer(int Index);
    void tmrFadeOut_Timer(int Index);
    void Amp3dj1_VolumeChanged(int player, float volume);
    // Both decks and the clip player at their stored volumes, once the settings are read.
    void SetVolume();
    // lr 0 deck A, 1 deck B: knob and engine volume to vol (0..100); any other lr does nothing.
    void SetLRVolume(int lr, double vol);
    // Cue offsets, offset play and the volume switches.
    void IsOffset(const QString& txt, int player); // the offset LED of deck `player` for title txt
    // The deck-panel elements of btnHideLyrics_Click: 11 and 12 link the volume knobs, 13 and 14 take a
    // deck's volume for auto fade, 21 and 22 memorise a deck's cue offset.
    void MixerButton_Click(int Index);
    void BtnOffsetPlay_MouseDown(int Button, int Shift, int X, int Y);
    void BtnOffsetPlay_MouseUp(int Button, int Shift, int X, int Y);
    void BtnOffsetPlay2_MouseDown(int Button, int Shift, int X, int Y);
    void BtnOffsetPlay2_MouseUp(int Button, int Shift, int X, int Y);
    // The crossfade button, the fade itself and the fader's events.
    void btnEffetcPlay_MouseDown(int Button, int Shift, int X, int Y);
    void btnEffetcPlay_MouseUp(int Button, int Shift, int X, int Y);
    void DoFade();
    void SetFaderDefault();
    void SetFaderBeatMatch();
    // Clears the beat-match state (the beat detector's counters and levels) and stops the override.
    void ResetBeatMatch();
    void Amp3dj1_SoundLoaded(int player, int track);
    void Amp3dj1_FadeStarted(int player);
    void Amp3dj1_FaderActive(int player);
    void Amp3dj1_FadeFinished(int player);

    // ---- Outside controls ----
    Amp3dj* Amp3dj1 = nullptr;
    recorder::ActiveSoundRecorder* ActiveSoundRecorder1 = nullptr;
    // The recorder's end events: a finished job or recording sets RecorderDone to 100, a finished
    // conversion BurnConvertDone too.
    void ActiveSoundRecorder1_ConvertDone(int Code);
    void ActiveSoundRecorder1_RecordingStopped();
    tagattr::ID3VX* cTags = nullptr;
    QString HelpFile;

    // ---- The CD panel and its title cache (frmPlayerMainCD.cpp) ----
    // PanelCD holds lstCD, lblCDTitle and HideCDPanel; btnCD shows it. The recorder's disc watch fills it
    // on insertion, from Cache/<disc id>.txt when that exists, else from the engine while the CD database
    // is asked; a successful answer for the same disc writes the cache.
    QString CDDiscId;     // disc in the first drive at its last insertion
    int CDDBAnswered = 0; // -1 once an answer has been applied to the CD window in this run
    void buildCDPanel();
    void setupCDPanel();
    void CdDiscChanged(int drive, int state);
    void CddbInfoReady(int drive, int status);
    void ListCDTrackNames();
    void WriteCDCache();
    void LoadAlbum();
    // The cache file of CDDiscId; empty while the id is not 8 hex digits.
    QString CDCachePath() const;
    // The long form of app::FilterBadChars.
    static QString FilterBadChars(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Construction (frmPlayerMainBuild*.cpp).
    void buildTimers();
    void buildTopBar();
    void buildListArea();
    void buildNowPlaying();
    void buildToolColumn();
    void buildEqualizer();
    void buildSpeedPitch();
    void buildLyricsPanel();
    void buildBottomStrip();
    void buildDeck(int deck, double left);
    void buildMixer(double left);
    // The pop-up menus and the wiring of the toolbar, menus and dialogs' commands (frmPlayerMainMenus.cpp).
    void buildCommands();
    void buildMenus();

    // Start-up after the start-up wait (frmPlayerMainStartup.cpp).
    void continueLoad();
    // The size and place the window had when the program last closed.
    void restoreSize();
    void sizeFirstRun();
    void applyLoadedSettings();

    // Equalizer and clips: their controls, menus and connections.
    void setupEqualizer();
    void buildClips();
    void buildManualBeat();
    void setupClips();
    void setupClipPlayer();
    void playClipButton(int k);
    void assignClipButton(int k);
    void selectClipBank(int bank);
    void nudge(int player);
    void showBeatWindow();
    SkinImage* clipKnob(ClipKnob knob) const;
    int m_draggedEQKnob = -1;

    // Beat matching, auto-mix chain and mixer switches.
    void setupBeatMatch();
    void setupAutoMix();
    void setupSwitches();
    struct NextNaming {
        bool listEnd = false;   // the playing song is the last entry: nothing was named
        bool stop = false;      // the stop-after count is reached: named, but not to be started
        bool noneLoads = false; // no song from the named one to the list's end can be loaded
    };
    NextNaming nameNextSong();
    // Moves the idle deck past the songs that cannot be loaded, marking their rows; false when none from
    // its song to the list's end loads (the deck is then empty).
    bool skipUnloadableSongs(const DeckParts& idle);
    // What the chain skipped last, shown after the now-playing line until the chain moves on.
    QString m_skippedNote;
    int panelForRow(int k);
    bool neitherDeckPlays();
    void tidyDeck(const DeckParts& d);
    void resetDisplayWhenIdle();
    void switchBeatMatch();

    // Engine set-up and events (frmPlayerMainEngine.cpp).
    void setupEngine();

    // The decks' own controls and their wiring (frmPlayerMainDecks.cpp).
    void setupDecks();
    // The wiring of the volume knobs, ramps, offset play, volume switches and crossfade
    // (frmPlayerMainCrossfade.cpp).
    void setupMixer();

    // List tools: search, statistics, covers and favourites.
    void setupListTools();
    void setupStats();
    void setupCovers();
    void setupFavourites();
    void searchLyrics();
    void showCoverMenu(int Index, bool fromSearchButton);
    void pasteCover(int panel);

    // Play list and song views.
    void setupSongViews();
    // The list readers by the song's type (title, album, artist; the tempo in tempo mode), then the file
    // name when they found no title.
    void readListTags(const QString& path);
    // Reads the song's own row texts and, in tempo mode, its stored tempo (tag or tempo cache); the tempo.
    double readSongRow(const QString& path);
    void fillRow(int i);
    void fillSlice();
    void endFill();
    void keepSideRows();
    void setListCommandsEnabled(bool enabled);
    ListFill m_fill;
    QTimer* tmrFill = nullptr;
    bool m_movePending = false;
    WindowTagHost* m_tagHost = nullptr; // a child object of the window; it owns Tags
    QPointer<frmLyricsFullScreen> m_lyricsFullScreen;

    // Play list editing.
    void setupPlayListEditing();
    void addSongs();
    void addSlice();
    void addFile(const QString& path);
    void endAdd();
    void afterAddRebuild();
    // Fills SideTitles .. SideTempos from a side file and sets SideFileLoaded; false without the file.
    bool loadSideArrays(const QString& sidePath);
    // Writes columns 2 to 5 of the rows, in their shown order, as a side file.
    bool writeRowsSideFile(const QString& sidePath) const;
    // Saves the list and reads it back into the default-list arrays, as long as the engine's list.
    void takeDefaultList();
    // Writes the arrays and loads them back into the engine and the list view.
    void reloadDefaultList(std::function<void()> then);
    // Selects row (from 1) and lets the song panels follow it.
    void showRow(int row);
    void orderBy(int column, bool descending);
    void sortRows(int column, bool descending);
    SongAdd m_add;
    QTimer* tmrAdd = nullptr;
    int m_defaultListRow = 0;  // the row LoadDefaultPlayList selects again
    int m_listCommandsOff = 0; // nesting depth of setListCommandsEnabled(false)

    QSize screenSizePixels() const;

    QSize m_screenSize;
    bool m_firstRun = false;
    bool m_laidOut = false;
};

} // namespace player
