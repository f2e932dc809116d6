// Cue offsets and offset play: the buttons that memorise a deck's play position as its song's cue offset,
// the LEDs that show whether a deck's song has one, the offset-play buttons that start an idle deck at
// its cue offset and fade it in (or fade a playing deck out and stop it), and the two volume switches of
// the deck panel (linked knobs, the level for auto fade).
#include "player/window/frmPlayerMain.h"

#include "app/RuntimeText.h"
#include "app/Twips.h"
#include "engine/Amp3dj.h"
#include "player/deck/CueOffsetTable.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "player/state/PlayerState.h"
#include "player/window/DeckParts.h"

#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace player {

namespace {

constexpr int LedNoOffset = 115;
constexpr int LedOffset = 116;
constexpr int LinkOff = 97;
constexpr int LinkOn = 98;
constexpr int OffsetPlayIdle = 5;
constexpr int OffsetPlayPressed = 6;
constexpr int OffsetPlayPlaying = 86;
constexpr int OffsetPlayFadingOut = 88;
constexpr double MarkOffset = 105; // twips from a volume's knob position to its level mark

SkinImage* OffsetLed(frmPlayerMain& w, int player)
{
    return w.btnHideLyrics.value(player == 0 ? 21 : 22);
}

// Stores the deck's play position, in whole seconds, as the cue offset of its song.
void Memorise(frmPlayerMain& w, int deck)
{
    const QString title = PartsOf(w, deck).caption->text();
    if (title.isEmpty())
        return;
    const int seconds = std::min(w.Amp3dj1->PositionMinutes(deck) * 60 + w.Amp3dj1->PositionSeconds(deck),
                                 int{std::numeric_limits<qint16>::max()});
    MemoriseCueOffset(title, seconds);
    OffsetLed(w, deck)->setPicture(seconds < 1 ? LedNoOffset : LedOffset);
}

bool DeckBusy(int status)
{
    return status == Amp3dj::StatusPlaying || status == Amp3dj::StatusPaused;
}

void OffsetPress(frmPlayerMain& w, int deck)
{
    AutoPlayCount = 0;
    const DeckParts d = PartsOf(w, deck);
    if (OtherDeckBuffers(w, d) || DeckBusy(w.Amp3dj1->PlayerStatus(deck)))
        return;
    const bool named = !d.caption->text().isEmpty();
    if (w.ListRowCount() == 0 && !named) {
        w.Message(QStringLiteral("Play"),
                  QStringLiteral("No tracks loaded - select File from the Menu Bar and select audio files to "
                                 "the play list"),
                  0);
        return;
    }
    if (!named) {
        w.ShowAddSongHint();
        return;
    }
    d.offsetPlay->setPicture(OffsetPlayPressed);
    if (deck == 0) {
        d.play->setPicture(1);
        d.play->setToolTip(QStringLiteral(" Play Sound "));
    }
}

// Loads the deck's named song; false (after telling the user) when it cannot be loaded.
bool LoadNamedSong(frmPlayerMain& w, const DeckParts& d)
{
    Amp3dj& engine = *w.Amp3dj1;
    const QString title = d.caption->text();
    const bool cd = IsCDCaption(title);
    // A CD track has no list entry: its deck's list index may name any song, so nothing is read from it.
    const QString path = cd ? QString() : engine.PlayListItem(0, d.listIndex, Amp3dj::FieldPath);
    if (cd)
        w.CoverFound = 0;
    else
        w.GetPlayingCover(path);
    int result;
    if (cd) {
        result = engine.LoadCDTrack(d.player, 0, d.cdTrack);
        w.CDLoadDeck = d.player;
    } else {
        result = path.isEmpty() ? Amp3dj::ErrLoad : engine.LoadSong(d.player, path);
    }
    if (result != Amp3dj::Ok) {
        w.Message(QStringLiteral("Load Sound"), CannotLoadText(), 0);
        return false;
    }
    if (cd) {
        w.DeckSongPath = title;
    } else {
        w.DoStats(path);
        w.DeckSongPath = path;
    }
    w.ShowPlayingCover(d.player);
    return true;
}

// Starts the idle deck at its song's cue offset (or the default start) at volume 0 and fades it in.
void OffsetStart(frmPlayerMain& w, const DeckParts& d)
{
    Amp3dj& engine = *w.Amp3dj1;
    const DeckParts other = PartsOf(w, 1 - d.player);
    if (!LoadNamedSong(w, d)) {
        d.offsetPlay->setPicture(OffsetPlayIdle);
        return;
    }
    d.offsetPlay->setPicture(OffsetPlayPlaying);
    d.offsetPlay->setToolTip(QStringLiteral(" Fade Stop "));
    d.play->setPicture(3);
    engine.PositionUnit = Amp3dj::UnitSeconds;
    if (w.PlayingBPM == 0 && !IsCDCaption(d.caption->text()))
        w.PlayingBPM = static_cast<float>(app::Val(w.ListSubItem(d.listIndex + 1, 5)));
    w.IncomingDeck = other.player;
    const int offset = CueOffsetOf(d.caption->text());
    engine.SetVolume(d.player, 0);
    engine.Seek(d.player, offset > 0 ? offset : FadeButtonStartOffset);
    w.Decks[d.player]->ramp().restart();
    w.btnFadeNext->hide();
    engine.Play(d.player);
    // With the manual beat panel out and a deck playing, the user brings the deck in by hand.
    const bool byHand = !w.PanelManualBeat->isHidden() && (DeckAPlaying == -1 || DeckBPlaying == -1);
    if (!byHand) {
        if (other.playing == 0)
            w.SetLRVolume(other.player, 0);
        d.fadeIn->start();
    }
    d.play->setPicture(3);
    d.play->setToolTip(QStringLiteral(" Stop Sound "));
}

void OffsetRelease(frmPlayerMain& w, int deck)
{
    const DeckParts d = PartsOf(w, deck);
    if (OtherDeckBuffers(w, d) || d.fadeIn->isActive() || d.fadeOut->isActive())
        return;
    const int status = w.Amp3dj1->PlayerStatus(deck);
    if (status == Amp3dj::StatusPaused || d.caption->text().isEmpty())
        return;
    if (status == Amp3dj::StatusPlaying) {
        // Fade stop: the ramp lowers the deck to 0 and then stops it.
        w.Decks[deck]->ramp().restart();
        d.offsetPlay->setPicture(OffsetPlayFadingOut);
        w.btnFadeNext->hide();
        d.fadeOut->start();
        return;
    }
    OffsetStart(w, d);
}

} // namespace

