#pragma once
// What each deck owns on the player window, looked up by its engine player (0 deck A, 1 deck B), so that
// the deck handlers are written once for both decks; and the small text rules the deck files share.
// GUI thread.

#include <QString>

class QLabel;
class QTimer;

namespace player {

class frmPlayerMain;
class SkinImage;

struct DeckParts {
    int player;
    QLabel* caption;         // Thetxt(3) / Thetxt(6)
    SkinImage* play;         // btnPlay / btnPlay2
    SkinImage* pause;        // btnPause / btnPauseB
    SkinImage* offsetPlay;   // BtnOffsetPlay / BtnOffsetPlay2
    SkinImage* volumeKnob;   // btnVolume(0) / btnVolume(1)
    QLabel* time;            // lblTime(0) / lblTime(1)
    SkinImage* positionKnob; // btnSliderPos(0) / btnSliderPos(1)
    QTimer* fadeIn;          // tmrFadeIn(0) / tmrFadeIn(1)
    QTimer* fadeOut;
    int& listIndex;      // DeckAListIndex / DeckBListIndex
    int& cdTrack;        // DeckACDTrack / DeckBCDTrack
    int& playing;        // DeckAPlaying / DeckBPlaying
    int& volume;         // DeckAVolume / DeckBVolume
    int& buffering;      // DeckABuffering / DeckBBuffering
    int& otherBuffering; // the other deck's buffering flag
    int& alertShown;     // DeckAAlertShown / DeckBAlertShown
};

// Any player other than 1 counts as deck A.
DeckParts PartsOf(frmPlayerMain& window, int deck);

// Refuses a CD load on an idle deck while the other deck's CD track is still being read: tells the user
// and answers true.
bool OtherDeckBuffers(frmPlayerMain& window, const DeckParts& d);

// A caption that names a CD track begins with exactly these four characters.
bool IsCDCaption(const QString& caption);

// What a deck's load failure tells the user; the deck's caption names the song.
QString CannotLoadText();

// A deck's time text: the first five characters of the song's total time, then the time played as
// minutes "00" (three digits past 99) and seconds "00"; negative counts show as 0.
QString DeckTimeText(const QString& durationText, int minutes, int seconds);

// The lyrics file of a song: the same folder and name with the extension "lrc" in place of the real one
// (or added when the name has none).
QString LyricsFileFor(const QString& songPath);

} // namespace player
