/*
 * Binds one deck's widgets, timers and counters into a record that shared handlers work through.
 * Its int members are references, so a write changes the window's or the player's own variable at
 * once. The widget pointers are copied at the call, so a record has to be taken after the widgets
 * are built.
 */
#include "player/window/DeckParts.h"

#include "app/RuntimeText.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"

#include <QFileInfo>
#include <QLabel>

#include <algorithm>

namespace player {

DeckParts PartsOf(frmPlayerMain& w, int deck)
{
    if (deck == 1) {
        // The values are matched to the members by position alone, and neighbours of the same type
        // can change places without an error. The two buffering flags are crossed between the
        // decks.
        return {1,
                w.Thetxt[6],
                w.btnPlay2,
                w.btnPauseB,
                w.BtnOffsetPlay2,
                w.btnVolume[1],
                w.lblTime[1],
                w.btnSliderPos[1],
                w.tmrFadeIn[1],
                w.tmrFadeOut[1],
                DeckBListIndex,
                w.DeckBCDTrack,
                DeckBPlaying,
                DeckBVolume,
                w.DeckBBuffering,
                w.DeckABuffering,
                w.DeckBAlertShown};
    }
    return {0,
            w.Thetxt[3],
            w.btnPlay,
            w.btnPause,
            w.BtnOffsetPlay,
            w.btnVolume[0],
            w.lblTime[0],
            w.btnSliderPos[0],
            w.tmrFadeIn[0],
            w.tmrFadeOut[0],
            DeckAListIndex,
            w.DeckACDTrack,
            DeckAPlaying,
            DeckAVolume,
            w.DeckABuffering,
            w.DeckBBuffering,
            w.DeckAAlertShown};
}

bool OtherDeckBuffers(frmPlayerMain& window, const DeckParts& d)
{
    // Buffering flags use -1 for "on", so the test is for exactly that value.
    if (d.playing != 0 || !IsCDCaption(d.caption->text()) || d.otherBuffering != -1)
        return false;
    window.Message(QStringLiteral("Play"),
                   d.player == 0 ? QStringLiteral("Deck B buffering, please wait to load from CD")
                                 : QStringLiteral("Deck A buffering, please wait to load from CD"),
                   0);
    return true;
}

bool IsCDCaption(const QString& caption)
{
    return caption.startsWith(QLatin1String("CD /"));
}

QString DeckTimeText(const QString& durationText, int minutes, int seconds)
{
    // "03:45:10" with 2 and 7 gives "03:45 / 02:07". Seconds are not carried over into minutes.
    return durationText.left(5) + QStringLiteral(" / ") + app::FormatDigits(std::max(0, minutes), 2) +
           QLatin1Char(':') + app::FormatDigits(std::max(0, seconds), 2);
}

QString CannotLoadText()
{
    return QStringLiteral("Cannot load file");
}

QString LyricsFileFor(const QString& songPath)
{
    // The suffix is taken from the file name alone, so a dot in a folder name does not count.
    // "a.b.mp3" gives "a.b.lrc", "song" gives "song.lrc", and "song." gets no second dot.
    const QString suffix = QFileInfo(songPath).suffix();
    if (suffix.isEmpty())
        return songPath + (songPath.endsWith(QLatin1Char('.')) ? QStringLiteral("lrc") : QStringLiteral(".lrc"));
    return songPath.left(songPath.size() - suffix.size()) + QStringLiteral("lrc");
}

} // namespace player
