// The auto-mix chain and the end of a song: the decks' fading points (85 % for beat-matched fades, 95 %
// for standard ones), NextSong (crossfade into the next list song) and NextSong2 (start it plainly when
// the last one has ended), the songs the chain skips because they cannot be loaded, the stop-after count,
// the list end, the tidying of a deck whose song ended or was stopped, and the fade-to-next button of the
// now-playing panel.
#include "player/window/frmPlayerMain.h"

#include "app/Twips.h"
#include "engine/Amp3dj.h"
#include "pictureviewer/PictureViewer.h"
#include "player/mix/AutoMixChain.h"
#include "player/playlist/PlayListModel.h"
#include "player/playlist/PlayListView.h"
#include "player/skin/PlayerControls.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "player/state/PlayerState.h"
#include "player/window/DeckParts.h"

#include <QFileInfo>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>

namespace player {

namespace {

constexpr int ClipPlayer = 3;
constexpr int PictureKnobSteady = 84;

bool Plays(int status)
{
    return status != Amp3dj::StatusEmpty && status != Amp3dj::StatusStopped;
}

const QColor TimeGrey(219, 219, 219);

// The play and offset-play buttons of an idle deck.
void ShowDeckIdle(const DeckParts& d)
{
    d.play->setPicture(1);
    d.play->setToolTip(QStringLiteral(" Play Sound "));
    d.offsetPlay->setPicture(5);
    d.offsetPlay->setToolTip(QStringLiteral(" Fade Offset Play "));
}

} // namespace

void frmPlayerMain::setupAutoMix()
{
    connect(Amp3dj1, &Amp3dj::SongEnded, this, &frmPlayerMain::Amp3dj1_SongEnded);
    connect(Amp3dj1, &Amp3dj::SongStopped, this, &frmPlayerMain::Amp3dj1_SongStopped);
    connect(Amp3dj1, &Amp3dj::PositionTriggerReached, this, &frmPlayerMain::Amp3dj1_PositionTriggerReached);
    // After the crossfade's own handler: a deck that faded out but was already cleared (its song ended
    // before a forced fade, or it was stopped during the fade) has no end still to come, so the next song
    // end is an ordinary one. Read from the deck itself, this holds on every way into and out of a fade.
    connect(Amp3dj1, &Amp3dj::FadeFinished, this, [this](int player) {
        if ((player == 0 || player == 1) && Amp3dj1->PlayerStatus(1 - player) == Amp3dj::StatusEmpty)
            FadeJustEnded = 0;
    });
    connect(btnFadeNext, &SkinImage::Click, this, &frmPlayerMain::btnFadeNext_Click);
    connect(btnFadePrev, &SkinImage::Click, this, &frmPlayerMain::btnFadePrev_Click);
}

// ---- Naming the next song ----

frmPlayerMain::NextNaming frmPlayerMain::nameNextSong()
{
    ListView1->selectRow(NowPlayingIndex);
    NextNaming naming;
    naming.stop = StopAfterReached(EarlyStop, AutoPlayCount, EarlyStopCount);
    const int selected = ListSelectedRow();
    // Without a selection this test cannot apply, and the idle deck keeps its list index below.
    if (selected > 0 && selected >= ListRowCount()) {
        naming.listEnd = true;
        return naming;
    }
    AutoPlayCount = NextAutoPlayCount(AutoPlayCount, EarlyStopCount);
    AutoSelecting = -1;

    const DeckParts idle = PartsOf(*this, CurrentDeck == 1 ? 0 : 1);
    // A song the user named on the idle deck stays and plays next.
    if (idle.caption->text().isEmpty()) {
        // The 1-based now-playing row is the 0-based index of the entry after it.
        if (selected > 0)
            idle.listIndex = selected;
        const int k = idle.listIndex + 1;
        if (k >= 1 && k <= ListRowCount())
            idle.caption->setText(ListSubItem(k, 2));
        IsOffset(idle.caption->text(), idle.player);
    }
    m_skippedNote.clear();
    if (!IsCDCaption(idle.caption->text()) && !skipUnloadableSongs(idle)) {
        naming.noneLoads = true;
        return naming;
    }
    const int k = idle.listIndex + 1;
    ListView1->selectRow(k);
    SelectedListIndex = k;
    SelectSong(panelForRow(k));
    return naming;
}

bool frmPlayerMain::skipUnloadableSongs(const DeckParts& idle)
{
    QStringList skipped;
    bool loads = false;
    while (idle.listIndex >= 0 && idle.listIndex < ListRowCount()) {
        const QString path = Amp3dj1->PlayListItem(0, idle.listIndex, Amp3dj::FieldPath);
        if (Amp3dj1->CanLoadSong(path)) {
            loads = true;
            break;
        }
        ListModel->markUnloadable(idle.listIndex, CannotLoadText());
        skipped << QFileInfo(path).fileName();
        ++idle.listIndex;
        idle.caption->setText(ListSubItem(idle.listIndex + 1, PlayListModel::ColTitle));
    }
    if (!loads) {
        idle.caption->clear();
        IsOffset(QString(), idle.player);
    } else if (!skipped.isEmpty()) {
        IsOffset(idle.caption->text(), idle.player);
    }
    if (!skipped.isEmpty()) {
        m_skippedNote = QStringLiteral("Skipped, cannot load: ") + skipped.join(QStringLiteral(", "));
        lblCurrent->setText(m_skippedNote);
        std::fprintf(stderr, "%s\n", qPrintable(m_skippedNote));
    }
    return loads;
}

int frmPlayerMain::panelForRow(int k)
{
    const int n = VisiblePanels;
    if (k <= n) {
        VScroll1->setValue(0);
        return k - 1;
    }
    const int d = k - VScroll1->value();
    if (d >= 1 && d <= n + 1)
        return d - 1;
    VScroll1->setValue(k - n - 1);
    return n;
}

void frmPlayerMain::NextSong()
{
    AdvancingToNext = -1;
    const NextNaming naming = nameNextSong();
    if (naming.noneLoads) {
        // The playing song plays on to its end; nothing after it can follow.
        AdvancingToNext = 0;
        Message(QStringLiteral("Fade"), QStringLiteral("First song not loaded"), 0);
        return;
    }
    if (!naming.listEnd && !naming.stop) {
        NowPlayingChanged = -1;
        btnEffetcPlay_MouseUp(0, 0, 0, 0);
    }
    AdvancingToNext = 0;
}

void frmPlayerMain::NextSong2()
{
    const NextNaming naming = nameNextSong();
    if (naming.noneLoads) {
        Message(QStringLiteral("Fade"), QStringLiteral("First song not loaded"), 0);
        return;
    }
    if (naming.listEnd) {
        ListEndReached = -1;
        // The other deck's Play: a song named there starts, a playing deck stops, an empty one does nothing.
        if (CurrentDeck == 0)
            btnPlay2_MouseUp(0, 0, 0, 0);
        else
            btnPlay_MouseUp(0, 0, 0, 0);
        return;
    }
    if (naming.stop)
        return;
    if (CurrentDeck == 1)
        btnPlay_MouseUp(0, 0, 0, 0);
    else
        btnPlay2_MouseUp(0, 0, 0, 0);
}

// ---- Fading points ----

void frmPlayerMain::Amp3dj1_PositionTriggerReached(int player, int id)
{
    if (player == ClipPlayer)
        return;
    ChainState state;
    state.selectedRow = ListSelectedRow();
    state.rowCount = ListRowCount();
    state.listEndReached = ListEndReached == -1;
    state.autoPlay = AutoPlay == 1;
    state.autoFade = AutoFade != 0;
    state.beatMatchOn = BeatMatchOn == 1;
    const FadePoint point = FadePointReached(player, id, state);
    if (point == FadePoint::None)
        return;
    if (point == FadePoint::BeatMatched)
        tmrOveride->start();
    NextSong();
}

// ---- End and stop of a song ----

void frmPlayerMain::resetDisplayWhenIdle()
{
    tmrDuration->stop();
    lblCurrent->clear();
    btnHideLyrics[10]->hide();
    SongPlaying = 0;
    for (int deck = 0; deck < 2; ++deck) {
        lblTime[deck]->clear();
        app::SetLeftTwips(btnSliderPos[deck], 0);
    }
}

bool frmPlayerMain::neitherDeckPlays()
{
    return !Plays(Amp3dj1->PlayerStatus(0)) && !Plays(Amp3dj1->PlayerStatus(1));
}

void frmPlayerMain::tidyDeck(const DeckParts& d)
{
    SetTextColour(d.time, TimeGrey);
    RemImage = QImage();
    d.fadeIn->stop();
    d.playing = 0;
    ManualBeat[d.player == 0 ? 1 : 3]->hide();
    ManualBeat[d.player == 0 ? 2 : 4]->hide();
}

void frmPlayerMain::Amp3dj1_SongEnded(int player)
{
    // The clip player's end is handled with the clips.
    if (player != 0 && player != 1)
        return;
    // A beat-matched fade still waiting for its beat when the playing song ends would leave the incoming
    // deck silent for good (the reset below stops the override): bring it in now. That fade is the next
    // song, so this deck is then only cleared, as after any crossfade.
    bool fadeForced = false;
    if (player != IncomingDeck && Detector.LatchSearch == 1) {
        DoOveride();
        fadeForced = Amp3dj1->Fader.isRunning();
    }
    btnSpeed->setPicture(PictureKnobSteady);
    btnBposn->setPicture(PictureKnobSteady);
    const DeckParts d = PartsOf(*this, player);
    tidyDeck(d);
    d.caption->clear();
    IsOffset(QString(), player);
    Amp3dj1->LoadSound(player, QString());
    ShowDeckIdle(d);
    btnNowPlaying->show();
    // The deck that faded out at the end of a crossfade is only cleared.
    if (FadeJustEnded == -1) {
        FadeJustEnded = 0;
        return;
    }
    if (fadeForced)
        return;
    PicNow->hide();
    PicNowShadow->hide();
    imgStarsY->hide();
    if (AutoPlay == 1 && AutoFade == 0)
        NextSong2();
    if (neitherDeckPlays())
        resetDisplayWhenIdle();
    tmrPlay[2]->start();
    // When NextSong2 has just started this very deck with the next song, these act on that song: it
    // plays at deck A's volume and normal tempo (its start event marks the deck as playing again).
    d.time->clear();
    app::SetLeftTwips(d.positionKnob, 0);
    d.playing = 0;
    Amp3dj1->SetVolume(player, DeckAVolume);
    Amp3dj1->SetTempo(player, 0);
    if (ListEndReached == -1)
        ShowDeckIdle(d);
    ResetBeatMatch();
}

void frmPlayerMain::Amp3dj1_SongStopped(int player)
{
    btnSpeed->setPicture(PictureKnobSteady);
    btnBposn->setPicture(PictureKnobSteady);
    // The clip player's stop is handled with the clips.
    if (player != 0 && player != 1)
        return;
    // The engine reports from its event loop: a deck started again since the stop keeps its new song.
    if (Plays(Amp3dj1->PlayerStatus(player)))
        return;
    const DeckParts d = PartsOf(*this, player);
    tidyDeck(d);
    d.fadeOut->stop();
    Amp3dj1->LoadSound(player, QString());
    if (neitherDeckPlays()) {
        resetDisplayWhenIdle();
        tmrPlay[3]->start();
    }
    if (StartingUp == 0)
        tmrPlay[2]->start();
    d.time->clear();
    app::SetLeftTwips(d.positionKnob, 0);
    d.playing = 0;
    d.caption->clear();
    IsOffset(QString(), player);
    ShowDeckIdle(d);
    btnNowPlaying->show();
    Amp3dj1->SetVolume(player, DeckAVolume);
    Amp3dj1->SetTempo(player, 0);
    ListChanged = -1;
    UpdateList();
}

// ---- Fade-to-next button ----

void frmPlayerMain::btnFadeNext_Click()
{
    const int selected = ListSelectedRow();
    if (selected == 0 || selected >= ListRowCount())
        return;
    btnFadeNext->setEnabled(false);
    btnFadeNext->hide();
    PicNow->hide();
    PicNowShadow->hide();
    imgStarsY->hide();
    if (neitherDeckPlays()) {
        Message(QStringLiteral("Fader"), QStringLiteral("Nothing playing to fade with"), 0);
        return;
    }
    NextSong();
}

void frmPlayerMain::btnFadePrev_Click()
{
}

} // namespace player
