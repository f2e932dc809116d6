// The graphical style of the play list: the song panels' redraw (UpdateList), the selection (SelectSong),
// scrolling with its settle timer, the switch between the list's two styles, and the repaint and cancel
// helpers of the list.
#include "player/window/frmPlayerMain.h"

#include "engine/Amp3dj.h"
#include "player/panels/SongPanel.h"
#include "player/playlist/PlayListModel.h"
#include "player/playlist/PlayListView.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "player/state/PlayerState.h"
#include "tagattr/ID3VX.h"
#include "tags/M4ATags.h"
#include "tags/PlayerTags.h"
#include "tags/TagValues.h"

#include <QLabel>
#include <QScrollBar>
#include <QTimer>

namespace player {

namespace {

constexpr int Yes = -1;

// The title a panel shows for an entry whose title column is empty: the file name without its extension.
QString fileTitle(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

void showBeside(QLabel* caption, const QLabel* value, bool listHidden)
{
    caption->setVisible(!value->text().isEmpty() && listHidden);
}

} // namespace

void frmPlayerMain::UpdateList()
{
    tags::PlayerTags& t = *Tags;
    const bool graphical = PanelPlaying->isHidden();
    const int count = ListRowCount();
    const int V = std::min(VisiblePanels, 6);
    if (graphical) {
        if (count <= V) {
            for (SongPanel* panel : SongPanels) {
                panel->setCover(imgNoImage);
                panel->btnCoverSearch->hide();
                panel->imgBack->hide();
            }
        }
        for (SongPanel* panel : SongPanels) {
            panel->Title->clear();
            panel->ListBPM->clear();
            panel->Album->clear();
            panel->Artist->clear();
        }
        for (int i = 0; i <= V; ++i) {
            SongPanels[i]->lblTitle->hide();
            SongPanels[i]->lblAlbum->hide();
            SongPanels[i]->lblArtist->hide();
        }
        if (StatsResortNeeded == Yes) {
            ShowStats();
            StatsResortNeeded = 0;
        } else {
            ShowStatsNoSort();
        }
        for (int i = 0; i <= V; ++i) {
            SongPanels[i]->setValueColour(SongPanel::ValueColour);
            SongPanels[i]->Selected->hide();
        }
    }

    // Covers (and, after a change of the list, the tags) of the shown entries.
    const int first = VScroll1->value();
    const int last = std::min(count - 1, V);
    for (int i = 0; i <= last; ++i) {
        SongPanel* panel = SongPanels[i];
        const QString path = Amp3dj1->PlayListItem(0, first + i, Amp3dj::FieldPath);
        const QString type = tags::PlayerTags::nTag(path);
        t.PanelBeingFilled = i;
        t.CoverFound = 0;
        tags::TagGenre.clear();
        tags::TagComment.clear();
        tags::TagYear.clear();
        t.ReadTitle.clear();
        if (ListChanged == Yes) {
            // the panel held another song: it shows that song's picture no longer, found or not
            panel->setCover(imgNoImage);
            if (type == QLatin1String("MP3"))
                cTags->ReadAttributes(path, 0);
            else if (tags::IsMp4Type(type))
                t.GetM4AID3(path);
            else if (type == QLatin1String("WMA"))
                t.GetWMATag(path);
        }
        if (t.ReadTitle.isEmpty())
            t.GetOthersTag(path);
        if (!path.isEmpty() && t.CoverFound == Yes) {
            if (type == QLatin1String("MP3"))
                t.ReadBinariesTags(path);
        } else {
            panel->setCover(imgNoImage);
            // Back from the now-playing view, the remembered cover is the one the deck start showed, or none.
            if (LeavingNowPlaying == Yes && DefaultCoverShown == Yes)
                RemImage = imgNoImage;
            panel->btnCoverSearch->setVisible(SongPlaying == 0);
        }
        if (i == 3 && SongStepping == 0) {
            RemImage2 = panel->cover();
        } else if (i == 3 && SongStepping == Yes) {
            SongPanels[2]->setCover(RemImage2);
            SongPanels[2]->btnCoverSearch->hide();
        }
    }
    ListChanged = 0;

    if (graphical) {
        const bool listHidden = ListView1->isHidden();
        for (int i = 0; i <= last; ++i) {
            SongPanel* panel = SongPanels[i];
            const int r = first + i + 1;
            panel->ListBPM->setText(ListSubItem(r, PlayListModel::ColTempo));
            t.ReadTitle = ListSubItem(r, PlayListModel::ColTitle);
            t.ReadAlbum = ListSubItem(r, PlayListModel::ColAlbum);
            t.ReadArtist = ListSubItem(r, PlayListModel::ColArtist);
            if (t.ReadAlbum.isEmpty())
                t.ReadAlbum = QStringLiteral("No ID Tag");
            if (t.ReadArtist.isEmpty())
                t.ReadArtist = QStringLiteral("No ID Tag");
            if (t.ReadTitle.isEmpty())
                t.ReadTitle = fileTitle(Amp3dj1->PlayListItem(0, first + i, Amp3dj::FieldPath));
            panel->Album->setText(t.ReadAlbum);
            panel->Artist->setText(t.ReadArtist);
            panel->Title->setText(t.ReadTitle);
            showBeside(panel->lblAlbum, panel->Album, listHidden);
            showBeside(panel->lblTitle, panel->Title, listHidden);
            showBeside(panel->lblArtist, panel->Artist, listHidden);
        }
    }

    const int m = count - (VisiblePanels + 1);
    if (m >= 0)
        VScroll1->setMaximum(m);
    for (int i = 0; i <= V; ++i) {
        SongPanels[i]->setValueColour(SongPanel::ValueColour);
        SongPanels[i]->Selected->hide();
        SongPanels[i]->imgBack->hide();
    }

    // The selection is drawn wherever it falls in the window, on an empty panel too (an emptied list).
    const int s = SelectedListIndex - VScroll1->value();
    if (s > VisiblePanels || s < 0)
        return;
    SongPanel* selected = SongPanels[s];
    selected->setValueColour(SongPanel::SelectedColour);
    selected->Selected->show();
    selected->imgBack->show();
    if (t.PlayingPanel == SelectedListIndex + 1 && t.PlayingPanel > 0 && count > 0 && RemImage.height() > 0)
        selected->setCover(RemImage);
    UpdateBigLyrics();
    if (FirstListLoad == 1) {
        FirstListLoad = 0;
        tmrPlay[0]->start();
    }
}

void frmPlayerMain::SelectSong(int Index)
{
    tags::PlayerTags& t = *Tags;
    t.ReadingSelected = Yes;
    SelectedPanel = Index;
    for (int i = 0; i <= std::min(VisiblePanels, 6); ++i) {
        SongPanels[i]->setValueColour(SongPanel::ValueColour);
        SongPanels[i]->Selected->hide();
        SongPanels[i]->imgBack->hide();
    }
    SelectedListIndex = VScroll1->value() + Index;
    MoveOriginRow = SelectedListIndex + 1;

    const QString path = Amp3dj1->PlayListItem(0, SelectedListIndex, Amp3dj::FieldPath);
    t.GetSongTags(path);
    SelectedSongPath = path;

    const int count = ListRowCount();
    if (Index >= 0 && Index < static_cast<int>(SongPanels.size())) {
        SongPanel* panel = SongPanels[Index];
        panel->setValueColour(SongPanel::SelectedColour);
        panel->imgBack->show();
        panel->Selected->show();
    }
    Thetxt[2]->setText(QString::number(count) + QStringLiteral(" Songs"));
    // In the data style the user's own click already selected the row. An empty panel leaves no row
    // selected, or Remove and the moves would act on the song selected before.
    if (ListView1->isHidden() && SelectedListIndex < count)
        ListView1->selectRow(SelectedListIndex + 1);
    else if (ListView1->isHidden())
        ListView1->clearRow();
    t.ReadingSelected = 0;
}

void frmPlayerMain::showSongPanels()
{
    // Every panel that fits is shown: those below the list's last song stay as empty panels.
    for (int i = 0; i < static_cast<int>(SongPanels.size()); ++i)
        SongPanels[i]->setVisible(i <= VisiblePanels);
}

void frmPlayerMain::RefreshForm()
{
    repaint();
    for (SkinPanel* panel : {PanelClipVolume, PanelClipPitch, PanelClipSpeed, PanleSpeedPitch})
        panel->repaint();
}

void frmPlayerMain::VScroll1_Change()
{
    tmrUpFlag->stop();
    UpdateList();
    tmrUpFlag->start();
}

void frmPlayerMain::tmrUpFlag_Timer()
{
    tmrUpFlag->stop();
    ListChanged = Yes;
    UpdateList();
}

void frmPlayerMain::mnuData_Click()
{
    if (PanelPlaying->isHidden()) {
        for (int i = 0; i <= std::min(VisiblePanels, 6); ++i)
            SongPanels[i]->hide();
        ListView1->scrollTo(ListView1->currentIndex());
        ListView1->show();
        // Over the panels' scroll bar, which has nothing to scroll in this style.
        ListView1->raise();
    }
    ListStyle = 1;
}

void frmPlayerMain::mnuGraphical_Click()
{
    if (PanelPlaying->isHidden()) {
        ListView1->unsetCursor();
        for (int i = 0; i <= std::min(VisiblePanels, 6); ++i) {
            SongPanel* panel = SongPanels[i];
            panel->lblTitle->show();
            panel->lblAlbum->show();
            panel->lblArtist->show();
        }
        showSongPanels();
        ListView1->hide();
        ListView1_Click();
    }
    ListStyle = 2;
}

void frmPlayerMain::cmdUpdateCancel_Click()
{
    UpdateCancelled = Yes;
}

} // namespace player
