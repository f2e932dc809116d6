// The lyrics panel beside the song list: shown for a selected song with lyrics while the user's lyrics
// switch is on, and copied into the full-screen lyrics window.
#include "player/window/frmPlayerMain.h"

#include "player/panels/LyricsText.h"
#include "player/panels/NowPlayingText.h"
#include "player/playlist/PlayListModel.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "player/state/PlayerState.h"
#include "player/window/frmLyricsFullScreen.h"
#include "tags/PlayerTags.h"

#include <QLabel>
#include <QTextEdit>

namespace player {

void frmPlayerMain::LyricsOn()
{
    // Callers need not check first: without lyrics, or with the switch off, nothing is shown. A
    // panel already open is not hidden by this; that takes LyricsOff.
    if (Tags->CurrentLyrics.isEmpty() || ShowLyrics == 0)
        return;
    PanelLyrics->show();
    PanelLyrics->raise();
    txtLyrics->show();
    txtLyrics->setFocus();
}

void frmPlayerMain::LyricsOff()
{
    PanelLyrics->hide();
    LyricsFullScreen()->hide();
}

void frmPlayerMain::btnShowLyrics_Click()
{
    // ShowLyrics has to change before LyricsOn is called, since LyricsOn returns at once while it
    // is 0.
    if (ShowLyrics != 0) {
        ShowLyrics = 0;
        lblShowLyrics->setText(QStringLiteral("Lyrics Off"));
        btnShowLyrics->setPicture(18);
        LyricsOff();
    } else {
        ShowLyrics = 1;
        lblShowLyrics->setText(QStringLiteral("Lyrics On"));
        btnShowLyrics->setPicture(17);
        LyricsOn();
    }
}

void frmPlayerMain::UpdateBigLyrics()
{
    frmLyricsFullScreen* big = LyricsFullScreen();
    // The text is replaced first and formatted afterwards, because setHtml brings along the small
    // panel's colours and sizes, which the next two calls change for the big window.
    big->txtLyrics->setHtml(txtLyrics->toHtml());
    CentreWholeText(big->txtLyrics, frmLyricsFullScreen::TextColour);
    FormatWholeText(big->txtLyrics, BigLyricsFontSize, BigLyricsBold == 1);

    const int row = ListSelectedRow();
    big->lblSongInfo->setText(SongInfoLine(ListSubItem(row, PlayListModel::ColTitle),
                                           ListSubItem(row, PlayListModel::ColAlbum),
                                           ListSubItem(row, PlayListModel::ColArtist)));
}

void frmPlayerMain::ScrollBigLyrics()
{
    if (LyricsFullScreen()->isVisible())
        LyricsFullScreen()->Scrl();
}

frmLyricsFullScreen* frmPlayerMain::LyricsFullScreen()
{
    // Created at the first call and then reused, with this window as its parent. Even LyricsOff
    // and the visibility test in ScrollBigLyrics can therefore be what creates it.
    if (!m_lyricsFullScreen)
        m_lyricsFullScreen = new frmLyricsFullScreen(this);
    return m_lyricsFullScreen;
}

} // namespace player
