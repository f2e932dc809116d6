#include "player/WebPages.h"

#include "app/Settings.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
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

QString OpenBrowserPage(int page, const QString& artist)
{
    const QString key = page == UpdatesPage           ? QStringLiteral("Web/UpdatesPage")
                        : page == CaptureProductPage  ? QStringLiteral("Web/CapturePage")
                        : page == ArtistWebsiteSearch ? QStringLiteral("Web/SearchPage")
                                                      : QStringLiteral("Web/MakerSite");
    const QString where = QDir::toNativeSeparators(app::Settings().fileName());
    const QUrl address = BrowserPageAddress(page, artist);
    // The reserved placeholder name never resolves: it means that no address was set.
    if (!address.isValid() || address.host().endsWith(QLatin1String(".example")))
        return QStringLiteral("No address is set for this page. Set %1 in %2.").arg(key, where);
    if (!QDesktopServices::openUrl(address))
        return QStringLiteral("No web browser could open %1 (setting %2 in %3).")
            .arg(address.toDisplayString(), key, where);
    return QString();
}

QString OpenLocalPage(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo::exists(path))
        return QStringLiteral("The help pages are missing: %1 was not found.").arg(shown);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return QStringLiteral("No web browser could open %1.").arg(shown);
    return QString();
}

} // namespace player