void frmPlayerMain::IsOffset(const QString& txt, int player)
{
    SkinImage* led = OffsetLed(*this, player);
    led->setPicture(LedNoOffset);
    if (!txt.isEmpty() && ShowsCueOffset(txt))
        led->setPicture(LedOffset);
}

void frmPlayerMain::MixerButton_Click(int Index)
{
    switch (Index) {
    case 11:
    case 12:
        LinkedVolume = LinkedVolume == 1 ? 0 : 1;
        btnHideLyrics[11]->setPicture(LinkedVolume == 1 ? LinkOn : LinkOff);
        btnHideLyrics[12]->setPicture(LinkedVolume == 1 ? LinkOn : LinkOff);
        break;
    case 13:
    case 14:
        AutoFadeVolume = Index == 13 ? DeckAVolume : DeckBVolume;
        app::SetLeftTwips(btnHideLyrics[15], app::Tw(AutoFadeVolume) + MarkOffset);
        app::SetLeftTwips(btnHideLyrics[16], app::Tw(AutoFadeVolume) + MarkOffset);
        break;
    case 21:
    case 22:
        Memorise(*this, Index - 21);
        break;
    default:
        break;
    }
}

void frmPlayerMain::BtnOffsetPlay_MouseDown(int, int, int, int)
{
    OffsetPress(*this, 0);
}

void frmPlayerMain::BtnOffsetPlay_MouseUp(int, int, int, int)
{
    OffsetRelease(*this, 0);
}

void frmPlayerMain::BtnOffsetPlay2_MouseDown(int, int, int, int)
{
    OffsetPress(*this, 1);
}

void frmPlayerMain::BtnOffsetPlay2_MouseUp(int, int, int, int)
{
    OffsetRelease(*this, 1);
}

} // namespace player
