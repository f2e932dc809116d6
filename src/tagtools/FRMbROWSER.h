#pragma once
// The web page window "Browser": a web browser with home, back, forward, favourites, capture and updates
// buttons and an address box. It opens the page `BrowserPage` names when it is created, and only then;
// the address box shows the first address completed after the last finished document. GUI thread.

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace webbrowser {
class WebBrowser;
}

namespace tagtools {

class ScreenCapture;

class FRMbROWSER : public QDialog {
    Q_OBJECT
public:
    // `selectedArtist` gives the artist caption of the player's selected song panel (the artist search).
    FRMbROWSER(QWidget* parent, std::function<QString()> selectedArtist);

    QToolButton* cmdHomePage = nullptr;
    QToolButton* cmdBack = nullptr;
    QToolButton* cmdForward = nullptr;
    QToolButton* cmdFavs = nullptr;
    QToolButton* btnCapture = nullptr;
    QToolButton* cmdUpdates = nullptr;
    QLineEdit* txtURL = nullptr;
    QToolButton* cmdGotoURL = nullptr;
    QLabel* lblInfo = nullptr;
    webbrowser::WebBrowser* WebBrowser1 = nullptr;
    ScreenCapture* Capture = nullptr; // owns tmrImage

    bool PageURLTaken = false;

    // The favourites window, modal; it leaves its choice in FavouriteURL.
    std::function<void()> ShowFavourites;

    void cmdGotoURL_Click();
    void cmdFavs_Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    // Opens page `page`; a page without an address says which setting holds it, in lblInfo.
    void GoToPage(int page);

    std::function<QString()> m_selectedArtist;
    bool m_problemShown = false; // lblInfo says a page has no address, until a page opens
};

} // namespace tagtools
