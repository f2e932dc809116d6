/*
 * Works out the addresses the player opens, each taken from a setting at the time of the call,
 * with a default behind it. The maker's pages follow the maker's site unless a key of their own is
 * set. The address functions pass a placeholder on as it stands; the two problem functions
 * recognise one and turn it into a message, so they are the ones to ask before opening anything.
 */
#include "player/web/WebPages.h"

#include "app/Settings.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace player {

// 0 matches no page number, so BrowserPageAddress gives an empty address for it.
int BrowserPage = 0;

namespace {

// The maker's site has no known address here; the reserved name never resolves, so that nothing is sent
// anywhere until the setting names the real site.
const char* const DefaultMakerSite = "http://www.tobrin.example/";
const char* const DefaultSearchPage = "https://duckduckgo.com/";
const char* const DefaultLyricsSite = "www.lyrics.example";
const char* const DefaultSecondLyricsSite = "http://www.songwords.example/";

QString setting(const char* key, const QString& fallback)
{
    return app::Settings().value(QLatin1String(key), fallback).toString();
}

// The reserved placeholder name never resolves: it means that no address was set.
bool IsUnset(const QUrl& address)
{
    // An empty address is invalid and so counts as unset; QUrl lower-cases host names, so capitals
    // make no difference.
    return !address.isValid() || address.host().endsWith(QLatin1String(".example"));
}

QString NoAddress(const QString& what, const QString& key)
{
    // One arg call fills all three markers in a single pass, so a "%2" inside the file path is not
    // taken for a marker.
    return QStringLiteral("No address is set for %1. Set %2 in %3.")
        .arg(what, key, QDir::toNativeSeparators(app::Settings().fileName()));
}

QString makerSite()
{
    return setting("Web/MakerSite", QLatin1String(DefaultMakerSite));
}

QUrl makerPage(const char* key, const char* file)
{
    // Resolving replaces what follows the last slash: a site path "/player/" gives
    // "/player/Updates.htm", but "/player" gives "/Updates.htm".
    const QUrl site(makerSite());
    return QUrl(setting(key, site.resolved(QUrl(QLatin1String(file))).toString()));
}

QUrl artistSearch(const QString& artist)
{
    QUrl address(setting("Web/SearchPage", QLatin1String(DefaultSearchPage)));
    QString words = artist;
    // The split comes before the encoding, which would turn a joining "+" into "%2B". "A&B C"
    // becomes "A+B C", then "A" and "B%20C", and the query reads "q=A+B%20C+Official%20Website".
    QStringList encoded = RemoveAnd(words).split(QLatin1Char('+'));
    for (QString& word : encoded)
        word = QString::fromLatin1(QUrl::toPercentEncoding(word));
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
        return QUrl();
    }
}

QString RemoveAnd(QString& text)
{
    // Only the result is trimmed: " A & B " leaves " A + B " in the caller's text and returns "A +
    // B".
    text.replace(QLatin1Char('&'), QLatin1Char('+'));
    return text.trimmed();
}

QString BrowserPageProblem(int page)
{
    // These keys must match the ones BrowserPageAddress reads, or the message names the wrong
    // setting.
    const QString key = page == UpdatesPage           ? QStringLiteral("Web/UpdatesPage")
                        : page == CaptureProductPage  ? QStringLiteral("Web/CapturePage")
                        : page == ArtistWebsiteSearch ? QStringLiteral("Web/SearchPage")
                                                      : QStringLiteral("Web/MakerSite");
    return IsUnset(BrowserPageAddress(page)) ? NoAddress(QStringLiteral("this page"), key) : QString();
}

QString LyricsSiteHost()
{
    return setting("Web/LyricsSite", QLatin1String(DefaultLyricsSite));
}

QString LyricsSiteProblem()
{
    const QUrl site(QStringLiteral("http://") + LyricsSiteHost());
    // An empty setting leaves just the scheme, which IsUnset does not catch; hence the separate
    // host test.
    return IsUnset(site) || site.host().isEmpty()
               ? NoAddress(QStringLiteral("the lyrics site"), QStringLiteral("Web/LyricsSite"))
               : QString();
}

QStringList DefaultLyricsFavourites()
{
    return {setting("Web/SecondLyricsSite", QLatin1String(DefaultSecondLyricsSite)), makerSite()};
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
