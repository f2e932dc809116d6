// The crossfade from the deck that plays to the other deck: the crossfade button loads the idle deck's
// song, DoFade chooses a standard fade (the fader's set times, the incoming song started at its start
// offset by the fader) or a beat-matched one (the incoming deck started silently at its cue offset and
// handed to the beat detector, which starts the fader on a beat), and the fader's finished event swaps
// the deck roles. This file also wires the mixer: volume knobs, ramps, offset play, volume switches.
#include "player/window/frmPlayerMain.h"

#include "app/AppFolder.h"
#include "app/Twips.h"
#include "engine/Amp3dj.h"
#include "player/deck/CueOffsetTable.h"
#include "player/mix/CrossfadePlan.h"
#include "player/playlist/PlayListView.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "player/state/PlayerState.h"
#include "player/window/DeckParts.h"

#include <QLabel>
#include <QTimer>

#include <optional>

namespace player {

namespace {

constexpr int FadeButtonPressed = 70;
constexpr int FadeButtonReleased = 69;
constexpr int LedDark = 95;

bool AnyRampRuns(const frmPlayerMain& w)
{
    for (int deck = 0; deck < 2; ++deck) {
        if (w.tmrFadeIn[deck]->isActive() || w.tmrFadeOut[deck]->isActive())
            return true;
    }
    return false;
}

bool EitherCaptionEmpty(const frmPlayerMain& w)
{
    return w.Thetxt[3]->text().isEmpty() || w.Thetxt[6]->text().isEmpty();
}

// The BPM column's text as a number ("000" is 0); nullopt when it is no number.
std::optional<double> ColumnBPM(const QString& text)
{
    bool ok = false;
    const double bpm = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(bpm) : std::nullopt;
}

void SetFaderTimes(Amp3dj& engine, const FaderTimes& times)
{
    engine.Fader.FadeInTime = times.fadeIn;
    engine.Fader.SetupSwitch = true;
    engine.Fader.FadeOutTime = times.fadeOut;
    engine.Fader.FadeOutDelay = times.fadeOutDelay;
    engine.Fader.FadeInDelay = times.fadeInDelay;
}

// Loads the incoming song on deck d for the crossfade; false (after telling the user) when its CD track
// cannot be read now.
bool LoadIncoming(frmPlayerMain& w, const DeckParts& d)
{
    Amp3dj& engine = *w.Amp3dj1;
    if (!IsCDCaption(d.caption->text())) {
        // The engine's load failure is not reported here: the fade then finds the deck empty.
        if (engine.LoadSong(d.player, IncomingSongPath) == Amp3dj::Ok)
            w.DoStats(IncomingSongPath);
        w.DeckSongPath = IncomingSongPath;
        return true;
    }
    if (engine.LoadCDTrack(d.player, 0, d.cdTrack) != Amp3dj::Ok) {
        w.Message(QStringLiteral("Cross Fade"),
                  d.player == 1 ? QStringLiteral("Deck A still buffering to memory")
                                : QStringLiteral("Deck B still buffering to memory"),
                  0);
        return false;
    }
    if (d.player == 0) {
        NowPlayingView = 0;
        w.btnNowPlaying->hide();
    }
    w.CDLoadDeck = d.player;
    w.DeckSongPath = d.caption->text();
    return true;
}

} // namespace

void frmPlayerMain::setupMixer()
{
    for (int deck = 0; deck < 2; ++deck) {
        SkinImage* knob = btnVolume[deck];
        connect(knob, &SkinImage::MouseDown, this,
                [this, deck](int b, int s, int x, int y) { btnVolume_MouseDown(deck, b, s, x, y); });
        connect(knob, &SkinImage::MouseMove, this,
                [this, deck](int b, int s, int x, int y) { btnVolume_MouseMove(deck, b, s, x, y); });
        connect(knob, &SkinImage::MouseUp, this,
                [this, deck](int b, int s, int x, int y) { btnVolume_MouseUp(deck, b, s, x, y); });
        connect(tmrFadeIn[deck], &QTimer::timeout, this, [this, deck] { tmrFadeIn_Timer(deck); });
        connect(tmrFadeOut[deck], &QTimer::timeout, this, [this, deck] { tmrFadeOut_Timer(deck); });
    }
    connect(Amp3dj1, &Amp3dj::VolumeChanged, this, &frmPlayerMain::Amp3dj1_VolumeChanged);
    for (int index : {11, 12, 13, 14, 21, 22})
        connect(btnHideLyrics[index], &SkinImage::Click, this, [this, index] { btnHideLyrics_Click(index); });
    connect(BtnOffsetPlay, &SkinImage::MouseDown, this, &frmPlayerMain::BtnOffsetPlay_MouseDown);
    connect(BtnOffsetPlay, &SkinImage::MouseUp, this, &frmPlayerMain::BtnOffsetPlay_MouseUp);
    connect(BtnOffsetPlay2, &SkinImage::MouseDown, this, &frmPlayerMain::BtnOffsetPlay2_MouseDown);
    connect(BtnOffsetPlay2, &SkinImage::MouseUp, this, &frmPlayerMain::BtnOffsetPlay2_MouseUp);

    connect(btnEffetcPlay, &SkinImage::MouseDown, this, &frmPlayerMain::btnEffetcPlay_MouseDown);
    connect(btnEffetcPlay, &SkinImage::MouseUp, this, &frmPlayerMain::btnEffetcPlay_MouseUp);
    connect(Amp3dj1, &Amp3dj::SoundLoaded, this, &frmPlayerMain::Amp3dj1_SoundLoaded);
    connect(Amp3dj1, &Amp3dj::FadeStarted, this, &frmPlayerMain::Amp3dj1_FadeStarted);
    connect(Amp3dj1, &Amp3dj::FaderActive, this, &frmPlayerMain::Amp3dj1_FaderActive);
    connect(Amp3dj1, &Amp3dj::FadeFinished, this, &frmPlayerMain::Amp3dj1_FadeFinished);
}

void frmPlayerMain::btnEffetcPlay_MouseDown(int Button, int, int, int)
{
    if (AnyRampRuns(*this))
        return;
    FadeButtonMouse = Button;
    if (PlayerNum() == -2) {
        Message(QStringLiteral("Fader"), QStringLiteral("Nothing playing to fade with"), 0);
        return;
    }
    btnEffetcPlay->setPicture(FadeButtonPressed);
    btnEffetcPlay->repaint();
    if (EitherCaptionEmpty(*this)) {
        NextSong();
        return;
    }
    // The override of a beat-matched fade counts from this press.
    tmrOveride->start();
}

void frmPlayerMain::btnEffetcPlay_MouseUp(int, int, int, int)
{
    if (EitherCaptionEmpty(*this) || AnyRampRuns(*this))
        return;
    btnEffetcPlay->setPicture(FadeButtonReleased);
    if (FadeRunning == -1)
        return;
    // The deck that neither plays nor pauses takes the incoming song: deck A while deck B is in use.
    const int active = PlayerNum();
    const DeckParts d = PartsOf(*this, active == 1 || active == -1 ? 0 : 1);
    const bool cd = IsCDCaption(d.caption->text());
    // Title and tempo come from the incoming song's own row, whatever row the user selected since.
    const int row = d.listIndex + 1;
    SelectedListIndex = d.listIndex;
    lblNextSong->setText(cd ? d.caption->text() : ListSubItem(row, 2));
    IncomingSongPath = cd ? QString() : Amp3dj1->PlayListItem(0, d.listIndex, Amp3dj::FieldPath);
    if (cd)
        CoverFound = 0;
    else
        GetPlayingCover(IncomingSongPath);
    if (!LoadIncoming(*this, d))
        return;
    IncomingListIndex = SelectedListIndex;
    // A CD track has no tempo in the list.
    if (cd)
        IncomingBPM = 0;
    else if (const std::optional<double> bpm = ColumnBPM(ListSubItem(row, 5)))
        IncomingBPM = *bpm;
    if (FadeButtonMouse == 2) {
        FadeButtonMouse = 0;
        PlayMiscClip(app::AppFolder() + QStringLiteral("/Rejected.mp3"));
    }
    if (cd)
        FadeWaitsForCD = -1;
    else
        DoFade();
    ShowPlayingCover(d.player);
}

void frmPlayerMain::DoFade()
{
    if (PlayerNum() == -2) {
        Message(QStringLiteral("Fade"), QStringLiteral("No song playing to fade with"), 0);
        return;
    }
    if (Thetxt[3]->text().isEmpty() && Thetxt[6]->text().isEmpty()) {
        Message(QStringLiteral("Fade"), QStringLiteral("No fade song selected"), 0);
        return;
    }
    FadeRunning = -1;
    Amp3dj1->Fader.Stop();
    const int incoming = IncomingDeck != 0 ? 1 : 0;
    const int prepared = Amp3dj1->Fader.Prepare(0, incoming, 1 - incoming);
    Amp3dj1->Fader.Enabled = true;
    if (prepared != Amp3dj::Ok) {
        // No fade runs, so nothing may keep later crossfades waiting for one.
        FadeRunning = 0;
        lblNextSong->clear();
        Message(QStringLiteral("Fade"), QStringLiteral("First song not loaded"), 0);
        return;
    }
    const float incomingBPM = static_cast<float>(IncomingBPM);
    const bool matchable = CanBeatMatch(PlayingBPM, incomingBPM);
    if (!matchable) {
        PlayingBPM = incomingBPM;
        ResetBeatMatch();
    }
    const int offset = CueOffsetOf(PartsOf(*this, incoming).caption->text());
    if (BeatMatchOn != 0 && matchable) {
        SetFaderBeatMatch();
        Amp3dj1->SetVolume(incoming, 0);
        Amp3dj1->PositionUnit = Amp3dj::UnitSeconds;
        Amp3dj1->Seek(incoming, IncomingStartSeconds(offset, BeatMatchStartOffset));
        Amp3dj1->Play(incoming);
        // The beat detector starts the fader on a beat, or the override does.
        MatchBPM();
        return;
    }
    SetFaderDefault();
    if (AutoClip == 1)
        PlayClip();
    Amp3dj1->PositionUnit = Amp3dj::UnitSeconds;
    if (const std::optional<qint32> startMs = FaderStartOffsetMs(IncomingStartSeconds(offset, AutoMixStartOffset)))
        Amp3dj1->Fader.StartOffset = *startMs;
    Amp3dj1->Fader.Start();
}

void frmPlayerMain::SetFaderDefault()
{
    SetFaderTimes(*Amp3dj1, StandardFadeTimes());
}

void frmPlayerMain::SetFaderBeatMatch()
{
    SetFaderTimes(*Amp3dj1, BeatMatchedFadeTimes());
}

void frmPlayerMain::ResetBeatMatch()
{
    tmrOveride->stop();
    // The detector's statistics, counts, latch flags and tempo; the search flags stay until the fader
    // starts or the override forces the fade.
    Detector.Reset();
    // A tempo analysis of the play list waiting now ignores the engine's report and ends by its own limit.
    BPMAnalysing = 0;
    BPMReady = 0;
    AnalyseBPM = 0;
}

void frmPlayerMain::Amp3dj1_SoundLoaded(int, int)
{
    if (FadeWaitsForCD != -1)
        return;
    FadeWaitsForCD = 0;
    DoFade();
}

void frmPlayerMain::Amp3dj1_FadeStarted(int)
{
    btnNowPlaying->hide();
}

void frmPlayerMain::Amp3dj1_FaderActive(int)
{
}

void frmPlayerMain::Amp3dj1_FadeFinished(int player)
{
    // The fader brings in decks only; the clip player has nothing to swap.
    if (player != 0 && player != 1)
        return;
    const int other = 1 - player;
    SongPlaying = 1;
    app::SetLeftTwips(btnVolume[player], app::Tw(AutoFadeVolume));
    tmrPlay[2]->start();
    btnFadeNext->setEnabled(true);
    btnFadeNext->show();
    if (SliderTouched == 0)
        NowPlayingIndex = IncomingListIndex + 1;
    SliderTouched = 0;
    ShowPlayingCover(player);
    tmrFadeIn[player]->stop();
    Amp3dj1->Fader.Stop();
    lblTime[other]->clear();
    IncomingDeck = other;
    btnNowPlaying->show();
    FadeRunning = 0;
    ResetBeatMatch();
    CurrentDeck = player;
    FadeJustEnded = -1;
    tmrDuration->start();
    lblNextSong->clear();
    LEDBeatGot->setPicture(LedDark);
    LEDLatched->setPicture(LedDark);
    ListView1->selectRow(IncomingListIndex + 1);
    ListView1_Click();
    BtnSpectrum[player]->show();
    BtnSpectrum[player]->update();
}

} // namespace player
