// The program's wiring, run as main() runs it: every hook that exists once the player window stands is
// installed, and the pickers' messages reach the user in standard boxes.
#include "app/Hook.h"
#include "app/Settings.h"
#include "converter/ConverterHooks.h"
#include "converter/frmDialog.h"
#include "filepick/PickerHooks.h"
#include "filepick/SkinButton.h"
#include "imageeditor/frmImageEditor.h"
#include "pictureviewer/PictureViewer.h"
#include "player/dialogs/frmMessage.h"
#include "player/panels/SongPanel.h"
#include "player/skin/SkinImage.h"
#include "player/state/PlayerState.h"
#include "player/tools/ToolHooks.h"
#include "player/web/WebPages.h"
#include "player/window/frmPlayerMain.h"
#include "ripper/Quillon.h"
#include "tagtools/FRMbROWSER.h"
#include "tagtools/frmFavourites.h"
#include "wiring/ProgramWiring.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Checks that the wiring connects the program's separate windows and libraries, by calling an
// entry point and looking at what appears. Most windows here are modal, so the call that opens one
// does not return until it closes; a 5 ms timer started beforehand finds the active modal window,
// reads it and closes it. WireProgram comes before the windows in each test, and settings or
// environment values it passes on are set before it. These outlive a test, so several tests clear
// theirs at the end.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
};

// Runs `show` and closes the one standard box it opens, returning what it showed.
SeenBox CloseBoxOf(const std::function<void()>& show)
{
    SeenBox seen;
    QTimer poll;
    // Fires inside the box's own event loop, while show() below is still waiting for the box to
    // close.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Copied before accept(), after which the box may no longer exist. The parent is kept for
        // comparing its address.
        seen = {box->windowTitle(), box->text(), box->icon(), box->parentWidget()};
        box->accept();
    });
    poll.start(5);
    show();
    return seen;
}

} // namespace

TEST(ProgramWiring, InstallsEveryHookOfTheProgramsWindows)
{
    app::WireProgram();
    player::frmPlayerMain window; // its own hooks, too, exist only with the window
    QStringList missing;
    // Goes through all the hooks and collects the names of those not installed, so one failure
    // lists them together.
    for (const app::HookBase* hook : app::LiveHooks()) {
        if (!hook->installed())
            missing << QString::fromLatin1(hook->name());
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
    // With an empty list of hooks the check above would pass without having checked anything.
    EXPECT_GE(app::LiveHooks().size(), 2u);

    // A hook nobody installs is what the check finds.
    const app::Hook<void()> forgotten("forgotten");
    // Constructing the hook is enough to list it, so one that is forgotten in the wiring cannot
    // escape the loop above.
    EXPECT_TRUE(std::any_of(app::LiveHooks().begin(), app::LiveHooks().end(),
                            [&](const app::HookBase* hook) { return hook == &forgotten && !hook->installed(); }));
}

TEST(ProgramWiring, PickerMessagesAreStandardBoxesWithTheProgramsTitleByDefault)
{
    app::WireProgram();
    // The last case passes an empty title and must show this display name instead.
    QApplication::setApplicationDisplayName(QStringLiteral("Korvane"));
    QWidget parent;
    const struct {
        QString title;
        filepick::MessageIcon icon;
        QString shownTitle;
        QMessageBox::Icon shownIcon;
    } cases[] = {
        {QStringLiteral("Add Selected"), filepick::MessageIcon::Exclamation, QStringLiteral("Add Selected"),
         QMessageBox::Warning},
        {QStringLiteral("Search"), filepick::MessageIcon::Information, QStringLiteral("Search"),
         QMessageBox::Information},
        {QString(), filepick::MessageIcon::None, QStringLiteral("Korvane"), QMessageBox::NoIcon},
    };
    for (const auto& c : cases) {
        // ShowPickerMessage returns once the timer has accepted the box, so seen is complete when
        // it is compared.
        const SeenBox seen =
            CloseBoxOf([&] { filepick::ShowPickerMessage(&parent, QStringLiteral("Words"), c.title, c.icon); });
        EXPECT_EQ(seen.title, c.shownTitle);
        EXPECT_EQ(seen.text, QStringLiteral("Words"));
        EXPECT_EQ(seen.icon, c.shownIcon);
        EXPECT_EQ(seen.parent, &parent);
    }
}

TEST(ProgramWiring, TheProtectedFileNoticeIsTheConvertersWindow)
{
    app::WireProgram();
    QWidget parent;
    QString shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* notice = QApplication::activeModalWidget();
        if (!notice || !notice->isVisible())
            return;
        shown = notice->objectName();
        // Clicking cmdQuit closes the notice, which lets ShowProtectedNotice below return.
        notice->findChild<QPushButton*>(QStringLiteral("cmdQuit"))->click();
    });
    poll.start(5);
    filepick::ShowProtectedNotice(&parent);
    EXPECT_EQ(shown, QStringLiteral("frmAdd"));
}

