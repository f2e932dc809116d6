#pragma once
// The web browser control of the web window and the lyrics editor: a web view with the control's members
// and events. Only http and https pages open; pages get no channel into the program, downloads are not
// taken and nothing is stored on disk (an off-the-record profile). Ctrl+F opens a find bar over the page.
// GUI thread.

#include <QUrl>
#include <QWidget>

class QWebEngineView;

namespace webbrowser {

class FindBar;

class WebBrowser : public QWidget {
    Q_OBJECT
public:
    explicit WebBrowser(QWidget* parent = nullptr);

    // True keeps pages' script dialogs (alert, confirm, prompt) from showing.
    bool Silent = false;

    // Opens an address as a user types it ("example.org/x" is http); other schemes than http and https are
    // refused with a status text that says so.
    void Navigate(const QString& address);
    void GoBack();
    void GoForward();
    void Stop();
    void Refresh();
    // Shows the find bar with the keyboard focus in it.
    void ShowFind();

    // The address of the page shown.
    QUrl LocationURL() const;
    QWebEngineView* view() const { return m_view; }
    FindBar* findBar() const { return m_find; }

    static bool IsWebAddress(const QUrl& address);

signals:
    // The page's address once its navigation committed (after redirects), and whenever the page changes it.
    void NavigateComplete2(const QString& address);
    // The page has finished loading, well or not.
    void DocumentComplete(const QString& address);
    // The address of the link under the mouse, or an empty text when the mouse left it; a refusal's reason.
    void StatusTextChange(const QString& text);

private:
    QWebEngineView* m_view = nullptr;
    FindBar* m_find = nullptr;
};

} // namespace webbrowser
