// The lyrics editor's browser panel: the lyrics site, its buttons and address box, the favourites in
// Favs.aws, find on page and the screen capture.
#include "tagtools/frmLyrics.h"

#include "app/AppFolder.h"
#include "app/SettingsFile.h"
#include "player/state/PlayerState.h"
#include "player/web/WebPages.h"
#include "tagtools/ScreenCapture.h"
#include "webbrowser/WebBrowser.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <cctype>

namespace tagtools {

namespace {

// Divisor that turns the form's measurements into pixels: the panel's top of 3510 becomes 234, its
// height of 390 becomes 26 and the browser's top of 3885 becomes 259.
constexpr int Twips = 15;

// LoadFavs and SaveFavs both take the path from here, so they read and write the same file.
QString FavouritesFile()
{
    return app::ProgramFile(QStringLiteral("Favs.aws"));
}

// Search words as they follow "searchW=": the callers' form (words percent-encoded, joined by "+") stays
// as it is, and any other character is encoded, so that no word can add or change a key of the address.
QString EncodedSearchWords(const QString& words)
{
    // Encoding works on UTF-8 bytes, so a letter outside ASCII gives one escape per byte: "é"
    // becomes "%C3%A9".
    const QByteArray bytes = words.toUtf8();
    const auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        // isalnum depends on the locale and may accept bytes from 0x80 up; the second test makes
        // sure that such bytes are escaped.
        const bool plain = std::isalnum(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 0x80;
        // A percent sign stays only when two hex digits follow it, and the length test comes first
        // so that at() is not asked for a byte past the end. "%20" passes unchanged, while the
        // sign in "100%" becomes "%25".
        const bool escape = c == '%' && i + 2 < bytes.size() && isHex(bytes.at(i + 1)) && isHex(bytes.at(i + 2));
        // Everything outside these sets is escaped: "a&b=c" becomes "a%26b%3Dc". Escapes have two
        // digits, so a line feed gives "%0A" and not "%A".
        if (plain || escape || QByteArrayView("-._~+").contains(c))
            out += c;
        else
            out += '%' + QByteArray::number(static_cast<unsigned char>(c), 16).toUpper().rightJustified(2, '0');
    }
    // The result holds ASCII alone by now, so reading it as Latin-1 loses nothing.
    return QString::fromLatin1(out);
}

// Puts the scheme in front of the host itself, so the host must come without one. Only the words
// are encoded; the host goes in as given.
QString LyricsSearchAddress(const QString& host, const QString& words)
{
    return QStringLiteral("http://") + host + QStringLiteral("/index.php?section=search&searchW=")
           + EncodedSearchWords(words) + QStringLiteral("&searchIn1=artist&searchIn3=song&searchWithinLyrics");
}

} // namespace

// Creates the widgets whose pointers connectBrowserPanel and startBrowser use, so it has to run
// before both of them.
void frmLyrics::buildBrowserPanel()
{
    PanelButtons = new QWidget(this);
    PanelButtons->setObjectName(QStringLiteral("PanelButtons"));
    PanelButtons->setGeometry(0, 3510 / Twips, width(), 390 / Twips);
    auto* row = new QHBoxLayout(PanelButtons);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(2);
    Label4 = new QLabel(QStringLiteral("Favourites>"), PanelButtons);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setStyleSheet(QStringLiteral("color:#000080;"));
    Combo1 = new QComboBox(PanelButtons);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setMinimumWidth(180);
    // These entries stay until LoadFavs finds a favourites file, which then replaces them.
    Combo1->addItems(player::DefaultLyricsFavourites());
    cmdRefresh = PictureButton(PanelButtons, "cmdRefresh", QStringLiteral(" Refresh "), QStyle::SP_BrowserReload);
    cmdStop = PictureButton(PanelButtons, "cmdStop", QStringLiteral(" Stop "), QStyle::SP_BrowserStop);
    cmdBack = PictureButton(PanelButtons, "cmdBack", QStringLiteral(" Back "), QStyle::SP_ArrowBack);
    cmdForward = PictureButton(PanelButtons, "cmdForward", QStringLiteral(" Forward "), QStyle::SP_ArrowForward);
    cmdAdd = PictureButton(PanelButtons, "cmdAdd", QStringLiteral(" Add To Favourites "), QStyle::SP_FileDialogNewFolder);
    txtURL = new QLineEdit(PanelButtons);
    txtURL->setObjectName(QStringLiteral("txtURL"));
    cmdGo = PictureButton(PanelButtons, "cmdGo", QStringLiteral(" Connect "), QStyle::SP_CommandLink);
    cmdFindOnPage =
        PictureButton(PanelButtons, "cmdFindOnPage", QStringLiteral(" Find On Page "), QStyle::SP_FileDialogContentsView);
    cmdScreenCapture = PictureButton(PanelButtons, "cmdScreenCapture",
                                   QStringLiteral(" Select an album cover then click to capture screen "),
                                   QStyle::SP_DesktopIcon);
    row->addWidget(Label4);
    row->addWidget(Combo1);
    for (QToolButton* button : {cmdRefresh, cmdStop, cmdBack, cmdForward, cmdAdd})
        row->addWidget(button);
    // The address box is the one widget here added with a stretch factor, so it takes the spare
    // width when the row is wider than its contents need.
    row->addWidget(txtURL, 1);
    for (QToolButton* button : {cmdGo, cmdFindOnPage, cmdScreenCapture})
        row->addWidget(button);

    // The browser is a child of the window and not of PanelButtons. It gets a position here but no
    // size.
    WebBrowser1 = new webbrowser::WebBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->move(0, 3885 / Twips);
    Capture = new ScreenCapture(this);
    // tmrImage is a second pointer to the capture object's own timer, so Capture must be created
    // first.
    tmrImage = Capture->tmrImage;
}

void frmLyrics::connectBrowserPanel()
{
    connect(cmdBack, &QToolButton::clicked, WebBrowser1, &webbrowser::WebBrowser::GoBack);
    connect(cmdForward, &QToolButton::clicked, WebBrowser1, &webbrowser::WebBrowser::GoForward);
    connect(cmdStop, &QToolButton::clicked, WebBrowser1, &webbrowser::WebBrowser::Stop);
    connect(cmdRefresh, &QToolButton::clicked, WebBrowser1, &webbrowser::WebBrowser::Refresh);
    // activated comes from a choice by the user, also when the same entry is picked again. Filling
    // the box in code does not send it, so LoadFavs loads no page.
    connect(Combo1, &QComboBox::activated, this, &frmLyrics::Combo1Click);
    connect(cmdGo, &QToolButton::clicked, this, &frmLyrics::Connect);
    connect(txtURL, &QLineEdit::returnPressed, this, &frmLyrics::Connect);
    connect(cmdAdd, &QToolButton::clicked, this, &frmLyrics::AddToFavourites);
    connect(cmdFindOnPage, &QToolButton::clicked, this, &frmLyrics::FindOnPage);
    connect(cmdScreenCapture, &QToolButton::clicked, this, &frmLyrics::ScreenCaptureClick);
}

void frmLyrics::startBrowser()
{
    // The favourites come first because the return below would otherwise leave the box with the
    // defaults whenever the site has a problem.
    LoadFavs();
    // Text here means that the site is not opened: the user sees the reason in Label3, and the
    // address box is not filled.
    const QString problem = player::LyricsSiteProblem();
    if (!problem.isEmpty()) {
        // The words of a caller are spent all the same: a later window starts without them.
        player::LyricsSearchText.clear();
        Label3->setText(problem);
        return;
    }
    const QString host = player::LyricsSiteHost();
    if (!player::LyricsSearchText.isEmpty()) {
        WebBrowser1->Navigate(LyricsSearchAddress(host, player::LyricsSearchText));
        // Cleared only after the address has been built from it. The words serve one search, and
        // the next window opens the plain site.
        player::LyricsSearchText.clear();
    } else {
        WebBrowser1->Navigate(host);
    }
    // The address box keeps what was set or typed; the browser never changes it.
    txtURL->setText(host);
}

void frmLyrics::LoadFavs()
{
    // Without a file the list stays as it is. With one, the old entries go before the lines are
    // added in file order, so the two lists never mix.
    app::SettingsReader file(FavouritesFile());
    if (!file.exists())
        return;
    Combo1->clear();
    while (!file.atEnd())
        Combo1->addItem(file.nextLine());
}

void frmLyrics::SaveFavs()
{
    // Writes the whole list in its present order, one text per entry, and commits after the last.
    // Defaults still in the box are saved too and come back through LoadFavs.
    app::SettingsWriter file(FavouritesFile());
    for (int i = 0; i < Combo1->count(); ++i)
        file.writeText(Combo1->itemText(i));
    file.commit();
}

void frmLyrics::Combo1Click(int index)
{
    const QString address = Combo1->itemText(index);
    WebBrowser1->Navigate(address);
    // With the chosen address in the box, Connect can load it again and AddToFavourites works on
    // it.
    txtURL->setText(address);
}

void frmLyrics::Connect()
{
    // An empty box does nothing; other text goes to the browser exactly as typed.
    if (!txtURL->text().isEmpty())
        WebBrowser1->Navigate(txtURL->text());
}

void frmLyrics::AddToFavourites()
{
    // Adds to the list in memory; the file changes only when SaveFavs runs. Entries are not
    // compared, so adding one address twice lists it twice.
    if (!txtURL->text().isEmpty())
        Combo1->addItem(txtURL->text());
}

void frmLyrics::FindOnPage()
{
    WebBrowser1->setFocus();
    WebBrowser1->ShowFind();
}

void frmLyrics::ScreenCaptureClick()
{
    Capture->Capture();
}

} // namespace tagtools