TEST(ProgramWiring, HandsTheRippingLibraryTheDiscImageAndTheMakersSite)
{
    // Both values are set before WireProgram, which passes them on to the library. The blank in
    // the path must arrive unchanged.
    qputenv("KORVANE_CD_IMAGE", "/tmp/disc image.cue");
    app::Settings().setValue(QStringLiteral("Quillon/APELibrary"), QStringLiteral("/opt/mac/libmac.so"));
    app::WireProgram();
    EXPECT_EQ(quillon::APELibrary(), QStringLiteral("/opt/mac/libmac.so"));
    EXPECT_EQ(quillon::DiscImage(), QStringLiteral("/tmp/disc image.cue"));
    // The library must show the same address as the player's own home page; the next check rules
    // out that both are merely empty.
    EXPECT_EQ(quillon::AboutAddress(), player::BrowserPageAddress(player::MakerHomePage).toString());
    EXPECT_FALSE(quillon::AboutAddress().isEmpty());
    // The environment belongs to the whole process, so the value would reach later tests.
    qunsetenv("KORVANE_CD_IMAGE");
}

TEST(ProgramWiring, ThePlayersButtonOpensTheImageEditorWhoseCopyFillsThePlayersCoverHolder)
{
    app::WireProgram();
    player::frmPlayerMain window;
    // Set to 0 first, so that the 1 checked at the end comes from this copy.
    player::CoverCopied = 0;
    QImage cover(30, 20, QImage::Format_RGB32);
    cover.fill(QColor(10, 200, 30));
    QString opened;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* editor = qobject_cast<imageeditor::frmImageEditor*>(QApplication::activeModalWidget());
        if (!editor || !editor->isVisible())
            return;
        opened = editor->windowTitle();
        EXPECT_EQ(editor->parentWidget(), &window);
        // The order matters: the picture must be in the editor before the copy, and quitting ends
        // the modal loop in which Click() is waiting.
        editor->PV->setPicture(cover);
        editor->mnuCopy->trigger();
        editor->mnuQuit->trigger();
    });
    poll.start(5);
    window.btnImageEditor->Click();
    EXPECT_EQ(opened, QStringLiteral("Album Cover Image Editor"));
    // QImage counts pictures of different formats as unequal, so the holder's and the clipboard's
    // copies are first brought to the cover's format.
    EXPECT_EQ(window.imgCopy.convertToFormat(QImage::Format_RGB32), cover);
    EXPECT_EQ(player::CoverCopied, 1);
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), cover);
}

TEST(ProgramWiring, ThePlayersWebWindowIsOneWithThePageOfItsCreationAndGoesWithThePlayer)
{
    // Nothing answers on the discard port: no test asks a real site.
    app::Settings().setValue(QStringLiteral("Web/SearchPage"), QStringLiteral("http://127.0.0.1:9/search"));
    app::WireProgram();
    auto* window = new player::frmPlayerMain;
    // The ampersand has a meaning of its own in web queries and in Qt labels; the title compared
    // further down shows that it arrives unchanged. The artist is put in panel 2 because that is
    // the panel selected next.
    window->SongPanels[2]->Artist->setText(QStringLiteral("Ash & Birch"));
    player::SelectedPanel = 2;
    window->ShowBrowserPage(player::ArtistWebsiteSearch);
    // Searches anew on each call and counts visible browser windows alone, so a second window
    // would be noticed.
    const auto browsers = [] {
        QList<tagtools::FRMbROWSER*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* browser = qobject_cast<tagtools::FRMbROWSER*>(w); browser && browser->isVisible())
                found << browser;
        return found;
    };
    ASSERT_EQ(browsers().size(), 1);
    // The pointer turns null when the window is destroyed, which is how its end is detected after
    // the player closes.
    QPointer<tagtools::FRMbROWSER> browser = browsers().first();
    EXPECT_FALSE(browser->isModal());
    EXPECT_EQ(browser->parentWidget(), window);

    // Its favourites propose the artist searched for as the title.
    QString proposed;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* favourites = qobject_cast<tagtools::frmFavourites*>(QApplication::activeModalWidget());
        if (!favourites || !favourites->isVisible())
            return;
        proposed = favourites->txtTitle->text();
        favourites->bntQuit->click();
    });
    poll.start(5);
    // Opens the favourites as a modal window; the timer reads the proposed title and closes it
    // before this click returns.
    browser->cmdFavs->click();
    EXPECT_EQ(proposed, QStringLiteral("Ash & Birch"));

    // Asked again, the same window comes up with the page it has.
    window->ShowBrowserPage(player::UpdatesPage);
    // The same window must come back although another page was asked for. Had it turned to the
    // updates page with no address set, its label could name the setting Web/UpdatesPage, as the
    // product page's does in the next test.
    ASSERT_EQ(browsers(), QList<tagtools::FRMbROWSER*>{browser.data()});
    EXPECT_TRUE(browser->lblInfo->text().isEmpty() ||
                !browser->lblInfo->text().contains(QLatin1String("Web/UpdatesPage")));

    // The player is closed but not yet deleted when the browser is checked. Its destruction would
    // take its child windows along, so a check after it could not show that closing does the work.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(browser.isNull()) << "the player's shutdown closes it";
    delete window;
    app::Settings().remove(QStringLiteral("Web"));
}

