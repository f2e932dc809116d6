// Deck play, stop and pause on the window: the Play button's press and release (which loads and starts the
// named song through its deck, or stops a playing or paused deck), the Pause buttons, and the engine's
// start event, which makes the started deck the deck in use and switches the deck display on.
#include "player/window/frmPlayerMain.h"

#include "app/RuntimeText.h"
#include "engine/Amp3dj.h"
#include "player/deck/DeckController.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "player/state/PlayerState.h"
#include "player/window/DeckParts.h"

#include <QLabel>
#include <QTimer>

namespace player {

namespace {

void ShowIdle(const DeckParts& d)
{
    d.play->setPicture(1);
    d.play->setToolTip(QStringLiteral(" Play Sound "));
}

void PlayPress(frmPlayerMain& w, int deck)
{
    AutoPlayCount = 0;
    const DeckParts d = PartsOf(w, deck);
    if (OtherDeckBuffers(w, d))
        return;
    const int active = w.PlayerNum();
    const bool named = !d.caption->text().isEmpty();
    // The engine's list is the play list; the grid only mirrors it.
    if (w.Amp3dj1->PlayListCount(0) <= 0 && SongPlaying == 0 && !named) {
        w.Message(QStringLiteral("Play"),
                  QStringLiteral("No tracks loaded - select File from the Menu Bar and select files to the play list"),
                  0);
        return;
    }
    if (named)
        d.play->setPicture(active == -2 ? 2 : 4);
    else
        w.ShowAddSongHint();
}

void StopDeck(frmPlayerMain& w, const DeckParts& d)
{
    w.PanelPlayingView(0);
    w.Decks[d.player]->stop();
    w.ResetBeatMatch();
    w.FadeRunning = 0;
    w.PlayingBPM = 0;
    d.volumeKnob->setPicture(66);
    // The stopped deck is the one the next crossfade brings in, never the deck that still plays.
    w.IncomingDeck = d.player;
    ShowIdle(d);
    d.pause->setPicture(9);
    w.ListEndReached = 0;
}

void LoadAndStart(frmPlayerMain& w, const DeckParts& d)
{
    Amp3dj& engine = *w.Amp3dj1;
    const bool cd = IsCDCaption(d.caption->text());
    // A CD track has no list entry: its deck's list index may name any song, so nothing is read from it.
    const QString path = cd ? QString() : engine.PlayListItem(0, d.listIndex, Amp3dj::FieldPath);
    if (cd)
        w.CoverFound = 0;
    else
        w.GetPlayingCover(path);
    DeckController& deck = *w.Decks[d.player];
    int result;
    if (cd) {
        result = deck.loadCDTrack(d.cdTrack, d.volume);
        w.CDLoadDeck = d.player;
    } else {
        // No list entry behind the deck's index (another list was loaded) fails the load: the deck would
        // otherwise show Stop with nothing playing.
        result = deck.load(path, d.volume);
    }
    if (result != Amp3dj::Ok) {
        w.Message(QStringLiteral("Load Sound"), CannotLoadText(), 0);
        ShowIdle(d);
        return;
    }
    if (cd) {
        w.DeckSongPath = d.caption->text();
    } else {
        w.DoStats(path);
        w.DeckSongPath = path;
        engine.LrcLoad(d.player, LyricsFileFor(path));
    }
    w.ShowPlayingCover(d.player);
    if (w.PlayingBPM == 0 && !cd)
        w.PlayingBPM = static_cast<float>(app::Val(w.ListSubItem(d.listIndex + 1, 5)));
    w.IncomingDeck = d.player == 0 ? 1 : 0;
    deck.play();
    d.play->setPicture(3);
    d.play->setToolTip(QStringLiteral(" Stop Sound "));
    if (!d.fadeIn->isActive())
        d.offsetPlay->setPicture(87);
    d.offsetPlay->setToolTip(QStringLiteral(" Fade Stop "));
}

void PlayRelease(frmPlayerMain& w, int deck)
{
    const DeckParts d = PartsOf(w, deck);
    if (OtherDeckBuffers(w, d) || d.caption->text().isEmpty())
        return;
    if (w.Decks[deck]->active())
        StopDeck(w, d);
    else
        LoadAndStart(w, d);
}

void PauseOrResume(frmPlayerMain& w, int deck)
{
    const DeckParts d = PartsOf(w, deck);
    if (d.fadeIn->isActive() || d.fadeOut->isActive())
        return;
    switch (w.Decks[deck]->pauseOrResume()) {
    case DeckController::Pause::Resumed:
        d.pause->setPicture(9);
        break;
    case DeckController::Pause::Paused:
        d.pause->setPicture(10);
        break;
    case DeckController::Pause::None:
        break;
    }
}

} // namespace

void frmPlayerMain::btnPlay_MouseDown(int, int, int, int)
{
    PlayPress(*this, 0);
}

void frmPlayerMain::btnPlay_MouseUp(int, int, int, int)
{
    PlayRelease(*this, 0);
}

void frmPlayerMain::btnPlay2_MouseDown(int, int, int, int)
{
    PlayPress(*this, 1);
}

void frmPlayerMain::btnPlay2_MouseUp(int, int, int, int)
{
    PlayRelease(*this, 1);
}

void frmPlayerMain::btnPause_MouseDown(int, int, int, int)
{
    PauseOrResume(*this, 0);
}

void frmPlayerMain::btnPauseB_Click()
{
    PauseOrResume(*this, 1);
}

void frmPlayerMain::Amp3dj1_PlayStarted(int player)
{
    // Only the decks count here; the clip player's starts change nothing.
    if (player != 0 && player != 1)
        return;
    const DeckParts d = PartsOf(*this, player);
    CommandLineFile.clear();
    if (SliderTouched == 0)
        NowPlayingIndex = ListSelectedRow();
    SliderTouched = 0;
    tmrPlay[3]->stop();
    btnHideLyrics[10]->show();
    AdjustSpeedPitch(player);
    d.play->setPicture(3);
    d.offsetPlay->setPicture(87);
    d.offsetPlay->setToolTip(QStringLiteral(" Fade Stop "));
    d.play->setToolTip(QStringLiteral(" Stop Sound "));
    // A beat-matched fade starts the incoming deck silently while the other plays: its display stays.
    if (!(PlayerNum() == -1 && player == IncomingDeck))
        BtnSpectrum[player]->show();
    ShowStats();
    if (SeekRestart == 0) {
        CurrentDeck = player;
        BeatStatsReset = -1;
    } else {
        SeekRestart = 0;
    }
    UpdateNowPlaying();
    UpdateBigLyrics();
    d.playing = -1;
    SongPlaying = 1;
    CurrentDeck = player;
    tmrDuration->start();
    ShowSpeedPitch(player);
}

} // namespace player
