// The web browser control against a web server on 127.0.0.1: which addresses open, local files, the
// events of a redirected navigation, and the find bar.
#include "webbrowser/FindBar.h"
#include "webbrowser/WebBrowser.h"

#include "app/Wait.h"
#include "common/Fixtures.h"
#include "common/WebServer.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

using webbrowser::WebBrowser;
using webtest::kWait;

TEST(WebBrowser, OnlyWebAddressesAndLocalFilesOpen)
{
    // The server is declared before the browser, so it is destroyed after it and still answers
    // while the browser goes down.
    webtest::WebServer server;
    WebBrowser browser;
    browser.resize(800, 600);
    browser.show();
    QSignalSpy status(&browser, &WebBrowser::StatusTextChange);
    QSignalSpy done(&browser, &WebBrowser::DocumentComplete);
    for (const char* refused :
         {"javascript:alert(1)", "ftp://127.0.0.1/x", "qrc:/x", "data:text/html,hi", "view-source:http://127.0.0.1/"}) {
        // Emptied for each address, so a count of 1 belongs to this address alone. The spy is read
        // straight after Navigate with no wait, so the refusal has to be reported within the call
        // itself.
        status.clear();
        browser.Navigate(QLatin1String(refused));
        ASSERT_EQ(status.size(), 1) << refused;
        EXPECT_TRUE(status[0][0].toString().contains(QLatin1String("only web pages and local files"))) << refused;
    }
    browser.Navigate(QString());
    // The spy still holds the message for the last refused address, so the count staying at 1
    // means that the empty address added none.
    EXPECT_EQ(status.size(), 1) << "an empty address does nothing";
    // What a user types without a scheme is an http address.
    browser.Navigate(server.Host() + QStringLiteral("/typed"));
    ASSERT_TRUE(app::WaitUntil([&] { return !done.isEmpty(); }, kWait));
    EXPECT_EQ(browser.LocationURL().toString(), server.Address(QStringLiteral("/typed")));
    // The whole list is compared, so a second request for the page, or one for another path, would
    // fail here too.
    EXPECT_EQ(server.Pages(), QList<QByteArray>{"/typed"});
}

TEST(WebBrowser, LocalFilesOpenAsTypedButNeverFromAWebPage)
{
    const QString folder = fixtures::TempDir();
    fixtures::WriteFile(folder + QStringLiteral("/local page.html"),
                        "<html><head><title>Local</title></head>"
                        "<body><a id=n href='next.html'>n</a></body></html>");
    fixtures::WriteFile(folder + QStringLiteral("/next.html"), "<html><head><title>Next</title></head></html>");
    const QString localUrl = QUrl::fromLocalFile(folder + QStringLiteral("/local page.html")).toString();
    webtest::WebServer server;
    // The handler keeps a reference to localUrl, which is declared before the server and so
    // outlives it. Targets other than /to-file get an ordinary page.
    server.Answer = [&](const QByteArray& target) {
        return target == "/to-file" ? webtest::Redirect(localUrl.toUtf8()) : webtest::Page(target);
    };
    WebBrowser browser;
    browser.resize(800, 600);
    browser.show();
    QSignalSpy done(&browser, &WebBrowser::DocumentComplete);
    const auto open = [&](const QString& typed) {
        // Without this the wait below would be met at once by the completion of the page opened
        // before.
        done.clear();
        browser.Navigate(typed);
        return app::WaitUntil([&] { return !done.isEmpty(); }, kWait);
    };
    const QString oldFolder = QDir::currentPath();
    // The third typed form is a bare file name, which is found through the current folder. That
    // folder belongs to the whole process, so it is put back after the loop.
    QDir::setCurrent(folder);
    const struct {
        QString typed;
    } typedForms[] = {{folder + QStringLiteral("/local page.html")}, {localUrl}, {QStringLiteral("local page.html")}};
    for (const auto& c : typedForms) {
        ASSERT_TRUE(open(c.typed)) << c.typed.toStdString();
        EXPECT_EQ(browser.LocationURL().toString(), localUrl) << c.typed.toStdString();
        EXPECT_EQ(browser.view()->title(), QStringLiteral("Local")) << c.typed.toStdString();
    }
    QDir::setCurrent(oldFolder);

    // A local page's link leads on to the next local page.
    done.clear();
    browser.view()->page()->runJavaScript(QStringLiteral("document.getElementById('n').click()"));
    // runJavaScript returns before the click has had its effect, so the test waits for the title
    // that just the second page has.
    ASSERT_TRUE(app::WaitUntil([&] { return browser.view()->title() == QLatin1String("Next"); }, kWait));

    // A web page's redirect to a local file stops short of it.
    done.clear();
    browser.Navigate(server.Address(QStringLiteral("/to-file")));
    ASSERT_TRUE(app::WaitUntil([&] { return !done.isEmpty(); }, kWait));
    // The page shown before this was next.html, so its address and title cannot be mistaken for
    // those of the local page. The wait above shows that a navigation stopped in this way still
    // ends with DocumentComplete.
    EXPECT_NE(browser.LocationURL().toString(), localUrl);
    EXPECT_NE(browser.view()->title(), QStringLiteral("Local"));
}

