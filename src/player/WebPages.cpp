/*
 * Turns page numbers and an artist's name into web addresses, and opens local pages in the
 * desktop's browser. Every web address goes through setting(), which reads the program's settings
 * at each call, so a changed setting counts from the next call on. Pages of the maker's site fall
 * back to a file name resolved against the site address. The functions that can fail return a
 * message for the user, and an empty text means success.
 */
#include "player/WebPages.h"

#include "app/Settings.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace player {

// 0 matches no page number, so BrowserPageAddress gives an empty address for it until an opener
// sets a page.
int BrowserPage = 0;

namespace {

// The maker's site has no known address here; the reserved name never resolves, so that nothing is sent
// anywhere until the setting names the real site.
const char* const DefaultMakerSite = "http://www.tobrin.example/";
const char* const DefaultSearchPage = "https://duckduckgo.com/";
const char* const DefaultLyricsSite = "www.lyrics.example";
const char* const DefaultSecondLyricsSite = "http://www.songwords.example/";

// The fallback counts only while the key is absent; a key stored with an empty value gives an
// empty text.
QString setting(const char* key, const QString& fallback)
{
    return app::Settings().value(QLatin1String(key), fallback).toString();
}

QString makerSite()
{
    return setting("Web/MakerSite", QLatin1String(DefaultMakerSite));
}

QUrl makerPage(const char* key, const char* file)
{
    // Resolving replaces whatever follows the last slash of the site's path: /a/b gives
    // /a/Versions.htm, but /a/b/ gives /a/b/Versions.htm. A value under the page's own key wins
    // over this result.
    const QUrl site(makerSite());
    return QUrl(setting(key, site.resolved(QUrl(QLatin1String(file))).toString()));
}

QUrl artistSearch(const QString& artist)
{
    QUrl address(setting("Web/SearchPage", QLatin1String(DefaultSearchPage)));
    // RemoveAnd changes its argument, so it works on a copy.
    QString words = artist;
    // The text is split before encoding because toPercentEncoding would also encode the plus signs
    // that separate the words. "A & B" becomes "A + B", then "A%20" and "%20B", joined as
    // "A%20+%20B".
    QStringList encoded = RemoveAnd(words).split(QLatin1Char('+'));
    for (QString& word : encoded)
        word = QString::fromLatin1(QUrl::toPercentEncoding(word));
    // The words are already encoded, so StrictMode takes the query as it stands. setQuery replaces
    // any query that the configured search address had.
    address.setQuery(QStringLiteral("q=") + encoded.join(QLatin1Char('+')) + QStringLiteral("+Official%20Website"),
                     QUrl::StrictMode);
    return address;
}

} // namespace

QUrl VersionsPageAddress()
{
    return makerPage("Web/VersionsPage", "Versions.htm");
}

QUrl BrowserPageAddress(int page, const QString& artist)
{
    switch (page) {
    case MakerHomePage:
        return QUrl(makerSite());
    case UpdatesPage:
        return makerPage("Web/UpdatesPage", "Updates.htm");
    case CaptureProductPage:
        return makerPage("Web/CapturePage", "Dunmere.htm");
    case ArtistWebsiteSearch:
        return artistSearch(artist);
    default:
        // An empty QUrl is not valid, which is how BrowserPageProblem recognises an unknown page.
        return QUrl();
    }
}

// Changes the caller's text in place, but trims only the returned copy.
QString RemoveAnd(QString& text)
{
    text.replace(QLatin1Char('&'), QLatin1Char('+'));
    return text.trimmed();
}

QString BrowserPageProblem(int page)
{
    // Any other number, an unknown page included, names the maker's site setting.
    const QString key = page == UpdatesPage           ? QStringLiteral("Web/UpdatesPage")
                        : page == CaptureProductPage  ? QStringLiteral("Web/CapturePage")
                        : page == ArtistWebsiteSearch ? QStringLiteral("Web/SearchPage")
                                                      : QStringLiteral("Web/MakerSite");
    // The artist can be left out here: it only affects the query, while the check looks at
    // validity and host.
    const QUrl address = BrowserPageAddress(page);
    // The reserved placeholder name never resolves: it means that no address was set.
    if (!address.isValid() || address.host().endsWith(QLatin1String(".example")))
        return QStringLiteral("No address is set for this page. Set %1 in %2.")
            .arg(key, QDir::toNativeSeparators(app::Settings().fileName()));
    return QString();
}

QString LyricsSiteHost()
{
    return setting("Web/LyricsSite", QLatin1String(DefaultLyricsSite));
}

QStringList DefaultLyricsFavourites()
{
    return {setting("Web/SecondLyricsSite", QLatin1String(DefaultSecondLyricsSite)), makerSite()};
}

QString OpenLocalPage(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    // Checked first so that a missing file and a browser that does not start give different
    // messages.
    if (!QFileInfo::exists(path))
        return QStringLiteral("The help pages are missing: %1 was not found.").arg(shown);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return QStringLiteral("No web browser could open %1.").arg(shown);
    return QString();
}

} // namespace player
