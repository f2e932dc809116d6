#pragma once
// The update check's page reader (the player's hidden browser `WebBrowser1` of the design): fetches the
// maker's versions page over HTTP and hands back the text a browser would show for it. Nothing runs from
// the page: no scripts, no plug-ins, no further downloads. The version rules that read that text are here
// too. GUI thread.

#include <QObject>
#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;
class QUrl;

namespace player {

// The program's own version as the about box shows it; characters 9, 11, 13, 15 and 17 are its digits.
inline constexpr char OwnVersionCaption[] = "Version 5.1.6.5.2";

class UpdateCheck : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 PageSizeLimit = 64 * 1024;
    static constexpr int RedirectLimit = 3;

    explicit UpdateCheck(QObject* parent = nullptr);
    ~UpdateCheck() override;

    // Starts fetching the page (a fetch still running is dropped). NavigateComplete follows once, from the
    // event loop, with the page's text; with no text when the page could not be read in full: a refused
    // connection, one silent for longer than the connect timeout, a page not in by the deadline
    // (app::NetworkRequestLimits), an HTTP error, more than PageSizeLimit bytes, too many redirects, an
    // address that is not http or https. A fetch still running when the object goes says nothing.
    void Navigate(const QUrl& address);

    // The text a browser shows for a page: HTML without its markup, scripts and styles; other text as it is.
    static QString PageText(const QByteArray& body, const QString& contentType);
    // The five page characters 28 to 32 with a dot between each two: "51653" gives "5.1.6.5.3".
    static QString DottedVersion(const QString& pageText);
    // True when the number at page characters 28 to 32 is greater than the own number, the caption's
    // characters 9, 11, 13, 15 and 17; both read by the runtime's number rule and rounded half to even.
    static bool IsNewer(const QString& pageText, const QString& ownCaption);

signals:
    void NavigateComplete(const QString& pageText);

private:
    void finish(QNetworkReply* reply);
    void dropReply();

    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer* m_deadline = nullptr;
    QByteArray m_body;
};

} // namespace player