TEST(WebBrowser, ARedirectCompletesAtItsTarget)
{
    webtest::WebServer server;
    server.Answer = [](const QByteArray& target) {
        return target == "/moved" ? webtest::Redirect("/target") : webtest::Page(target);
    };
    WebBrowser browser;
    browser.resize(800, 600);
    browser.show();
    // Both spies are attached before Navigate, so an event for the redirecting address /moved
    // would be recorded as well.
    QSignalSpy committed(&browser, &WebBrowser::NavigateComplete2);
    QSignalSpy done(&browser, &WebBrowser::DocumentComplete);
    browser.Navigate(server.Address(QStringLiteral("/moved")));
    ASSERT_TRUE(app::WaitUntil([&] { return !done.isEmpty(); }, kWait));
    // Only the target: the address box of a window takes the first address completed.
    ASSERT_EQ(committed.size(), 1);
    EXPECT_EQ(committed[0][0].toString(), server.Address(QStringLiteral("/target")));
    // Just the last completion is checked and their number is left open, unlike NavigateComplete2,
    // which must come exactly once.
    EXPECT_EQ(done.last()[0].toString(), server.Address(QStringLiteral("/target")));
}

TEST(WebBrowser, TheFindBarCountsMatchesOnThePage)
{
    webtest::WebServer server;
    server.Answer = [](const QByteArray&) { return webtest::Page("Fruit", "apple pear apple plum"); };
    WebBrowser browser;
    browser.resize(800, 600);
    browser.show();
    QSignalSpy done(&browser, &WebBrowser::DocumentComplete);
    browser.Navigate(server.Address());
    ASSERT_TRUE(app::WaitUntil([&] { return !done.isEmpty(); }, kWait));
    webbrowser::FindBar* bar = browser.findBar();
    EXPECT_FALSE(bar->isVisible());
    // The web view takes its input in an inner widget that is its focus proxy, so a key sent to
    // the view itself would not go the way of real typing.
    QTest::keyClick(browser.view()->focusProxy(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(bar->isVisible());
    // The page text is "apple pear apple plum": apple is there twice and the first match is
    // current, kiwi is absent, and PLUM finds plum because case is ignored.
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {{"apple", "1 of 2"}, {"kiwi", "Not found"}, {"PLUM", "1 of 1"}};
    for (const auto& c : cases) {
        bar->txtFind->setText(QLatin1String(c.text));
        // The page answers a search later, so the label is polled until it shows the expected
        // text.
        EXPECT_TRUE(app::WaitUntil([&] { return bar->lblMatches->text() == QLatin1String(c.shown); }, kWait))
        << bar->lblMatches->text().toStdString();
    }
    // PLUM is still the search text and has one match. The new text set next must start at its own
    // first match, whatever this step did to the position.
    bar->FindNext();
    bar->txtFind->setText(QStringLiteral("apple"));
    EXPECT_TRUE(app::WaitUntil([&] { return bar->lblMatches->text() == QStringLiteral("1 of 2"); }, kWait))
        << bar->lblMatches->text().toStdString();
    bar->FindNext();
    EXPECT_TRUE(app::WaitUntil([&] { return bar->lblMatches->text() == QStringLiteral("2 of 2"); }, kWait))
        << bar->lblMatches->text().toStdString();
    QTest::keyClick(bar->txtFind, Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    // Closing the bar also empties the count, so an old result is not left in the label.
    EXPECT_TRUE(bar->lblMatches->text().isEmpty());
}
