/*
 * Shows web pages in a window with a button row, an address line and an information line. The
 * buttons, the address line and the favourites all end in WebBrowser1->Navigate or its back and
 * forward steps, and the browser's signals bring the reached address and status text back into the
 * window. PageURLTaken lets one address through per page load, and m_problemShown marks a notice
 * that the next completed navigation clears. The children have fixed places, which resizeEvent and
 * paintEvent work out from the same StripLeft.
 */
#include "tagtools/FRMbROWSER.h"

#include "player/web/WebPages.h"
#include "tagtools/ScreenCapture.h"
#include "tagtools/WebState.h"
#include "webbrowser/WebBrowser.h"

#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace tagtools {

namespace {

constexpr int ButtonSide = 40;
// Comes to 276: six buttons at a step of 44 from 4 reach 268, then a gap of 8. A button added to
// the row in build() needs the 6 changed too, or the strip covers it.
constexpr int StripLeft = 4 + 6 * (ButtonSide + 4) + 8; // the address strip, right of the six buttons

QToolButton* pictureButton(QWidget* parent, const char* name, QStyle::StandardPixmap picture, const char* tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(parent->style()->standardIcon(picture));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(QLatin1String(tip));
    button->setAutoRaise(true);
    // Without focus on click, the keyboard stays with the address line or the page.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

FRMbROWSER::FRMbROWSER(QWidget* parent, std::function<QString()> selectedArtist)
    : QDialog(parent), m_selectedArtist(std::move(selectedArtist))
{
    setObjectName(QStringLiteral("FRMbROWSER"));
    setWindowTitle(QStringLiteral("Browser"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);
    // Must exist before build(), which connects btnCapture to it.
    Capture = new ScreenCapture(this);
    build();

    // The window's load: script dialogs stay quiet, and the page is the one its opener chose.
    WebBrowser1->Silent = true;
    // Read once, when the window is made; a value other than these four opens no page. GoToPage
    // needs the widgets and connections that build() has made.
    const int page = player::BrowserPage;
    if (page == player::MakerHomePage || page == player::UpdatesPage || page == player::CaptureProductPage ||
        page == player::ArtistWebsiteSearch)
        GoToPage(page);
}

void FRMbROWSER::build()
{
    cmdHomePage = pictureButton(this, "cmdHomePage", QStyle::SP_DirHomeIcon, " Tobrin Home Page ");
    cmdBack = pictureButton(this, "cmdBack", QStyle::SP_ArrowBack, " Back ");
    cmdForward = pictureButton(this, "cmdForward", QStyle::SP_ArrowForward, " Forward ");
    cmdFavs = pictureButton(this, "cmdFavs", QStyle::SP_FileDialogDetailedView, " Favourites ");
    btnCapture = pictureButton(this, "btnCapture", QStyle::SP_DesktopIcon, " Capture Screen and Edit ");
    cmdUpdates = pictureButton(this, "cmdUpdates", QStyle::SP_ArrowUp, " Program Updates ");
    int left = 4;
    // The order here is the order on screen, with left edges at 4, 48, 92, 136, 180 and 224.
    // cmdGotoURL is not in the row, since its place depends on the window's width.
    for (QToolButton* button : {cmdHomePage, cmdBack, cmdForward, cmdFavs, btnCapture, cmdUpdates}) {
        button->setGeometry(left, 8, ButtonSide, ButtonSide);
        left += ButtonSide + 4;
    }
    txtURL = new QLineEdit(this);
    txtURL->setObjectName(QStringLiteral("txtURL"));
    txtURL->setFrame(false);
    cmdGotoURL = pictureButton(this, "cmdGotoURL", QStyle::SP_MediaPlay, " Go to URL ");
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setAlignment(Qt::AlignCenter);
    lblInfo->setStyleSheet(QStringLiteral("color: rgb(224, 224, 224);"));
    WebBrowser1 = new webbrowser::WebBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));

    connect(cmdHomePage, &QToolButton::clicked, this, [this] { GoToPage(player::MakerHomePage); });
    connect(cmdUpdates, &QToolButton::clicked, this, [this] { GoToPage(player::UpdatesPage); });
    connect(cmdBack, &QToolButton::clicked, WebBrowser1, &webbrowser::WebBrowser::GoBack);
    connect(cmdForward, &QToolButton::clicked, WebBrowser1, &webbrowser::WebBrowser::GoForward);
    connect(cmdGotoURL, &QToolButton::clicked, this, &FRMbROWSER::cmdGotoURL_Click);
    connect(txtURL, &QLineEdit::returnPressed, this, &FRMbROWSER::cmdGotoURL_Click);
    connect(cmdFavs, &QToolButton::clicked, this, &FRMbROWSER::cmdFavs_Click);
    connect(btnCapture, &QToolButton::clicked, Capture, &ScreenCapture::Capture);

    connect(WebBrowser1, &webbrowser::WebBrowser::NavigateComplete2, this, [this](const QString& address) {
        if (std::exchange(m_problemShown, false))
            lblInfo->clear(); // the notice was about a page that did not open; this one did
        // The first completion of a load gives the address; later ones are passed over until
        // DocumentComplete resets the flag, so they cannot overwrite what the address line shows.
        if (PageURLTaken)
            return;
        CurrentPageURL = address;
        txtURL->setText(address);
        PageURLTaken = true;
    });
    connect(WebBrowser1, &webbrowser::WebBrowser::DocumentComplete, this, [this] { PageURLTaken = false; });
    connect(WebBrowser1, &webbrowser::WebBrowser::StatusTextChange, this, [this](const QString& text) {
        // An empty status is ignored, so the last text, or a notice from GoToPage, stays readable.
        if (!text.isEmpty())
            lblInfo->setText(text);
    });
    resize(800, 600);
}

// A page with a problem is not navigated to: the reason goes to lblInfo and the current page
// stays.
void FRMbROWSER::GoToPage(int page)
{
    const QString problem = player::BrowserPageProblem(page);
    if (!problem.isEmpty()) {
        lblInfo->setText(problem);
        m_problemShown = true;
        return;
    }
    // The artist is asked for at each call, so the search follows the selection of that moment;
    // without a callback it runs with an empty name.
    const QString artist = page == player::ArtistWebsiteSearch && m_selectedArtist ? m_selectedArtist() : QString();
    WebBrowser1->Navigate(player::BrowserPageAddress(page, artist).toString(QUrl::FullyEncoded));
}

void FRMbROWSER::cmdGotoURL_Click()
{
    // Stays empty until a NavigateComplete2 is taken up and supplies the address reached.
    CurrentPageURL.clear();
    WebBrowser1->Navigate(txtURL->text());
}

void FRMbROWSER::cmdFavs_Click()
{
    if (!ShowFavourites)
        return;
    // FavouriteURL is read after this call returns, so a choice must be stored there by then; when
    // it is empty the page stays.
    ShowFavourites();
    if (!FavouriteURL.isEmpty())
        WebBrowser1->Navigate(FavouriteURL);
}

void FRMbROWSER::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (isMaximized() || isFullScreen() || !screen())
        return;
    // where no window manager maximises it, the window is kept whole on the screen its owner is on
    const QRect area = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    // resize() takes the size without the window frame, so the frame's share is taken off the
    // screen area first. With 600 pixels available and 30 of frame height, a height of 600 becomes
    // 570.
    const QSize margins = frame.size() - size();
    resize(std::min(width(), area.width() - margins.width()), std::min(height(), area.height() - margins.height()));
    const QRect fitted = frameGeometry();
    // The frame is measured again because the resize changed it. QRect::right() is one less than
    // left plus width, hence the + 1. The inner std::max keeps the upper bound from falling below
    // the lower one, which std::clamp does not allow, when the frame is larger than the area.
    move(std::clamp(fitted.left(), area.left(), std::max(area.left(), area.right() + 1 - fitted.width())),
         std::clamp(fitted.top(), area.top(), std::max(area.top(), area.bottom() + 1 - fitted.height())));
}

