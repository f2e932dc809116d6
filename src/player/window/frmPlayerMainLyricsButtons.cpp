// The buttons of the lyrics panel (hide, full screen, text size, bold, auto scroll) and of the now-playing
// view: elements of the picture-button array btnHideLyrics.
#include "player/window/frmPlayerMain.h"

#include "player/panels/LyricsText.h"
#include "player/skin/SkinImage.h"
#include "player/state/PlayerState.h"
#include "player/window/frmLyricsFullScreen.h"

#include <algorithm>

namespace player {

namespace {

constexpr int SmallestLyrics = 8;
constexpr int LargestLyrics = 24;
constexpr int LyricsStep = 4;

} // namespace

void frmPlayerMain::btnHideLyrics_Click(int Index)
{
    switch (Index) {
    case 0:
        LyricsOff();
        break;
    case 1:
        UpdateBigLyrics();
        LyricsFullScreen()->exec();
        break;
    case 2:
    case 3: {
        // The working size starts from the stored size, so that the first press steps from what shows.
        int size = LyricsTextSize != 0 ? LyricsTextSize : LyricsFontSize;
        if (size < SmallestLyrics || size > LargestLyrics)
            size = SmallestLyrics;
        size = Index == 2 ? std::min(size + LyricsStep, LargestLyrics) : std::max(size - LyricsStep, SmallestLyrics);
        LyricsTextSize = size;
        LyricsFontSize = size;
        FormatWholeText(txtLyrics, size, LyricsBold == 1);
        break;
    }
    case 4: {
        const bool bold = LyricsBold == 0;
        LyricsBold = bold ? 1 : 0;
        btnHideLyrics[4]->setPicture(btnHideLyrics[bold ? 5 : 6]->Picture());
        FormatWholeText(txtLyrics, LyricsPointSize(LyricsFontSize), bold);
        break;
    }
    case 7: {
        const bool on = LyricsAutoScroll != 1;
        LyricsAutoScroll = on ? 1 : 0;
        btnHideLyrics[7]->setPicture(btnHideLyrics[on ? 8 : 9]->Picture());
        break;
    }
    case 10:
        FindNowPlaying();
        break;
    case 19:
        NowPlayingView = 0;
        btnNowPlaying->setPicture(18);
        PanelPlayingView(0);
        UpdateNowPlaying();
        break;
    case 11:
    case 12:
    case 13:
    case 14:
    case 21:
    case 22:
        MixerButton_Click(Index);
        break;
    default:
        break;
    }
}

} // namespace player
