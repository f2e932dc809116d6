// Windows that open centred on their owner or on the screen do so at every opening: shown again after the
// user or the program moved them, and over an owner that moved in between.
#include "app/CentredWindow.h"

#include "cd/frmFullSize.h"
#include "cd/frmMoreInfo.h"
#include "cd/frmSplit.h"
#include "converter/frmAACID.h"
#include "converter/frmAdd.h"
#include "converter/frmDialog.h"
#include "converter/frmMP3.h"
#include "converter/frmOgg.h"
#include "converter/frmSetDir.h"
#include "converter/frmSetup.h"
#include "database/frmDatabase.h"
#include "database/frmFound.h"
#include "editor/frmAACSetup.h"
#include "editor/frmMP3Setup.h"
#include "editor/frmWAVSetup.h"
#include "editor/frmWMASetup.h"
#include "filepick/frmSelectFilesConv.h"
#include "imageeditor/frmImageText.h"
#include "lookup/LookupState.h"
#include "lookup/frmConnecting.h"
#include "lookup/frmSelection.h"
#include "player/ModalDriver.h"
#include "player/dialogs/frmMessage.h"
#include "player/state/PlayerState.h"
#include "player/window/frmLast40.h"
#include "player/window/frmPlayerMain.h"
#include "splitter/frmExportFile.h"
#include "tagtools/frmAbout.h"
#include "tagtools/frmID3.h"
#include "tagtools/frmUpdateAll.h"

#include "common/Fixtures.h"

#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using app::CentreOn;