TEST(ProgramWiring, TheProtectedFileNoticeShowsTheProductPageInAModalWebWindow)
{
    // The window names the missing setting just when no address is stored, so any left from before
    // must go.
    app::Settings().remove(QStringLiteral("Web"));
    app::WireProgram();
    QWidget parent;
    QStringList seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Passes over a window already dealt with, so the browser's text is recorded once.
        if (!modal || !modal->isVisible() || modal->property("seen").toBool())
            return;
        modal->setProperty("seen", true);
        if (auto* browser = qobject_cast<tagtools::FRMbROWSER*>(modal)) {
            // No address is set for the product page: the window says which setting holds it.
            seen << browser->lblInfo->text();
            browser->close();
        } else if (seen.isEmpty()) {
            seen << modal->objectName();
            // Unmarked again, because the notice is needed a second time, once the web window has
            // closed.
            modal->setProperty("seen", false);
            // Clicked from the event loop: the web window's own loop must not run inside this poll.
            QTimer::singleShot(0, modal->findChild<QPushButton*>(QStringLiteral("cmdHomePage")), &QPushButton::click);
        } else {
            // Reached when the notice is active again and seen is no longer empty: the browser has
            // been recorded, so the notice can be closed.
            modal->findChild<QPushButton*>(QStringLiteral("cmdQuit"))->click();
        }
    });
    poll.start(5);
    filepick::ShowProtectedNotice(&parent);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], QStringLiteral("frmAdd"));
    EXPECT_TRUE(seen[1].contains(QLatin1String("Web/CapturePage"))) << seen[1].toStdString();
}

// Each tool window opened once through the program's wiring, the converter left loaded behind its Hide
// button with its setup window made, then the player's shutdown: every window goes through its own close
// and nothing it held is freed twice.
TEST(ProgramWiring, ThePlayersShutdownAfterEveryToolWindowWasOpenedOnce)
{
    app::Settings().setValue(QStringLiteral("Web/SearchPage"), QStringLiteral("http://127.0.0.1:9/search"));
    app::WireProgram();
    auto* window = new player::frmPlayerMain;
    QStringList opened;
    // Each modal window as it opens: message boxes answered, the converter hidden, any other closed.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal->property("closedByTest").toBool())
            return;
        // Marked before the closing action is queued, so the next poll does not queue another for
        // the same window.
        modal->setProperty("closedByTest", true);
        opened << modal->objectName();
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            QTimer::singleShot(0, box, [box] {
                // The escape button gives the box its cancelling answer; a box without one is
                // accepted, so that no question leaves the test waiting.
                if (QAbstractButton* escape = box->escapeButton())
                    escape->click();
                else
                    box->accept();
            });
        else if (auto* box = qobject_cast<player::frmMessage*>(modal))
            QTimer::singleShot(0, box, [box] { QTest::mouseClick(box->imgOK, Qt::LeftButton); });
        else if (auto* converter = qobject_cast<converter::frmDialog*>(modal))
            QTimer::singleShot(0, converter, [converter] { converter->btnHide->click(); });
        else
            QTimer::singleShot(0, modal, [modal] { modal->close(); });
    });
    poll.start(5);

    // A call that opens a modal window returns after the timer has closed it, so these windows
    // come one after another.
    player::ShowEditorWindow(*window);
    player::ShowSplitterWindow(*window); // its close unloads the loaded windows: the converter comes after it
    player::ShowBurnerWindow(*window);
    player::ShowLyricsEditor(*window);
    player::ShowID3Editor(*window);
    player::ShowTagEditorWindow(*window);
    player::ShowImageEditor(window);
    player::ShowAboutBox(window);
    player::ShowDatabaseWindow(*window);
    player::ShowBrowserWindow(*window);
    player::ShowConverterWindow(*window);
    // The converter was hidden and not closed, so it must still be loaded here. The guarded
    // pointer shows below when it is destroyed.
    QPointer<converter::frmDialog> loaded(converter::LoadedConverter());
    ASSERT_FALSE(loaded.isNull());
    loaded->Image5_Click();
    converter::ShowRipCDWindow(loaded, window);
    for (const char* name : {"frmDialog", "frmSetup", "frmRipCD"})
        EXPECT_TRUE(opened.contains(QLatin1String(name))) << name << " in " << opened.join(' ').toStdString();
    // The converter must also outlast the CD window opened from it, or the shutdown below would
    // have nothing to unload.
    ASSERT_FALSE(loaded.isNull());

    window->close();
    // Carries out the pending deletions while the player still exists, so the two checks below
    // show what its shutdown does and not its destructor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(loaded.isNull());
    EXPECT_EQ(converter::LoadedConverter(), nullptr);
    delete window;
    app::Settings().remove(QStringLiteral("Web"));
}
