// The lyrics editor's browser panel against a lyrics site on 127.0.0.1: the search page for the words a
// caller passed (every character of them kept inside searchW), the site's home page otherwise, the
// favourites and the address box, and the default favourites file.
#include "LyricsFiles.h"
#include "common/WebServer.h"

#include "app/Settings.h"
#include "player/playlist/ListSearch.h"
#include "player/web/WebPages.h"
#include "tagtools/frmLyrics.h"
#include "webbrowser/WebBrowser.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

using tagtools::frmLyrics;

namespace {

class LyricsWeb : public lyricsfiles::LyricsTest {
protected:
    void SetUp() override
    {
        LyricsTest::SetUp();
        app::Settings().setValue(QStringLiteral("Web/LyricsSite"), site.Host());
    }

    // The pages asked for, once at least `count` have come.
    QList<QByteArray> Pages(int count)
    {
        [&] { QTRY_VERIFY_WITH_TIMEOUT(site.Pages().size() >= count, webtest::kWait); }();
        return site.Pages();
    }

    webtest::WebServer site;
};

} // namespace

TEST_F(LyricsWeb, PassedWordsReachTheSearchPageWholeAndALaterWindowOpensTheHomePage)
{
    const QString words = QStringLiteral("Guns N' Roses & Friends #1 café = 100%");
    const struct {
        const char* name;
        QString passed;
    } cases[] = {
        {"the player's form", player::SearchQueryWords(words)},
        {"plain words", words},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        site.targets.clear();
        player::LyricsSearchText = c.passed;
        {
            frmLyrics window;
            EXPECT_TRUE(player::LyricsSearchText.isEmpty());
            EXPECT_EQ(window.txtURL->text(), site.Host());
            const QByteArray target = Pages(1).first();
            const QUrl address(QString::fromLatin1(target));
            EXPECT_EQ(address.path(), QStringLiteral("/index.php"));
            const QList<QPair<QString, QString>> items = QUrlQuery(address.query(QUrl::FullyEncoded)).queryItems(QUrl::FullyEncoded);
            ASSERT_EQ(items.size(), 5) << target.toStdString();
            const QStringList keys{QStringLiteral("section"), QStringLiteral("searchW"), QStringLiteral("searchIn1"),
                                   QStringLiteral("searchIn3"), QStringLiteral("searchWithinLyrics")};
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(items[i].first, keys[i]);
            EXPECT_EQ(items[0].second, QStringLiteral("search"));
            EXPECT_EQ(items[2].second, QStringLiteral("artist"));
            EXPECT_EQ(items[3].second, QStringLiteral("song"));
            // A search page reads "+" as a blank.
            const QString searched =
                QUrl::fromPercentEncoding(QString(items[1].second).replace(QLatin1Char('+'), QLatin1Char(' ')).toUtf8());
            EXPECT_EQ(searched, words);
        }
        frmLyrics later;
        EXPECT_EQ(Pages(2).at(1), QByteArray("/"));
    }
}

TEST_F(LyricsWeb, FavouritesAndTheAddressBoxLeadTheBrowser)
{
    frmLyrics window;
    Pages(1);
    // Without Favs.aws the two first favourites stand.
    const QStringList defaults = player::DefaultLyricsFavourites();
    ASSERT_EQ(window.Combo1->count(), 2);
    EXPECT_EQ(window.Combo1->itemText(0), defaults.at(0));
    EXPECT_EQ(window.Combo1->itemText(1), defaults.at(1));

    const QString favourite = site.Address(QStringLiteral("/chosen"));
    window.Combo1->addItem(favourite);
    window.Combo1Click(2);
    EXPECT_EQ(window.txtURL->text(), favourite);
    EXPECT_EQ(Pages(2).at(1), QByteArray("/chosen"));

    // Enter in the address box connects, and leaves the window open.
    window.show();
    window.txtURL->setText(site.Address(QStringLiteral("/typed")));
    QTest::keyClick(window.txtURL, Qt::Key_Return);
    EXPECT_EQ(Pages(3).at(2), QByteArray("/typed"));
    EXPECT_TRUE(window.isVisible());
    // The address box keeps the typed address while the browser goes elsewhere.
    window.Combo1->addItem(site.Address(QStringLiteral("/elsewhere")));
    window.WebBrowser1->Navigate(site.Address(QStringLiteral("/elsewhere")));
    EXPECT_EQ(Pages(4).at(3), QByteArray("/elsewhere"));
    EXPECT_EQ(window.txtURL->text(), site.Address(QStringLiteral("/typed")));

    window.reject();
    const QByteArray expected = (QStringList{defaults.at(0), defaults.at(1), favourite,
                                             site.Address(QStringLiteral("/elsewhere"))}
                                     .join(QStringLiteral("\r\n"))
                                 + QStringLiteral("\r\n"))
                                    .toUtf8();
    EXPECT_EQ(fixtures::ReadFile(app::ProgramFile(QStringLiteral("Favs.aws"))), expected);
}

TEST_F(LyricsWeb, WithoutALyricsSiteSetTheWindowSaysWhichSettingToMake)
{
    app::Settings().remove(QStringLiteral("Web/LyricsSite"));
    player::LyricsSearchText = QStringLiteral("Some+Song");
    frmLyrics window;
    EXPECT_TRUE(player::LyricsSearchText.isEmpty());
    const QString told = window.Label3->text();
    EXPECT_TRUE(told.contains(QStringLiteral("Web/LyricsSite"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(app::Settings().fileName()))) << told.toStdString();
    // nothing is asked of a name that never resolves, and the address box waits for a real one
    EXPECT_TRUE(window.WebBrowser1->LocationURL().isEmpty());
    EXPECT_TRUE(window.txtURL->text().isEmpty());

    // once the setting is made, the next window opens the site
    app::Settings().setValue(QStringLiteral("Web/LyricsSite"), site.Host());
    frmLyrics later;
    EXPECT_EQ(Pages(1).first(), QByteArray("/"));
    EXPECT_FALSE(later.Label3->text().contains(QStringLiteral("Web/LyricsSite")));
}
