// The web page window against a web server on 127.0.0.1: the page it opens when it is created, the address
// box after a redirect, back and forward, the artist search's words, favourites and the screen capture.
#include "tagtools/FRMbROWSER.h"
#include "tagtools/ScreenCapture.h"
#include "tagtools/WebState.h"

#include "app/Settings.h"
#include "app/SharedState.h"
#include "app/Wait.h"
#include "common/WebServer.h"
#include "player/web/WebPages.h"
#include "webbrowser/WebBrowser.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using tagtools::FRMbROWSER;
using webtest::kWait;

namespace {

class WebWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::Settings().setValue(QStringLiteral("Web/MakerSite"), server.Address(QStringLiteral("/")));
        app::Settings().setValue(QStringLiteral("Web/SearchPage"), server.Address(QStringLiteral("/search")));
        tagtools::CurrentPageURL.clear();
    }
    void TearDown() override
    {
        app::Settings().remove(QStringLiteral("Web"));
        player::BrowserPage = 0;
    }
    // A window as the player makes it, on page `page`, for the artist `artist`.
    std::unique_ptr<FRMbROWSER> Open(int page, const QString& artist = QString())
    {
        player::BrowserPage = page;
        auto window = std::make_unique<FRMbROWSER>(nullptr, [artist] { return artist; });
        window->show();
        return window;
    }
    // Waits for the page a window opened with: its address taken, then its document finished.
    static bool FirstPageLoaded(FRMbROWSER& window)
    {
        return app::WaitUntil([&] { return !window.txtURL->text().isEmpty() && !window.PageURLTaken; }, kWait);
    }
    // Waits for the next finished document of `window`.
    static bool Loaded(FRMbROWSER& window, const std::function<void()>& step)
    {
        QSignalSpy done(window.WebBrowser1, &webbrowser::WebBrowser::DocumentComplete);
        step();
        return app::WaitUntil([&] { return !done.isEmpty(); }, kWait);
    }

    webtest::WebServer server;
};

// How a search page reads a query value: "+" is a blank, then percent-decoding.
QString SearchWords(const QByteArray& target)
{
    QByteArray value = target.mid(target.indexOf("q=") + 2);
    return QUrl::fromPercentEncoding(value.replace('+', ' '));
}

} // namespace

TEST_F(WebWindow, OpensThePageOfBrowserPageWhenItIsCreated)
{
    // Never set: an empty browser and an empty address box, nothing asked of any site.
    const auto empty = Open(0);
    EXPECT_EQ(empty->windowTitle(), QStringLiteral("Browser"));
    const struct {
        int page;
        const char* artist;
        const char* path;
    } cases[] = {
        {player::MakerHomePage, "", "/"},
        {player::UpdatesPage, "", "/Updates.htm"},
        {player::CaptureProductPage, "", "/Dunmere.htm"},
        {player::ArtistWebsiteSearch, "Guns N' Roses & Co #1 \xc3\xa9", "/search"},
    };
    for (const auto& c : cases) {
        const auto window = Open(c.page, QString::fromUtf8(c.artist));
        ASSERT_TRUE(FirstPageLoaded(*window)) << c.page;
        const QByteArray target = server.Pages().last();
        EXPECT_EQ(QUrl(QString::fromLatin1(target)).path(), QLatin1String(c.path)) << c.page;
        EXPECT_EQ(QUrl(window->txtURL->text()).path(), QLatin1String(c.path)) << c.page;
        EXPECT_EQ(tagtools::CurrentPageURL, window->txtURL->text());
        if (c.page == player::ArtistWebsiteSearch) {
            // The ampersand is a word break; every other character arrives as it was.
            EXPECT_EQ(SearchWords(target), QStringLiteral("Guns N' Roses   Co #1 \u00e9 Official Website"))
                << target.toStdString();
            EXPECT_FALSE(target.contains('#'));
        }
    }
    EXPECT_EQ(server.Pages().size(), 4) << "page 0 asked for nothing";
    EXPECT_TRUE(empty->txtURL->text().isEmpty());
    EXPECT_TRUE(empty->WebBrowser1->LocationURL().isEmpty());

    // A page whose address is not set says which setting holds it, and opens nothing.
    app::Settings().remove(QStringLiteral("Web/MakerSite"));
    const auto unset = Open(player::UpdatesPage);
    EXPECT_TRUE(unset->lblInfo->text().contains(QLatin1String("Web/UpdatesPage"))) << unset->lblInfo->text().toStdString();
    EXPECT_EQ(server.Pages().size(), 4);
    // browsing elsewhere: the notice was about the page that did not open, and goes
    unset->txtURL->setText(server.Address(QStringLiteral("/elsewhere")));
    ASSERT_TRUE(Loaded(*unset, [&] { unset->cmdGotoURL_Click(); }));
    EXPECT_FALSE(unset->lblInfo->text().contains(QLatin1String("No address"))) << unset->lblInfo->text().toStdString();
}