namespace {

QRect Available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Centred on `centre`, to the pixel that rounding half the sizes leaves; on an axis where the window is larger
// than the screen (the test screen is 800 x 800), from the screen's edge, so that its title bar shows.
testing::AssertionResult CentredOn(const QWidget& window, const QPoint& centre)
{
    const QRect area = Available();
    const QRect frame = window.frameGeometry();
    const QPoint at = window.geometry().center();
    const bool x = frame.width() > area.width() ? frame.left() == area.left() : std::abs(at.x() - centre.x()) <= 1;
    const bool y = frame.height() > area.height() ? frame.top() == area.top() : std::abs(at.y() - centre.y()) <= 1;
    if (x && y)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "centre " << at.x() << "," << at.y() << " (client area at " << window.x()
                                       << "," << window.y() << "), wanted " << centre.x() << "," << centre.y();
}

void Show(QWidget& window)
{
    window.show();
    QCoreApplication::processEvents(); // the platform's answer to the placing, as a window manager's
}

void PlaceCentre(QWidget& window, const QPoint& centre)
{
    window.setGeometry(QRect(centre - QPoint(window.width() / 2, window.height() / 2), window.size()));
    QCoreApplication::processEvents();
}

// A shown plain window to open others over, away from the screen's centre.
struct Owner {
    explicit Owner(const QRect& place = QRect(120, 90, 500, 400))
    {
        window.setGeometry(place);
        Show(window);
    }
    QWidget window;
};

// Opens `window` three times: centred on `centre()` each time, though the user dragged it away while it was
// open, the program moved it while hidden, and `moveOwner` moved what it is centred on.
void ExpectCentredAtEveryOpening(QWidget& window, const std::function<QPoint()>& centre,
                                 const std::function<void()>& moveOwner)
{
    Show(window);
    EXPECT_TRUE(CentredOn(window, centre())) << "first opening";
    window.windowHandle()->setPosition(15, 25); // as a drag by the user
    QCoreApplication::processEvents();
    window.hide();
    Show(window);
    EXPECT_TRUE(CentredOn(window, centre())) << "after a drag";
    window.hide();
    window.move(40, 30);
    moveOwner();
    Show(window);
    EXPECT_TRUE(CentredOn(window, centre())) << "after a move of the window and of its owner";
    window.hide();
}

TEST(CentredWindow, ADialogShownAgainComesBackCentredOnItsOwner)
{
    Owner owner;
    QDialog dialog(&owner.window);
    dialog.setFixedSize(300, 200);
    app::CentreWhenShown(&dialog);
    ExpectCentredAtEveryOpening(
        dialog, [&] { return owner.window.geometry().center(); },
        [&] {
            PlaceCentre(owner.window, {480, 500});
        });
}

TEST(CentredWindow, WhereItIsCentred)
{
    const QPoint screenCentre = Available().center();
    const QRect ownerPlace(120, 90, 500, 400);
    const struct {
        const char* name;
        CentreOn where;
        bool ownerShown;
        bool between; // a window not shown between the dialog and its owner
        QPoint expected;
    } cases[] = {
        {"its owner", CentreOn::Owner, true, false, ownerPlace.center()},
        {"the next shown window above a hidden owner", CentreOn::Owner, true, true, ownerPlace.center()},
        {"the screen when no owner is shown", CentreOn::Owner, false, false, screenCentre},
        {"the screen, over a shown owner", CentreOn::Screen, true, false, screenCentre},
    };
    for (const auto& c : cases) {
        QWidget owner;
        owner.setGeometry(ownerPlace);
        if (c.ownerShown)
            Show(owner);
        QWidget between(&owner, Qt::Window);
        between.setGeometry(600, 600, 100, 100);
        QDialog dialog(c.between ? &between : &owner);
        dialog.setFixedSize(240, 160);
        app::CentreWhenShown(&dialog, c.where);
        Show(dialog);
        EXPECT_TRUE(CentredOn(dialog, c.expected)) << c.name;
    }
}

TEST(CentredWindow, StaysOnTheScreenAndMaximisedWindowsStayMaximised)
{
    const QRect area = Available();
    Owner corner(QRect(area.right() - 150, area.bottom() - 100, 200, 150));
    QDialog large(&corner.window);
    large.setFixedSize(500, 400);
    app::CentreWhenShown(&large);
    Show(large);
    EXPECT_TRUE(area.contains(large.frameGeometry()))
        << large.frameGeometry().x() << "," << large.frameGeometry().y() << " over the owner at the corner";

    QDialog maximised(&corner.window);
    maximised.resize(300, 200);
    app::CentreWhenShown(&maximised);
    maximised.setWindowState(Qt::WindowMaximized);
    Show(maximised);
    EXPECT_TRUE(maximised.isMaximized());
}

// The windows that open centred and are cheap to make (not those that load a sound, a disc or a picture as
// they open), over a shown owner: their own where they take one (the converter, the player, the database).
TEST(CentredWindow, CentredWindowsOpenCentredAtEveryOpening)
{
    ModalDriver answers; // boxes a window raises as it opens
    player::OutputFolder = fixtures::TempDir();
    lookup::LookupRunning = false;
    player::frmPlayerMain player;
    converter::frmDialog converter(&player);
    database::frmDatabase songs(player, fixtures::TempPath(QStringLiteral("centred-songs.sqlite")));
    Owner plain;
    // Owners centred across the screen, below and then above its middle, so that the widest windows fit.
    const QPoint ownerCentre = Available().center() + QPoint(0, 30);
    const QPoint movedCentre = Available().center() - QPoint(0, 30);
    const auto wma = [] {
        editor::WmaFormatQueries q;
        q.bitrateCount = q.qualityCount = [](int) { return 1; };
        q.bitrateAt = q.qualityAt = [](int, int) { return 64; };
        return q;
    };
    using Make = std::function<std::unique_ptr<QWidget>(QWidget * owner)>;
    const struct {
        const char* name;
        CentreOn where;
        Make make;
    } windows[] = {
        {"converter", CentreOn::Screen, [&](QWidget* o) { return std::make_unique<converter::frmDialog>(&player, o); }},
        {"converter setup", CentreOn::Owner,
         [&](QWidget*) { return std::make_unique<converter::frmSetup>(converter); }},
        {"MP3 options", CentreOn::Owner, [&](QWidget* o) { return std::make_unique<converter::frmMP3>(converter, o); }},
        {"Ogg options", CentreOn::Owner, [&](QWidget* o) { return std::make_unique<converter::frmOgg>(converter, o); }},
        {"tag entry", CentreOn::Owner, [](QWidget* o) { return std::make_unique<converter::frmAACID>(o); }},
        {"output folder", CentreOn::Owner, [](QWidget* o) { return std::make_unique<converter::frmSetDir>(o); }},
        {"protected file", CentreOn::Owner, [](QWidget* o) { return std::make_unique<converter::frmAdd>(o); }},
        {"file picker", CentreOn::Owner, [](QWidget* o) { return std::make_unique<frmSelectFilesConv>(o); }},
        {"more info", CentreOn::Owner, [](QWidget* o) { return std::make_unique<cdwin::frmMoreInfo>(3, o); }},
        {"split question", CentreOn::Screen, [](QWidget* o) { return std::make_unique<cdwin::frmSplit>(o); }},
        {"full size cover", CentreOn::Screen,
         [](QWidget* o) { return std::make_unique<cdwin::frmFullSize>(QImage(320, 240, QImage::Format_RGB32), o); }},
        {"editor MP3", CentreOn::Owner, [](QWidget* o) { return std::make_unique<editor::frmMP3Setup>(o); }},
        {"editor WAV", CentreOn::Owner, [](QWidget* o) { return std::make_unique<editor::frmWAVSetup>(o); }},
        {"editor AAC", CentreOn::Owner, [](QWidget* o) { return std::make_unique<editor::frmAACSetup>(o); }},
        {"editor WMA", CentreOn::Owner, [&](QWidget* o) { return std::make_unique<editor::frmWMASetup>(wma(), o); }},
        {"file info", CentreOn::Owner, [](QWidget* o) { return std::make_unique<splitter::frmExportFile>(o); }},
        {"add text", CentreOn::Owner, [](QWidget* o) { return std::make_unique<imageeditor::frmImageText>(o); }},
        {"batch tag editor", CentreOn::Owner, [](QWidget* o) { return std::make_unique<tagtools::frmID3>(o); }},
        {"update all", CentreOn::Owner, [](QWidget* o) { return std::make_unique<tagtools::frmUpdateAll>(o); }},
        {"about", CentreOn::Owner, [](QWidget* o) { return std::make_unique<tagtools::frmAbout>(o); }},
        {"song database", CentreOn::Owner,
         [&](QWidget*) {
             return std::make_unique<database::frmDatabase>(player,
                                                            fixtures::TempPath(QStringLiteral("centred.sqlite")));
         }},
        {"database search", CentreOn::Screen,
         [&](QWidget*) { return std::make_unique<database::frmFound>(songs, false); }},
        {"favourites", CentreOn::Owner, [&](QWidget*) { return std::make_unique<player::frmLast40>(player); }},
        {"message box", CentreOn::Owner, [](QWidget* o) { return std::make_unique<player::frmMessage>(o); }},
        {"lookup connection", CentreOn::Owner,
         [](QWidget* o) { return std::make_unique<lookup::frmConnecting>(o, modWMRetrieval::MetadataQuery()); }},
        {"lookup candidates", CentreOn::Owner,
         [](QWidget* o) { return std::make_unique<lookup::frmSelection>(o, [](const lookup::Candidate&) {}); }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        std::unique_ptr<QWidget> window = w.make(&plain.window);
        QWidget* owner = window->parentWidget()->window();
        Show(*owner);
        PlaceCentre(*owner, ownerCentre);
        const auto centre = [&] {
            return w.where == CentreOn::Screen ? Available().center() : owner->geometry().center();
        };
        ExpectCentredAtEveryOpening(*window, centre, [&] { PlaceCentre(*owner, movedCentre); });
    }
}

// The converter's Setup window, opened again and again from the converter as the user does: in the same
// place each time, centred on the converter, so that a click where Close was lands on Close again.
TEST(CentredWindow, TheConverterSetupOpensInTheSamePlaceEachTime)
{
    player::OutputFolder = fixtures::TempDir();
    player::frmPlayerMain player;
    converter::frmDialog converter(&player);
    {
        ModalDriver answers;
        converter.Form_Load();
    }
    Show(converter);
    PlaceCentre(converter, {420, 360});
    QList<QRect> opened;
    const auto closeSetup = [&](QWidget* window) {
        opened << window->geometry();
        EXPECT_TRUE(CentredOn(*window, converter.geometry().center())) << "opening " << opened.size();
        window->windowHandle()->setPosition(300, 300); // dragged away before it closes
        QCoreApplication::processEvents();
        qobject_cast<converter::frmSetup*>(window)->cmdQuit->click();
    };
    for (int opening = 1; opening <= 3; ++opening) {
        ModalDriver driver({closeSetup});
        if (converter.Setup)
            converter.Setup->setProperty("driven", false); // shown again: the driver acts on it again
        converter.Image5_Click();
        ASSERT_EQ(opened.size(), opening);
        EXPECT_EQ(opened.last(), opened.first()) << "opening " << opening;
    }
}

} // namespace