void FRMbROWSER::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // At a width of 800 this gives 488: the line runs from 276 to 764 and the button from there to
    // 792, leaving 8 at the right. The floor of 80 keeps the line usable in a narrow window.
    const int urlWidth = std::max(80, width() - StripLeft - 8 - 28);
    txtURL->setGeometry(StripLeft, 12, urlWidth, 22);
    cmdGotoURL->setGeometry(StripLeft + urlWidth, 10, 28, 26);
    lblInfo->setGeometry(StripLeft, 38, urlWidth + 28, 16);
    // The page fills the window less 150 twips across and 1300 twips down, from (60, 840) twips.
    WebBrowser1->setGeometry(4, 56, std::max(0, width() - 10), std::max(0, height() - 87));
}

void FRMbROWSER::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient background(0, 0, 0, 60);
    background.setColorAt(0, QColor(54, 66, 92));
    background.setColorAt(1, QColor(24, 30, 44));
    painter.fillRect(rect(), background);
    // The address strip.
    painter.setPen(QColor(120, 136, 170));
    painter.setBrush(Qt::white);
    // Stands in for the border txtURL was told not to draw. It starts 4 left of the line and ends
    // at width() - 8, where cmdGotoURL ends, so a change to the margins in resizeEvent has to be
    // made here too.
    painter.drawRoundedRect(QRect(StripLeft - 4, 9, width() - StripLeft - 4, 28), 4, 4);
}

} // namespace tagtools
