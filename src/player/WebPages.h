#pragma once
// The web pages the player opens: the maker's pages and the web search for an artist's official website.
// Addresses are settings ("Web/MakerSite", "Web/VersionsPage", "Web/UpdatesPage", "Web/CapturePage",
// "Web/SearchPage") with defaults. GUI thread.

#include <QString>
#include <QUrl>

namespace player {

// The page numbers of the design's web window (`BrowserPage`).
enum BrowserPageNumber {
    MakerHomePage = 1,
    UpdatesPage = 3,
    CaptureProductPage = 4, // the maker's product that records protected files
    ArtistWebsiteSearch = 11,
};

// The page the web window opens when it loads (`BrowserPage`); its openers set it first.
extern int BrowserPage;

// The versions page that the update check reads.
QUrl VersionsPageAddress();

// The address of page `page`; for the artist search, `artist` goes into the query percent-encoded, so that
// no character of a tag can change the address. An unknown page gives an empty address.
QUrl BrowserPageAddress(int page, const QString& artist = QString());

// Opens the page in the desktop's web browser. The player's own web window takes these pages over when it
// comes: its issue replaces this one call with setting `BrowserPage` and showing `FRMbROWSER`.
// Returns what went wrong, naming the setting that holds the address: no address set, or no browser
// opened it; empty when the browser took the page.
QString OpenBrowserPage(int page, const QString& artist = QString());

// Opens a local page (the help pages) in the desktop's browser; what went wrong, or empty.
QString OpenLocalPage(const QString& path);

} // namespace player
