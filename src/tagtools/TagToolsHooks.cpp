/*
 * Fills the player's hooks with functions that open this folder's windows. The tag editor, lyrics
 * editor, about box and modal browser live for one exec call; the other browser is modeless and
 * reused while it stays open. Both kinds of browser come from NewBrowser, which ties the
 * favourites window to them.
 */
#include "tagtools/TagToolsHooks.h"

#include "player/panels/SongPanel.h"
#include "player/state/PlayerState.h"
#include "player/tools/ToolHooks.h"
#include "player/web/WebPages.h"
#include "player/window/frmPlayerMain.h"
#include "tagtools/FRMbROWSER.h"
#include "tagtools/frmAbout.h"
#include "tagtools/frmFavourites.h"
#include "tagtools/frmID3.h"
#include "tagtools/frmLyrics.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

#include <memory>

#include <algorithm>

namespace tagtools {

namespace {

// The artist caption of the player window's selected song panel; empty without a player window.
QString SelectedArtist()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (auto* player = qobject_cast<player::frmPlayerMain*>(window)) {
            // The clamp keeps the index within panels 0 to 6: a value of 9 reads panel 6, -1 reads
            // panel 0.
            const player::SongPanel* panel = player->SongPanels[std::clamp(player::SelectedPanel, 0, 6)];
            return panel && panel->Artist ? panel->Artist->text() : QString();
        }
    }
    return QString();
}

// A web window with its favourites.
FRMbROWSER* NewBrowser(QWidget* parent)
{
    auto* browser = new FRMbROWSER(parent, SelectedArtist);
    // The function is stored in the browser it captures, so the pointer is valid whenever the
    // browser calls it. The artist is read at each opening, not when the browser is made.
    browser->ShowFavourites = [browser] {
        frmFavourites favourites(browser,
                                 player::BrowserPage == player::ArtistWebsiteSearch ? SelectedArtist() : QString());
        favourites.exec();
    };
    return browser;
}

} // namespace

void InstallTagToolsHooks()
{
    player::ShowID3Editor = [](player::frmPlayerMain& player) {
        frmID3 editor(&player);
        editor.exec();
    };
    player::ShowBrowserWindow = [](player::frmPlayerMain& player) {
        // Deleting the window on close sets this pointer to null, so the next call builds a new
        // browser; until then the same one comes to the front.
        static QPointer<FRMbROWSER> open;
        if (!open) {
            open = NewBrowser(&player);
            open->setAttribute(Qt::WA_DeleteOnClose);
        }
        open->showMaximized();
        open->raise();
        open->activateWindow();
    };
    player::ShowBrowserModal = [](QWidget* owner) {
        // Owned here, so it is deleted after exec instead of staying with its parent.
        const std::unique_ptr<FRMbROWSER> browser(NewBrowser(owner));
        browser->exec();
    };
    player::ShowAboutBox = [](QWidget* owner) {
        frmAbout about(owner);
        about.exec();
    };
    player::ShowLyricsEditor = [](player::frmPlayerMain& player) { ShowLyrics(&player); };
}

void ShowLyrics(QWidget* owner)
{
    frmLyrics editor(owner);
    editor.exec();
}

} // namespace tagtools
