#include "webbrowser/WebBrowser.h"

#include "webbrowser/FindBar.h"

#include <QCoreApplication>
#include <QDir>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace webbrowser {

namespace {

// One profile for every browser of the run, off the record: no cookies, cache or history reach the disk.
QWebEngineProfile* SharedProfile()
{
    static QWebEngineProfile* profile = new QWebEngineProfile(QCoreApplication::instance());
    return profile;
}

QString Refusal(const QUrl& address)
{
    return QStringLiteral("Not opened: %1 (only web pages and local files open here)").arg(address.toDisplayString());
}

class WebPage : public QWebEnginePage {
public:
    explicit WebPage(WebBrowser* owner) : QWebEnginePage(SharedProfile(), owner), m_owner(owner) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        // Frames inside a web page may also hold the browser's own empty and inline documents.
        static const QStringList frameSchemes{QStringLiteral("about"), QStringLiteral("data"), QStringLiteral("blob")};
        if (WebBrowser::IsWebAddress(url) || (!isMainFrame && frameSchemes.contains(url.scheme())))
            return true;
        // A local file opens when the user typed it (or goes back to it, or reloads it) or a local page leads
        // there; a web page's link or redirect never reaches one.
        if (url.isLocalFile() && (type == NavigationTypeTyped || type == NavigationTypeBackForward ||
                                  type == NavigationTypeReload || this->url().isLocalFile()))
            return true;
        if (isMainFrame)
            emit m_owner->StatusTextChange(Refusal(url));
        return false;
    }
    // A link that asks for a new window opens in this one.
    QWebEnginePage* createWindow(WebWindowType) override { return this; }
    void javaScriptAlert(const QUrl& origin, const QString& text) override
    {
        if (!m_owner->Silent)
            QWebEnginePage::javaScriptAlert(origin, text);
    }
    bool javaScriptConfirm(const QUrl& origin, const QString& text) override
    {
        return !m_owner->Silent && QWebEnginePage::javaScriptConfirm(origin, text);
    }
    bool javaScriptPrompt(const QUrl& origin, const QString& text, const QString& value, QString* result) override
    {
        return !m_owner->Silent && QWebEnginePage::javaScriptPrompt(origin, text, value, result);
    }

private:
    WebBrowser* m_owner;
};

} // namespace

WebBrowser::WebBrowser(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_view = new QWebEngineView(this);
    m_view->setObjectName(QStringLiteral("WebView"));
    auto* page = new WebPage(this);
    m_view->setPage(page);
    m_find = new FindBar(page, this);
    layout->addWidget(m_find);
    layout->addWidget(m_view, 1);

    connect(page, &QWebEnginePage::urlChanged, this, [this](const QUrl& address) {
        if (!address.isEmpty())
            emit NavigateComplete2(address.toString());
    });
    connect(page, &QWebEnginePage::loadFinished, this, [this] { emit DocumentComplete(LocationURL().toString()); });
    connect(page, &QWebEnginePage::linkHovered, this, &WebBrowser::StatusTextChange);

    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, &WebBrowser::ShowFind);
}

bool WebBrowser::IsOpenable(const QUrl& address)
{
    return IsWebAddress(address) || (address.isValid() && address.isLocalFile());
}

bool WebBrowser::IsWebAddress(const QUrl& address)
{
    return address.isValid() && (address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https"));
}

void WebBrowser::Navigate(const QString& address)
{
    if (address.trimmed().isEmpty())
        return;
    // A relative path counts as a file only when that file exists; otherwise it is a web address.
    const QUrl url = QUrl::fromUserInput(address.trimmed(), QDir::currentPath());
    if (!IsOpenable(url)) {
        emit StatusTextChange(Refusal(url.isEmpty() ? QUrl(address) : url));
        return;
    }
    m_view->load(url);
}

void WebBrowser::GoBack()
{
    m_view->back();
}

void WebBrowser::GoForward()
{
    m_view->forward();
}

void WebBrowser::Stop()
{
    m_view->stop();
}

void WebBrowser::Refresh()
{
    m_view->reload();
}

void WebBrowser::ShowFind()
{
    m_find->Open();
}

QUrl WebBrowser::LocationURL() const
{
    return m_view->url();
}

} // namespace webbrowser
