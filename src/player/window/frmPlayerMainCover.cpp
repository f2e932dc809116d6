// The song panels' cover pop-up: copying a panel's cover, pasting the held cover into a song (MP3 and
// WMA), and the cover search through the advanced tag editor, which also writes the album and artist
// it searched with. Covers stay in memory; only Copy puts one on the system clipboard, as asked.
#include "player/window/frmPlayerMain.h"

#include "app/AppFolder.h"
#include "app/SettingsFile.h"
#include "player/panels/CoverWrite.h"
#include "player/panels/SongPanel.h"
#include "player/skin/EventHook.h"
#include "player/skin/SkinImage.h"
#include "player/state/PlayerState.h"
#include "tagattr/ID3VX.h"
#include "tags/M4ATags.h"
#include "tags/PlayerTags.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>

namespace player {

namespace {

bool noSong(const QString& titleCaption)
{
    return titleCaption.isEmpty() || titleCaption == QLatin1String(" ");
}

} // namespace

void frmPlayerMain::setupCovers()
{
    connect(mnuCopy, &QAction::triggered, this, &frmPlayerMain::mnuCopy_Click);
    connect(mnuPaste, &QAction::triggered, this, &frmPlayerMain::mnuPaste_Click);
    connect(mnuSearch, &QAction::triggered, this, &frmPlayerMain::searchLyrics);
    connect(mnuSearchCover, &QAction::triggered, this, &frmPlayerMain::mnuSearchCover_Click);
    // The search entry belongs to the pop-up of a cover-search button only.
    connect(mnuCopyPaste, &QMenu::aboutToHide, this, [this] { mnuSearchCover->setVisible(false); });

    for (int k = 0; k < static_cast<int>(SongPanels.size()); ++k) {
        SongPanel* panel = SongPanels[k];
        new EventHook(panel->AlbumCover, [this, k, cover = panel->AlbumCover](QEvent* event) {
            if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
                return false;
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton)
                return false;
            // The press is taken so that the release comes back to the cover.
            if (event->type() == QEvent::MouseButtonRelease && cover->rect().contains(mouse->position().toPoint()))
                AlbumCover_Click(k);
            return true;
        });
        connect(panel->btnCoverSearch, &SkinImage::Click, this, [this, k] { btnCoverSearch_Click(k); });
    }
}

void frmPlayerMain::AlbumCover_Click(int Index)
{
    showCoverMenu(Index, false);
}

void frmPlayerMain::btnCoverSearch_Click(int Index)
{
    showCoverMenu(Index, true);
}

void frmPlayerMain::showCoverMenu(int Index, bool fromSearchButton)
{
    if (Index < 0 || Index >= static_cast<int>(SongPanels.size()))
        return;
    lstCD->setCurrentRow(-1);
    CDTrackSelected = 0;
    SelectSong(Index);
    const SongPanel* panel = SongPanels[Index];
    if (noSong(panel->Title->text()))
        return;
    const QString type = tags::PlayerTags::nTag(SelectedSongPath);
    const bool withoutCover = !panel->btnCoverSearch->isHidden();
    mnuPaste->setEnabled(withoutCover && CoverCopied == 1 && !tags::IsMp4Type(type));
    mnuCopy->setEnabled(!withoutCover);
    mnuSearchCover->setVisible(fromSearchButton);
    // The cover search needs the advanced tag editor; it is offered once that window is connected.
    mnuSearchCover->setEnabled(static_cast<bool>(ShowCoverSearch));
    mnuCopyPaste->popup(QCursor::pos());
}

void frmPlayerMain::mnuCopy_Click()
{
    imgCopy = SongPanels[std::clamp(SelectedPanel, 0, 6)]->cover();
    QGuiApplication::clipboard()->setImage(imgCopy);
    CoverCopied = 1;
}

void frmPlayerMain::mnuPaste_Click()
{
    pasteCover(std::clamp(SelectedPanel, 0, 6));
}

void frmPlayerMain::pasteCover(int panel)
{
    // Nothing held, nothing pasted: never an older picture in its place.
    if (imgCopy.isNull())
        return;
    SongPanel* p = SongPanels[panel];
    p->setCover(imgCopy);
    const QString type = tags::PlayerTags::nTag(SelectedSongPath);
    if (!CanPasteCover(type)) {
        Message(QStringLiteral("Paste Image"), QStringLiteral("Cannot paste to ") + type, 0);
        return;
    }
    if (PasteCoverInto(*cTags, SelectedSongPath, imgCopy))
        p->btnCoverSearch->hide();
}

void frmPlayerMain::mnuSearchCover_Click()
{
    if (!ShowCoverSearch)
        return;
    const int panel = std::clamp(SelectedPanel, 0, 6);
    const SongPanel* p = SongPanels[panel];
    const QString folder = app::TmpFilesFolder();
    CoverSearchRequest request{p->Title->text(), p->Album->text(), p->Artist->text(),
                               CoverSearchPlaceholder(folder, p->Title->text())};
    if (!request.Placeholder.isEmpty())
        app::WriteTextLines(request.Placeholder, {QStringLiteral("WER")});
    if (IsPlaceholderCaption(request.Album) || IsPlaceholderCaption(request.Artist)) {
        Message(QStringLiteral("Tag Search"), QStringLiteral("Need Artist and Album to search."), 0);
        return;
    }
    const QImage cover = ShowCoverSearch(*this, request);
    if (!cover.isNull()) {
        imgAlbumCover = cover;
        imgCopy = cover;
        pasteCover(panel);
    }
    WriteAlbumAndArtist(*cTags, SelectedSongPath, request.Album, request.Artist);
    QDir tmpFiles(folder);
    for (const QString& file : tmpFiles.entryList(QDir::Files | QDir::Hidden))
        tmpFiles.remove(file);
}

} // namespace player
