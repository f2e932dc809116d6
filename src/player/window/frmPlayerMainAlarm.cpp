// The alarm clock: the alarm button opens the alarm window and arms or disarms tmrAlarm; while armed the
// button blinks, and at the alarm minute deck A starts and the alarm message shows.
#include "player/window/frmPlayerMain.h"

#include "player/dialogs/frmAlarm.h"
#include "player/skin/SkinImage.h"
#include "player/state/PlayerState.h"

#include <QTimer>

namespace player {

namespace {

constexpr int AlarmNormal = 53;
constexpr int AlarmLit = 55;

} // namespace

void frmPlayerMain::btnAlarm_Click()
{
    frmAlarm alarm(this);
    alarm.exec();
    if (AlarmOn == 1) {
        btnAlarm->setPicture(AlarmLit);
        if (ListRowCount() == 0)
            Message(QStringLiteral("Alarm"), QStringLiteral("Make sure the play list is not empty"), 0);
        tmrAlarm->start();
    } else {
        btnAlarm->setPicture(AlarmNormal);
        tmrAlarm->stop();
    }
    Wizard();
}

void frmPlayerMain::tmrAlarm_Timer()
{
    ++AlarmBlinkCount;
    if (AlarmBlinkCount == 2) {
        btnAlarm->setPicture(AlarmNormal);
    } else if (AlarmBlinkCount >= 4) {
        btnAlarm->setPicture(AlarmLit);
        AlarmBlinkCount = 0;
    }
    if (AlarmClock().toString(QStringLiteral("HHmm")) != AlarmTime)
        return;
    AlarmOn = 0;
    btnAlarm->setPicture(AlarmNormal);
    tmrAlarm->stop();
    if (ListRowCount() < 1 || SongPlaying != 0)
        return;
    // As a release of deck A's play button: the song named there starts; an empty deck A plays nothing.
    btnPlay_MouseUp(0, 0, 0, 0);
    Message(QStringLiteral("Alarm"), AlarmMessage, 0);
}

} // namespace player
