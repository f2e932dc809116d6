#pragma once
// The web pages the player opens: the maker's pages and the web search for an artist's official website.
// Addresses are settings ("Web/MakerSite", "Web/VersionsPage", "Web/UpdatesPage", "Web/CapturePage",
// "Web/SearchPage", "Web/LyricsSite", "Web/SecondLyricsSite") with defaults. GUI thread.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace player {

// The page numbers of the design's web window (`BrowserPage`).
enum BrowserPageNumber {
    MakerHomePage = 1,
    UpdatesPage = 3,
    CaptureProductPage = 4, // the maker's product that records protected files
    ArtistWebsiteSearch = 11,
};

// The page the web window opens when it is created (`BrowserPage`); its openers set it first.
extern int BrowserPage;

// The web window's `RemoveAnd`: every "&" of `text` becomes "+" (the caller's text changes too); returns
// the result without blanks at either end.
QString RemoveAnd(QString& text);

// The versions page that the update check reads.
QUrl VersionsPageAddress();

// The address of page `page`; an unknown page gives an empty address. The artist search asks for the
// artist followed by " Official Website": `RemoveAnd` makes each "&" of the artist a word break ("+"), and
// every other character is percent-encoded, so that no character of a tag can change the address.
QUrl BrowserPageAddress(int page, const QString& artist = QString());

// Why page `page` has no address to open, naming the setting that holds it; empty when it has one.
QString BrowserPageProblem(int page);

// The lyrics site's host name (with a port when it has one), without scheme or path.
QString LyricsSiteHost();
// Why the lyrics site cannot be opened, naming the setting that holds it; empty when it is set.
QString LyricsSiteProblem();
// The lyrics editor's favourites before the user keeps any: a second lyrics site's home page and the
// maker's home page.
QStringList DefaultLyricsFavourites();

// Opens a local page (the help pages) in the desktop's browser; what went wrong, or empty.
QString OpenLocalPage(const QString& path);

} // namespace player
