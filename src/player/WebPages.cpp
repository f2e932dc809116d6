#include "player/WebPages.h"

#include "app/Settings.h"

#include <QDesktopServices>
#include <QUrlQuery>

namespace player {

int BrowserPage = 0;

namespace {

// The maker's site has no known address here; the reserved name never resolves, so that nothing is sent
// anywhere until the setting names the real site.
const char* const DefaultMakerSite = "http://www.tobrin.example/";
const char* const DefaultSearchPage = "https://duckduckgo.com/";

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
    const QUrl site(makerSite());
    return QUrl(setting(key, site.resolved(QUrl(QLatin1String(file))).toString()));
}

QUrl artistSearch(const QString& artist)
{
    QUrl address(setting("Web/SearchPage", QLatin1String(DefaultSearchPage)));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("q"), artist + QStringLiteral(" official website"));
    // QUrlQuery leaves '+' as it is, which a search page reads as a blank.
    QString encoded = query.query(QUrl::FullyEncoded);
    encoded.replace(QLatin1Char('+'), QLatin1String("%2B"));
    address.setQuery(encoded, QUrl::StrictMode);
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
        return QUrl();
    }
}

void OpenBrowserPage(int page, const QString& artist)
{
    const QUrl address = BrowserPageAddress(page, artist);
    if (address.isValid())
        QDesktopServices::openUrl(address);
}

} // namespace player
