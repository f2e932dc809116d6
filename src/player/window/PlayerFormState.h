#pragma once
// The player window's form variables: the start-up flags and the state of the decks, the volume ramps and
// the crossfade that the window's handlers share. GUI thread only.

#include "player/deck/DeckController.h"
#include "player/deck/EngineCalls.h"

#include <QImage>
#include <QString>

#include <array>
#include <memory>

namespace player {

struct PlayerFormState {
    // Start-up and layout.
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

    // Decks.
    QImage RemImage;      // cover of the song that starts
    QImage imgCDB;        // default disc picture
    QImage imgBlack;      // blanks both cover viewers
    int CoverFound = 0;   // -1: the starting song has a cover
    int DeckACDTrack = 0; // CD track named on deck A, from 1
    int DeckBCDTrack = 0;
    int CDTrackSelected = 0; // -1: the last selection was a CD track
    int NextDeckToggle = 0;  // 1: PutToDeck names deck B next when both carry a caption
    int IncomingDeck = 0;    // engine player the next crossfade brings in
    float PlayingBPM = 0;    // tempo of the playing song, 0 = none yet
    QString DeckSongPath;    // song last started (a CD track's caption); keys the speed memory
    int FadeRunning = 0;     // -1 while a crossfade runs
    int ListEndReached = 0;  // -1 once the auto-mix chain reached the list's end
    int SeekRestart = 0;     // -1: deck A's position knob was pressed
    int SliderTouched = 0;   // -1: the mouse moved over a position knob while a song played
    int ClipPlaying = 0;     // -1 while a scratch or effect sound plays on the clip player
    int CDLoadDeck = 0;      // deck whose CD track loaded last
    int DeckABuffering = 0;  // -1 while deck A's CD track is read
    int DeckBBuffering = 0;
    int DefaultCoverShown = 0; // -1 while the cover shows the default disc
    int SpeedKnobBlink = 0;
    int PitchKnobBlink = 0;
    int DeckAButtonFrame = 0; // next animation picture of imgArr2(1); 0 starts again
    int DeckBButtonFrame = 0;
    int DeckAAlertShown = 0; // 1: the near-end alert showed during this stretch at or above 90 %
    int DeckBAlertShown = 0;
    int KnobDragging = 0;    // -1 while any skinned knob is held
    int KnobGrabOffset = 0;  // pixels between the cursor and the held knob's left edge
    int SpectrumSwapped = 0; // 1 while the alternative displays show

    // Deck A and deck B in the engine (with their volume ramps of offset play), and the calls they make on it.
    std::unique_ptr<DeckCalls> DeckEngine;
    std::array<std::unique_ptr<DeckController>, 2> Decks;

    // Volume knobs and ramps, cue offsets and offset play, crossfade.
    double IncomingBPM = 0;    // tempo of the song the next crossfade brings in
    int IncomingListIndex = 0; // engine list index of the song loaded for the crossfade
    int FadeWaitsForCD = 0;    // -1: the crossfade waits for the incoming CD track to load
    int FadeButtonMouse = 0;   // mouse button of the last accepted crossfade press (2 right)
    int FadeJustEnded = 0;     // -1 from FadeFinished until the next song-finished event
};

} // namespace player
