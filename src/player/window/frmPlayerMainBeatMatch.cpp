// Beat matching on the player window: the incoming deck's tempo brought to the playing song's, the beat
// detector fed by the engine's peak levels (BeatDetector does the counting), the engine's beat latches and
// tempo reports, the forced fade after 14 s, and the beat LEDs of the manual-beat panel.
#include "player/window/frmPlayerMain.h"

#include "engine/Amp3dj.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "player/state/PlayerState.h"

#include <QTimer>

namespace player {

namespace {

constexpr int PictureLEDLit = 96;

int OtherDeck(int deck)
{
    return deck == 1 ? 0 : 1;
}

} // namespace

void frmPlayerMain::setupBeatMatch()
{
    connect(Amp3dj1, &Amp3dj::PeakLevels, this, &frmPlayerMain::Amp3dj1_PeakLevels);
    connect(Amp3dj1, &Amp3dj::BeatLatched, this, &frmPlayerMain::Amp3dj1_BeatLatched);
    connect(Amp3dj1, &Amp3dj::BpmDetected, this, &frmPlayerMain::Amp3dj1_BpmDetected);
    connect(tmrOveride, &QTimer::timeout, this, &frmPlayerMain::tmrOveride_Timer);
}

void frmPlayerMain::MatchBPM()
{
    if (const std::optional<float> percent = BeatDetector::MatchPercent(PlayingBPM, IncomingBPM))
        Amp3dj1->SetTempo(IncomingDeck, *percent);
    Detector.StartSearch();
}

void frmPlayerMain::Amp3dj1_PeakLevels(int player, int left, int right)
{
    if (player != 0 && player != 1)
        return;
    if (!PanelManualBeat->isHidden())
        GetBeat(player, left, right);
    switch (Detector.PeakLevels(player, IncomingDeck, left, right)) {
    case BeatDetector::Step::StartFade:
        LEDBeatGot->setPicture(PictureLEDLit);
        if (AutoClip == 1)
            PlayClip();
        Amp3dj1->Fader.Start();
        break;
    case BeatDetector::Step::PauseIncoming:
        Amp3dj1->Pause(IncomingDeck);
        Amp3dj1->SetVolume(IncomingDeck, Amp3dj1->GetVolume(OtherDeck(IncomingDeck)));
        break;
    case BeatDetector::Step::None:
        break;
    }
}

void frmPlayerMain::Amp3dj1_BeatLatched(int player)
{
    if (player != 0 && player != 1)
        return;
    if (!Detector.BeatLatched(player, IncomingDeck))
        return;
    LEDLatched->setPicture(PictureLEDLit);
    Amp3dj1->SetVolume(IncomingDeck, DeckAVolume);
}

void frmPlayerMain::Amp3dj1_BpmDetected(int player, float bpm)
{
    // The clip player's reports answer the play list's own tempo analysis (TempoAnalysis), and a deck's
    // report during that analysis is the deck's tempo, not the analysis's answer.
    if (player != 0 && player != 1)
        return;
    Detector.TempoReported(player, bpm);
}

void frmPlayerMain::GetBeat(int player, int left, int)
{
    if (BeatStatsReset == -1) {
        for (BeatLedState& state : BeatLeds) {
            state.Average = 0;
            state.Count = 0;
        }
        BeatStatsReset = 0;
    }
    if (player != 0 && player != 1)
        return;
    SkinImage* first = ManualBeat.value(player == 0 ? 1 : 3);
    SkinImage* second = ManualBeat.value(player == 0 ? 2 : 4);
    if (!first || !second)
        return;
    // While both decks play only the deck in use blinks.
    if (DeckAPlaying == -1 && DeckBPlaying == -1 && CurrentDeck == OtherDeck(player)) {
        first->hide();
        second->hide();
        return;
    }
    switch (StepBeatLed(BeatLeds[player], left, ManualBeatWindow)) {
    case BeatLed::First:
        first->show();
        second->hide();
        break;
    case BeatLed::Second:
        second->show();
        first->hide();
        break;
    case BeatLed::Unchanged:
        break;
    }
}

void frmPlayerMain::tmrOveride_Timer()
{
    tmrOveride->stop();
    DoOveride();
}

void frmPlayerMain::DoOveride()
{
    // Only a beat-matched fade that still waits for its start is forced. A standard fade that runs
    // longer than the override, or beat matching switched off during one, must not pause the song
    // that is fading in.
    if (Detector.LatchSearch != 1)
        return;
    if (Amp3dj1->PlayerStatus(IncomingDeck) != Amp3dj::StatusPaused)
        Amp3dj1->Pause(IncomingDeck);
    Detector.IncomingPaused = -1;
    Amp3dj1->SetVolume(IncomingDeck, Amp3dj1->GetVolume(OtherDeck(IncomingDeck)));
    Detector.WatchIncoming = 0;
    if (AutoClip == 1)
        PlayClip();
    Amp3dj1->Fader.Start();
    Detector.LatchSearch = 0;
    ResetBeatMatch();
}

} // namespace player
