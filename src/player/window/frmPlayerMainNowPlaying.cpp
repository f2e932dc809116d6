// The now-playing panel in place of the song panels, its switch, and the one-line text of what plays or,
// with the view on, of the song that comes next.
#include "player/window/frmPlayerMain.h"

#include "player/panels/NowPlayingText.h"
#include "player/panels/SongPanel.h"
#include "player/playlist/PlayListModel.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "player/state/PlayerState.h"
#include "tags/PlayerTags.h"
#include "tags/TagValues.h"

#include <QLabel>

namespace player {

namespace {

constexpr int Yes = -1;

} // namespace

void frmPlayerMain::GetPlayingCover(const QString& path)
{
    Tags->GetPlayingCover(path);
    CoverFound = Tags->CoverFound;
    RemImage = Tags->RemImage;
}

void frmPlayerMain::btnNowPlaying_Click()
{
    if (NowPlayingView == 1) {
        NowPlayingView = 0;
        btnNowPlaying->setPicture(18);
        PanelPlayingView(0);
    } else {
        NowPlayingView = 1;
        btnNowPlaying->setPicture(17);
        NowPlayingChanged = 0;
        if (SongPlaying == 1)
            PanelPlayingView(1);
    }
    // With nothing playing the line stays empty: it would name a song that does not play.
    if (SongPlaying == 1)
        UpdateNowPlaying();
}

void frmPlayerMain::PanelPlayingView(int on)
{
    // The panels stay; their cover and texts give way to the now-playing panel.
    for (int i = 0; i <= std::min(VisiblePanels, 6); ++i) {
        SongPanel* panel = SongPanels[i];
        for (QWidget* control :
             std::initializer_list<QWidget*>{panel->AlbumCover, panel->lblTitle, panel->lblAlbum, panel->lblArtist,
                                             panel->Title, panel->Album, panel->Artist})
            control->setVisible(on != 1);
    }
    if (on == 1) {
        if (NowPlayingChanged == 0) {
            PanelPlaying->show();
            PanelPlaying->raise();
            btnFadeNext->setEnabled(true);
            btnFadeNext->show();
        }
        NowPlayingChanged = 0;
        return;
    }
    ListChanged = Yes;
    UpdateList();
    PanelPlaying->hide();
    btnFadeNext->setEnabled(true);
    btnFadeNext->show();
    // Drawn again with the panel hidden: the full graphical view, with the playing song's cover back.
    LeavingNowPlaying = Yes;
    ListChanged = Yes;
    UpdateList();
    LeavingNowPlaying = 0;
    if (ListStyle == 1)
        mnuData_Click();
    else
        mnuGraphical_Click();
}

void frmPlayerMain::UpdateNowPlaying()
{
    for (QLabel* label : {lblCurTitle, lblCurAlbum, lblCurArtist, lblCurYear, lblCurGenre, lblCurComment})
        label->clear();
    const int row = (CurrentDeck == 0 ? DeckAListIndex : DeckBListIndex) + 1;
    const QString caption = (CurrentDeck != 0 ? Thetxt[6] : Thetxt[3])->text();
    const QString rest = caption.mid(4);
    if (caption.left(4) == QLatin1String("CD /")) {
        const QString cdTitle = lblCDTitle ? lblCDTitle->text() : QString();
        lblCurrent->setText(QStringLiteral("CD - ") + cdTitle + QStringLiteral(" - ") + rest);
        lblCurAlbum->setText(cdTitle);
        lblCurTitle->setText(rest);
        return;
    }

    readListTags(DeckSongPath);
    const tags::PlayerTags& t = *Tags;

    const int selected = ListSelectedRow();
    const int next = NowPlayingView == 1 && selected > 0 && selected < ListRowCount() ? 1 : 0;
    lblCurTitle->setText(ListSubItem(row, PlayListModel::ColTitle));
    const QString title = ListSubItem(row + next, PlayListModel::ColTitle);
    if (next == 0)
        NowPlayingTitle = title;
    // Without a title for the line (a row past the end of the list) the line keeps what it said.
    if (!title.isEmpty()) {
        const QString album = next == 1 ? ListSubItem(row + 1, PlayListModel::ColAlbum) : t.ReadAlbum;
        const QString artist = next == 1 ? ListSubItem(row + 1, PlayListModel::ColArtist) : t.ReadArtist;
        lblCurrent->setText(NowPlayingLine(next == 1, title, album, artist, m_skippedNote));
    }
    lblCurAlbum->setText(t.ReadAlbum);
    lblCurArtist->setText(t.ReadArtist);
    if (!tags::TagYear.isEmpty())
        lblCurYear->setText(QStringLiteral("Year  ") + tags::TagYear);
    if (!tags::TagGenre.isEmpty())
        lblCurGenre->setText(QStringLiteral("Genre  ") + tags::TagGenre);
    lblCurComment->setText(tags::TagComment);
}

} // namespace player
