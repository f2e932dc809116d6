#pragma once
// The web browser control of the web window and the lyrics editor: a web view with the control's members
// and events. Web pages (http, https) and local files open; pages get no channel into the program,
// downloads are not taken and nothing is stored on disk (an off-the-record profile). A web page cannot
// lead to a local file. Ctrl+F opens a find bar over the page.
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

    // Opens an address as a user types it: "example.org/x" is http, a "file:" address or the path of a file
    // (absolute, or relative to the working folder) is that local file. Other schemes are refused with a
    // status text that says so.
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
    // What Navigate opens of a typed address: http, https and local files.
    static bool IsOpenable(const QUrl& address);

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