TEST_F(WebWindow, OpensWholeOnTheScreen)
{
    QWidget owner;
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    owner.setGeometry(area.right() - 120, area.bottom() - 120, 100, 100);
    owner.show();
    player::BrowserPage = 0;
    FRMbROWSER window(&owner, [] { return QString(); });
    window.showNormal();
    EXPECT_TRUE(area.contains(window.frameGeometry()))
        << window.frameGeometry().x() << "," << window.frameGeometry().y() << " " << window.width() << "x"
        << window.height();
}

TEST_F(WebWindow, ARedirectShowsItsTargetAndBackAndForwardFollowTheHistory)
{
    server.Answer = [](const QByteArray& target) {
        return target == "/moved" ? webtest::Redirect("/target") : webtest::Page(target);
    };
    const auto window = Open(0);
    window->txtURL->setText(server.Address(QStringLiteral("/moved")));
    ASSERT_TRUE(Loaded(*window, [&] { window->cmdGotoURL->click(); }));
    EXPECT_EQ(window->txtURL->text(), server.Address(QStringLiteral("/target")));
    EXPECT_EQ(tagtools::CurrentPageURL, server.Address(QStringLiteral("/target")));
    EXPECT_FALSE(window->PageURLTaken);

    window->txtURL->setText(server.Address(QStringLiteral("/second")));
    ASSERT_TRUE(Loaded(*window, [&] { window->cmdGotoURL->click(); }));
    EXPECT_EQ(window->txtURL->text(), server.Address(QStringLiteral("/second")));

    ASSERT_TRUE(Loaded(*window, [&] { window->cmdBack->click(); }));
    EXPECT_EQ(window->txtURL->text(), server.Address(QStringLiteral("/target")));
    EXPECT_EQ(tagtools::CurrentPageURL, server.Address(QStringLiteral("/target")));
    ASSERT_TRUE(Loaded(*window, [&] { window->cmdForward->click(); }));
    EXPECT_EQ(window->txtURL->text(), server.Address(QStringLiteral("/second")));
    // Nothing to go forward to: nothing happens.
    window->cmdForward->click();
    EXPECT_EQ(window->WebBrowser1->LocationURL().toString(), server.Address(QStringLiteral("/second")));

    // Home and Updates go to the maker's pages whatever page the window opened with.
    ASSERT_TRUE(Loaded(*window, [&] { window->cmdUpdates->click(); }));
    EXPECT_EQ(window->txtURL->text(), server.Address(QStringLiteral("/Updates.htm")));
    ASSERT_TRUE(Loaded(*window, [&] { window->cmdHomePage->click(); }));
    EXPECT_EQ(window->txtURL->text(), server.Address(QStringLiteral("/")));
}

TEST_F(WebWindow, TheChosenFavouriteOpensAndNoChoiceStaysPut)
{
    const auto window = Open(player::MakerHomePage);
    ASSERT_TRUE(FirstPageLoaded(*window));
    int shown = 0;
    QString choice;
    window->ShowFavourites = [&] {
        ++shown;
        tagtools::FavouriteURL = choice;
    };
    window->cmdFavs->click();
    EXPECT_EQ(shown, 1);
    choice = server.Address(QStringLiteral("/favourite"));
    ASSERT_TRUE(Loaded(*window, [&] { window->cmdFavs->click(); }));
    EXPECT_EQ(window->txtURL->text(), choice);
    EXPECT_EQ(server.Pages(), (QList<QByteArray>{"/", "/favourite"}));
    tagtools::FavouriteURL.clear();
}

TEST_F(WebWindow, CaptureEmptiesTheClipboardAndShowsTheImageEditorAfterItsTimer)
{
    const auto window = Open(0);
    QApplication::clipboard()->setText(QStringLiteral("old text"));
    QWidget* editorOwner = nullptr;
    int pasteFlag = 0;
    window->Capture->ShowEditor = [&](QWidget* owner) {
        editorOwner = owner;
        pasteFlag = app::EditorPasteImage;
    };
    EXPECT_EQ(window->Capture->tmrImage->interval(), 500);
    window->btnCapture->click();
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    EXPECT_TRUE(window->Capture->tmrImage->isActive());
    EXPECT_EQ(editorOwner, nullptr) << "the editor waits for the timer";
    ASSERT_TRUE(app::WaitUntil([&] { return editorOwner != nullptr; }, kWait));
    EXPECT_EQ(editorOwner, window.get());
    EXPECT_EQ(pasteFlag, -1);
    EXPECT_EQ(app::EditorPasteImage, 0);
    EXPECT_FALSE(window->Capture->tmrImage->isActive());
}
