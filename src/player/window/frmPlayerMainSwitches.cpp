// The mixer switches, the round buttons btnRound 0 to 5: auto play, auto fade and auto clips (on/off),
// moving the selected play-list song down or up, and beat matching. A switch only stores its value and
// shows it; the auto-mix chain, the crossfade and the beat detector read the values when they need them.
#include "player/window/frmPlayerMain.h"

#include "player/skin/SkinImage.h"
#include "player/state/PlayerState.h"

#include <QLabel>

namespace player {

namespace {

constexpr int PictureSwitchOn = 17;
constexpr int PictureSwitchOff = 18;

} // namespace

void frmPlayerMain::setupSwitches()
{
    for (auto it = btnRound.cbegin(); it != btnRound.cend(); ++it) {
        const int index = it.key();
        connect(it.value(), &SkinImage::Click, this, [this, index] { btnRound_Click(index); });
    }
}

void frmPlayerMain::btnRound_Click(int Index)
{
    switch (Index) {
    case 0:
    case 1:
    case 2: {
        // A stored value other than 1 counts as off.
        int& value = Index == 0 ? AutoPlay : Index == 1 ? AutoFade : AutoClip;
        value = value == 1 ? 0 : 1;
        btnRound[Index]->setPicture(value == 1 ? PictureSwitchOn : PictureSwitchOff);
        break;
    }
    case 3:
    case 4:
        MoveButton_Click(Index);
        break;
    case 5:
        switchBeatMatch();
        break;
    default:
        break;
    }
}

void frmPlayerMain::switchBeatMatch()
{
    if (StartingUp == -1)
        return;
    // Beat matching needs a list built with the tempo menus; switching it off is always allowed.
    if (BPMMode == 0 && BeatMatchOn == 0) {
        Message(QStringLiteral("BPM is OFF"), QStringLiteral("From File, select Add Songs with BPM"), 0);
        return;
    }
    if (BeatMatchOn == 1) {
        // A fade waiting for its beat starts at once.
        if (!lblNextSong->text().isEmpty())
            DoOveride();
        BeatMatchOn = 0;
        PlayingBPM = 0;
        btnRound[5]->setPicture(PictureSwitchOff);
    } else {
        BeatMatchOn = 1;
        btnRound[5]->setPicture(PictureSwitchOn);
    }
}

} // namespace player
